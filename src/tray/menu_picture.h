#pragma once

namespace fern {

// The tray menu's pictures by the role they play; the shell draws each from the
// icon theme. Items share a picture only where they are one action on different
// things (the entries under Copy To); different actions never do.
enum class MenuPicture {
    None = -1,
    Exit,
    Settings,
    AddNewEntry,
    Recent, // the Recent submenu and each recent file
    FileMenu,
    New,
    Open,
    Save,
    SaveAs,
    AddFromFile,
    ExportTo,
    AddFromCurrent,
    Edit,
    Delete,
    CopyTo, // Copy To and its entries
    LastHistoryEntry,
    History,
    HistoryItem,
    URLList,
    URLItem,
    LaunchURL, // Launch URL and its addresses
    About,
    Viewer,
    ClearClipboard,
    ClearHistory,
    ClearRecent,
    KeywordEditor,
    URLManager,
    Execute, // Execute and its entries
    Tools,
    CommandList, // Execute items whose title holds "@"
    HelpContents,
    MojoTag, // the Mojo tag editor, and Copy To items whose title holds "#"
    AutoChange,
    Category, // every category submenu
    Search,
    Picker,
};

} // namespace fern
