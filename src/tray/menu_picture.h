#pragma once

namespace fern {

// The menu's pictures by the role they play; the shell draws each. Several items
// share a picture where they relate to the same command.
enum class MenuPicture {
    None = -1,
    Exit = 0,
    Settings = 1,
    AddNewEntry = 2, // also the Recent submenu and each recent file
    New = 3,
    Open = 4, // also the File submenu
    Save = 5,
    SaveAs = 6,
    AddFromFile = 8,
    ExportTo = 9,
    AddFromCurrent = 11,
    Edit = 12,
    Delete = 13,
    CopyTo = 15, // also Last History Entry, history items and URL list items
    History = 17,
    URLList = 18,
    LaunchURL = 19,
    About = 20,
    Viewer = 21,
    Clear = 22, // Clear Clipboard Text, Clear History, Clear Recent Items
    KeywordEditor = 23,
    URLManager = 25,
    Execute = 26,
    Tools = 27,
    CommandList = 28, // Execute items whose title holds "@"
    HelpContents = 29,
    MojoTag = 30, // also Copy To items whose title holds "#"
    AutoChange = 31,
    Category = 33, // also every category submenu
    Search = 34,
};

} // namespace fern
