/*
 * Builds the settings dialog: a tree of page names beside a stack of pages, each made by a builder
 * method or the rows helper. Every control writes into the SettingsEditor's fields or its options
 * as soon as it changes, so the dialog keeps no copy of the values. Check boxes are bound to a
 * bool by reference. The category and recent-file pages call an editor handler, then rebuild their
 * list from the editor's vectors. The Tools page only runs the editor's handlers that open other
 * editors.
 */
#include "shell/dialogs/settings_dialog.h"

#include "dialogs/settings_editor.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/icons.h"
#include "shell/utf8.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace fern {
namespace {

// The lambda holds value by reference, so the bool must outlive the box; parent is the
// connection's context, so it ends when parent is destroyed. E.g. ticking chkAutoSave sets
// o.AutoSave at once, before OK.
QCheckBox *checkBox(const char *name, const QString &text, bool &value, QWidget *parent) {
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, parent, [&value](bool checked) { value = checked; });
    return box;
}

// Rows of a caption and a control, one under the other, then room to spare.
QWidget *rows(std::initializer_list<std::pair<QString, QWidget *>> list, QWidget *parent) {
    auto *content = new QWidget(parent);
    auto *form = new QFormLayout(content);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const auto &[caption, control] : list) {
        // Controls made with the dialog or no parent move into the page's content.
        control->setParent(content);
        form->addRow(RowLabel(caption, content, control), control);
    }
    return content;
}

} // namespace

// selectedRows lists rows in the order they were selected; sorting turns a selection of 5 then 2
// into {2, 5}.
std::vector<int> SelectedRows(const QListWidget *list) {
    std::vector<int> rows;
    for (const QModelIndex &index : list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

TfrmDLGSettings::TfrmDLGSettings(SettingsEditor &editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_editor(editor) {
    setObjectName("frmDLGSettings");
    setWindowTitle("fernNest :: Settings");
    // o is the editor's own options, not a copy; the check boxes below bind to its fields.
    AppSettings &o = m_editor.options;

    const PageBook book = MakePageBook(this, "tvSelector", "nbSelector");
    m_selector = book.tree;
    m_pages = book.pages;
    m_selector->setFrameShape(QFrame::NoFrame);

    auto *autoSaveMinutes = new QSpinBox;
    autoSaveMinutes->setObjectName("seAutoSave");
    autoSaveMinutes->setRange(kAutoSaveMinutes.minMinutes, kAutoSaveMinutes.maxMinutes);
    autoSaveMinutes->setValue(m_editor.autoSaveMinutes);
    connect(autoSaveMinutes, &QSpinBox::valueChanged, this,
            [this](int minutes) { m_editor.autoSaveMinutes = minutes; });
    QListWidget *fields = SearchFieldList(o.Field_Title, o.Field_Tag, o.Field_Content, this);
    // itemChanged fires on any one check, so all three fields are read back each time.
    connect(fields, &QListWidget::itemChanged, this, [this, fields] {
        m_editor.options.Field_Title = FieldChecked(fields, 0);
        m_editor.options.Field_Tag = FieldChecked(fields, 1);
        m_editor.options.Field_Content = FieldChecked(fields, 2);
    });

    // One entry per tree node, in order; the first, General, is made current below.
    const struct {
        const char *node;
        const char *icon;
        QString title;
        QWidget *content;
    } pages[] = {
        {"General", "configure", "General Settings", generalPage()},
        {"Auto-Save", "document-save", "Auto-Save Settings",
         rows({{"Auto Save : ", checkBox("chkAutoSave", "Auto  Save ? ", o.AutoSave, this)},
               {"Interval (min) : ", autoSaveMinutes},
               {"Other Machines : ",
                checkBox("chkMergeChanges", "Merge changes made on other machines",
                         o.MergeChanges, this)}},
              this)},
        {"Notifiers", "preferences-desktop-notification", "Notifier Settings",
         rows({{"Notify on Change : ",
                checkBox("chkNotify", "Notify on Clipboard Change ? ", o.Notify, this)},
               {"Show Notifiers : ",
                checkBox("chkShowNotifiers", "Show Notifier's for important events ? ",
                         o.ShowNotifiers, this)}},
              this)},
        {"URL's", "bookmarks", "URL Collector Settings",
         rows({{"URL'S : ",
                checkBox("chkURL", "Keep a URL List, when URL is copied ? ", o.SaveURLS, this)}},
              this)},
        {"Keywords", "tag", "Keyword Settings",
         rows({{"Keyword Catcher : ",
                checkBox("chkCatcher", "Enable \"Keyword\" Catcher", o.Catcher, this)},
               {"Case Sensitive Catch : ",
                checkBox("chkCatcherCaseSensitive", "Make Keyword Catcher Case Sensitive ? ",
                         o.CatcherCaseSensitive, this)}},
              this)},
        {"Auto-Change", "tools-check-spelling", "Auto-Change Settings",
         rows({{"Auto Change : ",
                checkBox("chkAutoChange", "Enable Clipboard Auto Change ? ", o.AutoChange, this)},
               {"Auto Change Case : ",
                checkBox("chkAutoChangeCaseSensitive", "Make Auto Change Case-Sensitive ? ",
                         o.AutoChangeCaseSensitive, this)},
               {"AC Mojo Tags : ",
                checkBox("chkAutoChangeMojo", "Enable Replacement of MojoTags on AC ? ",
                         o.AutoChangeMacro, this)}},
              this)},
        {"Search Settings", "edit-find", "Search Settings",
         rows({{"Case-Sensitive : ",
                checkBox("chkSearchCaseSensitive", "Search Term is Case-Sensitive ? ",
                         o.SearchCaseSensitive, this)},
               {"Search Fields : ", fields}},
              this)},
        {"Picker and History", "edit-paste-in-place", "Picker and History", pickerPage()},
        {"MRU Manager", "document-open-recent", "MRU Manager", recentFilesPage()},
        {"Categories", "folder", "Categories", categoryPage()},
        {"Tools", "applications-utilities", "Tools", toolsPage()},
    };
    for (const auto &entry : pages)
        AddPage(book, nullptr, entry.node, entry.icon, page(entry.title, entry.content));
    // FitPageTree runs once every page is in the tree.
    FitPageTree(book);
    m_selector->setCurrentItem(m_selector->topLevelItem(0));
    // The keyboard starts in the tree; Tab goes on to the page's first control.
    m_selector->setFocus();

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_selector);
    body->addWidget(m_pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    OpenAtSize(this, QSize(615, 408));
}

// Wraps content under a title; content stretches and is moved into the new page.
QWidget *TfrmDLGSettings::page(const QString &title, QWidget *content) {
    auto *page = new QWidget(this);
    QLabel *header = PageTitle(title, page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    content->setParent(page);
    layout->addWidget(content, 1);
    return page;
}

QWidget *TfrmDLGSettings::pickerPage() {
    AppSettings &o = m_editor.options;
    auto *shortcut = new QKeySequenceEdit(QKeySequence::fromString(fromUtf8(o.PickerShortcut)));
    shortcut->setObjectName("kseqPicker");
    // Without it no key could be taken away: every key pressed is recorded.
    shortcut->setClearButtonEnabled(true);
    shortcut->setToolTip("The key that opens the picker. On X11 fernNest listens for it itself; "
                         "elsewhere bind \"fernNest --pick\" to a key in the desktop's settings.");
    // The editor records up to four key combinations; only the first is stored, as portable text.
    // A cleared sequence stores an empty string.
    connect(shortcut, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence &keys) {
        // One key with its modifiers: the first of a sequence.
        const QKeySequence first = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
        m_editor.options.PickerShortcut = toUtf8(first.toString(QKeySequence::PortableText));
    });
    auto *terminals = new QLineEdit(fromUtf8(o.Terminals));
    terminals->setObjectName("edtTerminals");
    terminals->setPlaceholderText("st, wezterm");
    terminals->setToolTip("Window classes, separated by commas, that paste with Ctrl+Shift+V "
                          "besides the terminals fernNest knows");
    connect(terminals, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_editor.options.Terminals = toUtf8(text); });
    return rows({{"Keep History : ", checkBox("chkKeepHistory", "Keep history across restarts",
                                              o.KeepHistory, this)},
                 {"Picker shortcut : ", shortcut},
                 {"Terminals : ", terminals}},
                this);
}

QWidget *TfrmDLGSettings::generalPage() {
    AppSettings &o = m_editor.options;
    auto *folder = new QWidget;
    auto *line = new QHBoxLayout(folder);
    line->setContentsMargins(0, 0, 0, 0);
    auto *dir = new QLineEdit(fromUtf8(o.LastDir), folder);
    dir->setObjectName("deDefaultDir");
    dir->setToolTip("Enter or select the default path file dialogues");
    connect(dir, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_editor.options.LastDir = toUtf8(text); });
    auto *browse = new QToolButton(folder);
    browse->setIcon(ThemeIcon("document-open-folder"));
    browse->setToolTip("Choose the default folder");
    // The editor's handler sets LastDir; setting the text then fires textChanged, which writes the
    // same value back.
    connect(browse, &QToolButton::clicked, this, [this, dir] {
        m_editor.btnDefaultDirClick();
        dir->setText(fromUtf8(m_editor.options.LastDir));
    });
    line->addWidget(dir, 1);
    line->addWidget(browse);
    auto *file = new QLineEdit(fromUtf8(o.LastFile));
    file->setObjectName("feCurrentFile");
    file->setReadOnly(true);
    // The current file is shown only; nothing writes it back.
    file->setEnabled(false);
    auto *autostart = new QCheckBox("Start with the Desktop ? ");
    autostart->setObjectName("chkAutostart");
    autostart->setChecked(m_editor.autostart);
    connect(autostart, &QCheckBox::toggled, this, [this](bool on) { m_editor.autostart = on; });
    return rows(
        {{"Default Dir : ", folder}, {"Current File : ", file}, {"Autostart : ", autostart}}, this);
}

QWidget *TfrmDLGSettings::categoryPage() {
    auto *content = new QWidget(this);
    m_category = new QLineEdit(content);
    m_category->setObjectName("txtCategory");
    m_category->setPlaceholderText("Enter Category Name and Press \"Add\"");
    // The editor's handlers read categoryText, so the field is copied there on every change.
    connect(m_category, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_editor.categoryText = toUtf8(text); });
    m_categories = new QListWidget(content);
    m_categories->setObjectName("lbCat");
    m_categories->setFrameShape(QFrame::NoFrame);
    m_categories->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A click loads the clicked category into the text field through the editor.
    connect(m_categories, &QListWidget::itemClicked, this, [this] {
        m_editor.btnCatEditClick(m_categories->currentRow());
        m_category->setText(fromUtf8(m_editor.categoryText));
    });

    QToolBar *bar = ToolBar("tbCat", content);
    // Wraps a no-argument editor handler and rebuilds the list afterwards, keeping the current
    // row.
    auto command = [this](void (SettingsEditor::*click)()) {
        return [this, click] {
            (m_editor.*click)();
            showCategories(m_categories->currentRow());
        };
    };
    AddTool(bar, "btnCatAdd", "list-add", "Add the category typed above",
            command(&SettingsEditor::btnCatAddClick));
    bar->addSeparator();
    AddTool(bar, "btnCatEdit", "document-edit", "Edit the selected category", [this] {
        m_editor.btnCatEditClick(m_categories->currentRow());
        m_category->setText(fromUtf8(m_editor.categoryText));
    });
    AddTool(bar, "btnCatSave", "document-save", "Save the edit into the selected category", [this] {
        // -1 when nothing is selected, since currentRow can point at an unselected row.
        const int current
            = m_categories->selectedItems().isEmpty() ? -1 : m_categories->currentRow();
        m_editor.btnCatSaveClick(current);
        showCategories(current);
    });
    bar->addSeparator();
    AddTool(bar, "btnCatDelete", "list-remove", "Delete the selected categories", [this] {
        m_editor.btnCatDeleteClick(SelectedRows(m_categories));
        // After a delete no row is made current.
        showCategories(-1);
    });
    bar->addSeparator();
    AddTool(bar, "btnCatClear", "edit-clear", "Clear the whole list",
            command(&SettingsEditor::btnCatClearClick));

    auto *layout = new QVBoxLayout(content);
    auto *line = new QHBoxLayout;
    line->addWidget(RowLabel("Category : ", content, m_category));
    line->addWidget(m_category, 1);
    layout->addLayout(line);
    layout->addWidget(bar);
    layout->addWidget(m_categories, 1);
    showCategories(-1);
    return content;
}

// clear drops the selection; the current row is set back only when it is still in range. Setting
// the text fires textChanged, which writes categoryText back unchanged.
void TfrmDLGSettings::showCategories(int current) {
    m_categories->clear();
    for (const std::string &item : m_editor.categories)
        m_categories->addItem(fromUtf8(item));
    if (current >= 0 && current < m_categories->count())
        m_categories->setCurrentRow(current);
    m_category->setText(fromUtf8(m_editor.categoryText));
}

QWidget *TfrmDLGSettings::recentFilesPage() {
    auto *content = new QWidget(this);
    m_recentFiles = new QListWidget(content);
    m_recentFiles->setObjectName("lbMRU");
    m_recentFiles->setFrameShape(QFrame::NoFrame);
    m_recentFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QToolBar *bar = ToolBar("tbMRU", content);
    // std::function lets each lambda be passed to the same wrapper, which rebuilds the list after
    // it.
    auto command = [this](std::function<void()> click) {
        return [this, click] {
            click();
            showRecentFiles();
        };
    };
    AddTool(bar, "btnMRUAdd", "list-add", "Add an existing library",
            command([this] { m_editor.btnMRUAddClick(); }));
    bar->addSeparator();
    AddTool(bar, "btnMRUClear", "edit-clear", "Clear the whole list",
            command([this] { m_editor.btnMRUClearClick(); }));
    AddTool(bar, "btnMRUDelete", "list-remove", "Delete the selected files",
            command([this] { m_editor.btnMRUDeleteClick(SelectedRows(m_recentFiles)); }));
    AddTool(bar, "btnMRUCheck", "view-refresh", "Remove the files that no longer exist",
            command([this] { m_editor.btnMRUCheckClick(); }));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_recentFiles, 1);
    showRecentFiles();
    return content;
}

// The list is refilled from the editor's recentFiles with no selection kept.
void TfrmDLGSettings::showRecentFiles() {
    m_recentFiles->clear();
    for (const std::string &item : m_editor.recentFiles)
        m_recentFiles->addItem(fromUtf8(item));
}

// A column of editor-launching buttons, with a stretch below that keeps them at the top.
QWidget *TfrmDLGSettings::toolsPage() {
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    const struct {
        const char *name;
        const char *caption;
        MenuPicture picture;
        void (SettingsEditor::*click)();
    } buttons[] = {
        {"BitBtn1", "&Keyword Manager", MenuPicture::KeywordEditor, &SettingsEditor::BitBtn1Click},
        {"BitBtn2", "Auto-Change Manager", MenuPicture::AutoChange, &SettingsEditor::BitBtn2Click},
        {"BitBtn3", "MojoTag Editor", MenuPicture::MojoTag, &SettingsEditor::BitBtn3Click},
        {"BitBtn4", "URL Manager", MenuPicture::URLManager, &SettingsEditor::BitBtn4Click},
    };
    for (const auto &entry : buttons) {
        // The same pictures as the menu's items that open these editors.
        auto *button = new QPushButton(MenuPictureIcon(entry.picture), entry.caption, content);
        button->setObjectName(entry.name);
        connect(button, &QPushButton::clicked, this,
                [this, click = entry.click] { (m_editor.*click)(); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return content;
}

} // namespace fern
