#include "shell/dialogs/settings_dialog.h"

#include "dialogs/settings_editor.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/icons.h"
#include "shell/utf8.h"

#include <QCheckBox>
#include <QDialogButtonBox>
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

constexpr int kCaptionWidth = 129;

QCheckBox *checkBox(const char *name, const QString &text, bool &value, QWidget *parent) {
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, parent, [&value](bool checked) { value = checked; });
    return box;
}

// Rows of a caption and a control, one under the other, then room to spare.
QWidget *rows(std::initializer_list<std::pair<QString, QWidget *>> list, QWidget *parent,
              int captionWidth = kCaptionWidth) {
    auto *content = new QWidget(parent);
    auto *grid = new QGridLayout(content);
    int row = 0;
    for (const auto &[caption, control] : list) {
        grid->addWidget(RowLabel(caption, captionWidth, content), row, 0, Qt::AlignTop);
        control->setParent(content);
        grid->addWidget(control, row, 1);
        ++row;
    }
    grid->setRowStretch(row, 1);
    return content;
}

} // namespace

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
    resize(615, 408);
    AppSettings &o = m_editor.options;

    const PageBook book = MakePageBook(this, "tvSelector", "nbSelector", 201);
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
    connect(fields, &QListWidget::itemChanged, this, [this, fields] {
        m_editor.options.Field_Title = FieldChecked(fields, 0);
        m_editor.options.Field_Tag = FieldChecked(fields, 1);
        m_editor.options.Field_Content = FieldChecked(fields, 2);
    });

    const struct {
        const char *node;
        MenuPicture picture;
        QString title;
        QWidget *content;
    } pages[] = {
        {"General", MenuPicture::Settings, "General Settings", generalPage()},
        {"Auto-Save", MenuPicture::Save, "Auto-Save Settings",
         rows({{"Auto Save : ", checkBox("chkAutoSave", "Auto  Save ? ", o.AutoSave, this)},
               {"Interval (min) : ", autoSaveMinutes}},
              this)},
        {"Notifiers", MenuPicture::About, "Notifier Settings",
         rows({{"Notify on Change : ",
                checkBox("chkNotify", "Notify on Clipboard Change ? ", o.Notify, this)},
               {"Show Notifiers : ",
                checkBox("chkShowNotifiers", "Show Notifier's for important events ? ",
                         o.ShowNotifiers, this)}},
              this)},
        {"URL's", MenuPicture::URLList, "URL Collector Settings",
         rows({{"URL'S : ",
                checkBox("chkURL", "Keep a URL List, when URL is copied ? ", o.SaveURLS, this)}},
              this)},
        {"Keywords", MenuPicture::KeywordEditor, "Keyword Settings",
         rows({{"Keyword Catcher : ",
                checkBox("chkCatcher", "Enable \"Keyword\" Catcher", o.Catcher, this)},
               {"Case Sensitive Catch : ",
                checkBox("chkCatcherCaseSensitive", "Make Keyword Catcher Case Sensitive ? ",
                         o.CatcherCaseSensitive, this)}},
              this)},
        {"Auto-Change", MenuPicture::AutoChange, "Auto-Change Settings",
         rows({{"Auto Change : ",
                checkBox("chkAutoChange", "Enable Clipboard Auto Change ? ", o.AutoChange, this)},
               {"Auto Change Case : ",
                checkBox("chkAutoChangeCaseSensitive", "Make Auto Change Case-Sensitive ? ",
                         o.AutoChangeCaseSensitive, this)},
               {"AC Mojo Tags : ",
                checkBox("chkAutoChangeMojo", "Enable Replacement of MojoTags on AC ? ",
                         o.AutoChangeMacro, this)}},
              this)},
        {"Search Settings", MenuPicture::Search, "Search Settings",
         rows({{"Case-Sensitive : ",
                checkBox("chkSearchCaseSensitive", "Search Term is Case-Sensitive ? ",
                         o.SearchCaseSensitive, this)},
               {"Search Fields : ", fields}},
              this, 121)},
        {"MRU Manager", MenuPicture::AddNewEntry, "MRU Manager", recentFilesPage()},
        {"Categories", MenuPicture::Category, "Categories", categoryPage()},
        {"Tools", MenuPicture::Tools, "Tools", toolsPage()},
    };
    for (const auto &entry : pages)
        AddPage(book, nullptr, entry.node, entry.picture, page(entry.title, entry.content));
    m_selector->setCurrentItem(m_selector->topLevelItem(0));
    // The keyboard starts in the tree; Tab goes on to the page's first control.
    m_selector->setFocus();

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_selector);
    body->addWidget(m_pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
}

QWidget *TfrmDLGSettings::page(const QString &title, QWidget *content) {
    auto *page = new QWidget(this);
    QLabel *header = PageTitle(title, page, false);
    header->setFixedHeight(33);
    header->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    content->setParent(page);
    layout->addWidget(content, 1);
    return page;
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
    browse->setText("...");
    connect(browse, &QToolButton::clicked, this, [this, dir] {
        m_editor.btnDefaultDirClick();
        dir->setText(fromUtf8(m_editor.options.LastDir));
    });
    line->addWidget(dir, 1);
    line->addWidget(browse);
    auto *file = new QLineEdit(fromUtf8(o.LastFile));
    file->setObjectName("feCurrentFile");
    file->setReadOnly(true);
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
    connect(m_category, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_editor.categoryText = toUtf8(text); });
    m_categories = new QListWidget(content);
    m_categories->setObjectName("lbCat");
    m_categories->setFrameShape(QFrame::NoFrame);
    m_categories->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_categories, &QListWidget::itemClicked, this, [this] {
        m_editor.btnCatEditClick(m_categories->currentRow());
        m_category->setText(fromUtf8(m_editor.categoryText));
    });

    QToolBar *bar = ToolBar("tbCat", content);
    auto command = [this](void (SettingsEditor::*click)()) {
        return [this, click] {
            (m_editor.*click)();
            showCategories(m_categories->currentRow());
        };
    };
    AddTool(bar, "btnCatAdd", "list-add", MenuPicture::AddNewEntry, {},
            command(&SettingsEditor::btnCatAddClick));
    bar->addSeparator();
    AddTool(bar, "btnCatEdit", "document-edit", MenuPicture::Edit, {}, [this] {
        m_editor.btnCatEditClick(m_categories->currentRow());
        m_category->setText(fromUtf8(m_editor.categoryText));
    });
    AddTool(bar, "btnCatSave", "document-save", MenuPicture::Save, {}, [this] {
        const int current
            = m_categories->selectedItems().isEmpty() ? -1 : m_categories->currentRow();
        m_editor.btnCatSaveClick(current);
        showCategories(current);
    });
    bar->addSeparator();
    AddTool(bar, "btnCatDelete", "list-remove", MenuPicture::Delete, {}, [this] {
        m_editor.btnCatDeleteClick(SelectedRows(m_categories));
        showCategories(-1);
    });
    bar->addSeparator();
    AddTool(bar, "btnCatClear", "edit-clear", MenuPicture::Clear, {},
            command(&SettingsEditor::btnCatClearClick));

    auto *layout = new QVBoxLayout(content);
    auto *line = new QHBoxLayout;
    line->addWidget(RowLabel("Category : ", kCaptionWidth, content));
    line->addWidget(m_category, 1);
    layout->addLayout(line);
    layout->addWidget(bar);
    layout->addWidget(m_categories, 1);
    showCategories(-1);
    return content;
}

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
    auto command = [this](std::function<void()> click) {
        return [this, click] {
            click();
            showRecentFiles();
        };
    };
    AddTool(bar, "btnMRUAdd", "list-add", MenuPicture::AddNewEntry, {},
            command([this] { m_editor.btnMRUAddClick(); }));
    bar->addSeparator();
    AddTool(bar, "btnMRUClear", "edit-clear", MenuPicture::Clear, {},
            command([this] { m_editor.btnMRUClearClick(); }));
    AddTool(bar, "btnMRUDelete", "list-remove", MenuPicture::Delete, {},
            command([this] { m_editor.btnMRUDeleteClick(SelectedRows(m_recentFiles)); }));
    AddTool(bar, "btnMRUCheck", "edit-find", MenuPicture::Search, {},
            command([this] { m_editor.btnMRUCheckClick(); }));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_recentFiles, 1);
    showRecentFiles();
    return content;
}

void TfrmDLGSettings::showRecentFiles() {
    m_recentFiles->clear();
    for (const std::string &item : m_editor.recentFiles)
        m_recentFiles->addItem(fromUtf8(item));
}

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
        auto *button = new QPushButton(MenuPictureIcon(entry.picture), entry.caption, content);
        button->setObjectName(entry.name);
        button->setFixedHeight(30);
        connect(button, &QPushButton::clicked, this,
                [this, click = entry.click] { (m_editor.*click)(); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return content;
}

} // namespace fern
