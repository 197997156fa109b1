#pragma once

#include <string>

namespace fern {

class Desktop;
class LibraryDocument;
class Notifier;
struct AppSettings;

// The commands on the library as a whole: New, Open, Save, Save As, a recent
// file and Clear Recent Items.
class DocumentCommands {
public:
    DocumentCommands(Desktop &desktop, AppSettings &settings, LibraryDocument &document,
                     Notifier &notifier);

    void actFileNewExecute();
    void actFileOpenExecute();
    void actFileSaveExecute();
    void actFileSaveAsExecute();
    void mnuRecentItemClick(const std::string &path);
    void actToolsClearRecentExecute();

private:
    Desktop &m_desktop;
    AppSettings &m_settings;
    LibraryDocument &m_document;
    Notifier &m_notifier;
};

} // namespace fern
