#pragma once

// Pieces the dialogs share: the bold bordered caption in front of a setting's
// control, and the toolbar of 22 × 22 pictures.

#include "tray/menu_picture.h"

#include <QDialogButtonBox>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class QWidget;

namespace fern {

// The window a new modal window goes on top of, and takes the keyboard from: the
// modal dialog open now, if any.
QWidget *ModalParent();

// A setting's caption: bold, right-aligned, with a single border, width wide.
QLabel *RowLabel(const QString &text, int width, QWidget *parent, bool underlined = false);

// The standard button panel at a dialog's foot ("ButtonPanel1"): its accepting
// button accepts the dialog, Cancel and Close reject it.
QDialogButtonBox *ButtonPanel(QDialog *dialog, QDialogButtonBox::StandardButtons buttons);

// A tree of page names beside the stack of pages it picks from: choosing a
// node, by mouse or keyboard, shows its page.
struct PageBook {
    QTreeWidget *tree;
    QStackedWidget *pages;
};
PageBook MakePageBook(QWidget *parent, const char *treeName, const char *pagesName, int treeWidth);
// Adds the page under its node, a top-level node when under is null.
QTreeWidgetItem *AddPage(const PageBook &book, QTreeWidgetItem *under, const QString &node,
                         MenuPicture picture, QWidget *page);

// A page's title: navy letters 21 pixels high.
QLabel *PageTitle(const QString &text, QWidget *parent, bool bold);

// A toolbar of 22 × 22 pictures without captions.
QToolBar *ToolBar(const char *name, QWidget *parent);
// Adds a button: the icon theme's picture by name, else the menu's; the hint
// shown as its tool tip when not empty.
QAction *AddTool(QToolBar *bar, const char *name, const char *themeIcon, MenuPicture fallback,
                 const QString &hint, std::function<void()> command);

// The list of the three search fields as check boxes: "Title", "Tags", "Content".
QListWidget *SearchFieldList(bool title, bool tags, bool content, QWidget *parent);
// Whether the field's box (0 Title, 1 Tags, 2 Content) is checked.
bool FieldChecked(const QListWidget *list, int field);

} // namespace fern
