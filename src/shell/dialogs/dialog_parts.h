#pragma once

// Pieces the dialogs share: a setting's caption, the button panel, the page tree
// beside its pages, page titles, toolbars, and the size a dialog opens at. Every
// size comes from the layout, so texts show whole at any font size and scale.

#include <QDialogButtonBox>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QLabel;
class QListWidget;
class QSize;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QTextEdit;
class QToolBar;
class QWidget;

namespace fern {

// The window a new modal window goes on top of, and takes the keyboard from: the
// modal dialog open now, if any.
QWidget *ModalParent();

// A setting's caption, right-aligned, naming the control it is for.
QLabel *RowLabel(const QString &text, QWidget *parent, QWidget *control = nullptr);

// The standard button panel at a dialog's foot ("ButtonPanel1"): its accepting
// button accepts the dialog, Cancel and Close reject it.
QDialogButtonBox *ButtonPanel(QDialog *dialog, QDialogButtonBox::StandardButtons buttons);

// Opens the dialog at its designed size, or larger where its content needs more
// room (a larger font, a scale factor).
void OpenAtSize(QDialog *dialog, const QSize &designed);

// A message in a read-only text box without focus (Enter reaches the default
// button), as tall as the text at that width, up to twelve lines; longer
// messages scroll. Its text can be selected and copied.
QTextEdit *MessageText(const QString &text, int width, QWidget *parent);

// A tree of page names beside the stack of pages it picks from: choosing a
// node, by mouse or keyboard, shows its page.
struct PageBook {
    QTreeWidget *tree;
    QStackedWidget *pages;
};
PageBook MakePageBook(QWidget *parent, const char *treeName, const char *pagesName);
// Adds the page under its node, a top-level node when under is null, with the
// icon theme's picture of that name.
QTreeWidgetItem *AddPage(const PageBook &book, QTreeWidgetItem *under, const QString &node,
                         const char *themeIcon, QWidget *page);
// Once every page is in: the tree as wide as its longest node.
void FitPageTree(const PageBook &book);

// A page's title: larger, bold letters in the palette's text colour.
QLabel *PageTitle(const QString &text, QWidget *parent);

// A toolbar of 22 × 22 pictures without captions.
QToolBar *ToolBar(const char *name, QWidget *parent);
// Adds a button with the icon theme's picture of that name; the hint names what
// it does, as its tool tip and for screen readers.
QAction *AddTool(QToolBar *bar, const char *name, const char *themeIcon, const QString &hint,
                 std::function<void()> command);

// The list of the three search fields as check boxes: "Title", "Tags", "Content".
QListWidget *SearchFieldList(bool title, bool tags, bool content, QWidget *parent);
// Whether the field's box (0 Title, 1 Tags, 2 Content) is checked.
bool FieldChecked(const QListWidget *list, int field);

} // namespace fern
