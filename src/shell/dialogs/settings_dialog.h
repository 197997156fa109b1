#pragma once

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTreeWidget;

namespace fern {

class SettingsEditor;

// The settings dialog: pages picked from a tree, each control bound to a field
// of the model; the lists' toolbars hand their clicks to it.
class TfrmDLGSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGSettings(SettingsEditor &editor, QWidget *parent = nullptr);

private:
    QWidget *page(const QString &title, QWidget *content);
    QWidget *generalPage();
    QWidget *pickerPage();
    QWidget *categoryPage();
    QWidget *recentFilesPage();
    QWidget *toolsPage();
    void showCategories(int current);
    void showRecentFiles();

    SettingsEditor &m_editor;
    QTreeWidget *m_selector = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_category = nullptr;
    QListWidget *m_categories = nullptr;
    QListWidget *m_recentFiles = nullptr;
};

// The selected rows of a list, in list order.
std::vector<int> SelectedRows(const QListWidget *list);

} // namespace fern
