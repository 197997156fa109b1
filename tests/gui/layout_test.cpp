// Opens every window of the program (see window_catalogue.h) and fails where a
// text does not fit the room it has: a label, a button, a check box, a tree or
// list item, a column heading. Run three times by ctest: at the default font, with
// FERNNEST_FONT_SCALE=1.5 and with QT_SCALE_FACTOR=2. It also checks what a
// user needs to tell toolbar buttons apart: a picture of its own and a tool tip.

#include "gui_support.h"
#include "window_catalogue.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolBar>
#include <QToolButton>

namespace fern {
namespace {

// What is written on screen: access-key markers go, "&&" shows one ampersand.
QString Shown(QString text) {
    // Swaps each "&&" for a private-use character so removing the single markers cannot touch it,
    // then puts back one ampersand: "Save && &Quit" becomes "Save & Quit".
    text.replace("&&", QChar(0xE000));
    text.remove('&');
    text.replace(QChar(0xE000), "&");
    return text;
}

QString Describe(const QString &window, const QWidget &widget, const QString &text, int needed,
                 int room) {
    // One problem line: window, widget class, object name, the text measured, and its needed and
    // available width.
    return QString("%1: %2 \"%3\" \"%4\" needs %5 px, has %6")
        .arg(window, widget.metaObject()->className(), widget.objectName(), text)
        .arg(needed)
        .arg(room);
}

void CheckLabel(const QString &window, const QLabel &label, QStringList &problems) {
    // Word-wrapped labels can break lines to fit and rich text is not measured as plain
    // characters, so both are skipped along with empty labels.
    if (label.text().isEmpty() || label.wordWrap() || Qt::mightBeRichText(label.text()))
        return;
    const QFontMetrics metrics(label.font());
    // Room is the contents width less both margins and the indent; a negative indent counts as
    // zero.
    const int margins = 2 * label.margin() + qMax(label.indent(), 0);
    const int room = label.contentsRect().width() - margins;
    // Only a label with a buddy turns & into an access key; without one the ampersands are drawn,
    // so they are measured too.
    const QString text = label.buddy() ? Shown(label.text()) : label.text();
    // Each line of a multi-line label is measured on its own against the same room.
    for (const QString &line : text.split('\n')) {
        const int needed = metrics.horizontalAdvance(line);
        if (needed > room)
            problems << Describe(window, label, line, needed, room);
    }
}

void CheckButton(const QString &window, const QAbstractButton &button, QStringList &problems) {
    if (button.text().isEmpty())
        return;
    // Icon-only tool buttons draw no text, so nothing of it can be cut.
    if (const auto *tool = qobject_cast<const QToolButton *>(&button);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    // The size hint holds the text, the picture, the check box and the style's frame.
    const int needed = button.sizeHint().width();
    if (needed > button.width())
        problems << Describe(window, button, Shown(button.text()), needed, button.width());
}

void CheckItems(const QString &window, const QAbstractItemView &view, QStringList &problems) {
    const QAbstractItemModel *model = view.model();
    if (!model)
        return;
    const QRect shown = view.viewport()->rect();
    const bool scrollable = view.horizontalScrollBar()->isVisible();
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    // The delegate is asked with the font and icon room it paints with: the view's icon size, or
    // the style's small icon size when none is set.
    const int small = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(small, small);
    // Every row on screen, down the tree, in every column.
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                const QRect rect = view.visualRect(index);
                // Items with no valid rectangle and items outside the viewport are not judged.
                if (!rect.isValid() || !shown.intersects(rect))
                    continue;
                option.rect = rect;
                const int needed = view.itemDelegateForIndex(index)->sizeHint(option, index).width();
                // What shows of the item, unless the user can scroll to the rest.
                const int room = scrollable ? rect.width()
                                            : qMin(rect.right(), shown.right()) - rect.left() + 1;
                // Example without a scroll bar: an item from x=10 to 209 in a viewport ending at
                // 149 has 140 px of room; with a scroll bar it keeps its full 200.
                if (needed > room)
                    problems << Describe(window, view, index.data().toString(), needed, room);
            }
            // Children hang off column 0 of a row, so only that index is asked for them and walked
            // into.
            const QModelIndex first = model->index(row, 0, parent);
            if (model->hasChildren(first))
                walk(first);
        }
    };
    walk(view.rootIndex());
}

void CheckHeadings(const QString &window, const QHeaderView &header, QStringList &problems) {
    if (header.isHidden())
        return;
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section))
            continue;
        // As the header measures a section for itself.
        QStyleOptionHeader option;
        option.initFrom(&header);
        option.section = section;
        option.text = header.model()->headerData(section, header.orientation()).toString();
        option.fontMetrics = header.fontMetrics();
        // Only the sorted section gets a sort indicator, which widens what it needs.
        if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section)
            option.sortIndicator = header.sortIndicatorOrder() == Qt::AscendingOrder
                ? QStyleOptionHeader::SortDown
                : QStyleOptionHeader::SortUp;
        const int needed
            = header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header)
                  .width();
        // The section's current size along the header is its room.
        const int room = header.sectionSize(section);
        if (needed > room)
            problems << Describe(window, header,
                                 header.model()->headerData(section, header.orientation()).toString(),
                                 needed, room);
    }
}

// In one window, no two toolbar buttons for different jobs share a picture, and
// each says what it does in its tool tip.
void CheckToolbars(const QString &window, const QWidget &root, QStringList &problems) {
    // Maps each picture name to the tool tip last seen with it across every visible toolbar of the
    // window; the same picture with the same tool tip, one job on two bars, is allowed.
    QHash<QString, QString> jobByPicture;
    for (const QToolBar *bar : root.findChildren<QToolBar *>()) {
        if (!bar->isVisible())
            continue;
        for (const QAction *action : bar->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            if (action->toolTip().trimmed().isEmpty())
                problems << window + ": the button " + action->objectName() + " has no tool tip";
            const QString picture = action->icon().name();
            // An icon's name is empty unless it was taken from the theme by name, so such a button
            // counts as having no picture.
            if (picture.isEmpty()) {
                problems << window + ": the button " + action->objectName() + " has no picture";
                continue;
            }
            const QString job = action->toolTip();
            const auto other = jobByPicture.constFind(picture);
            if (other != jobByPicture.constEnd() && *other != job)
                problems << window + ": \"" + job + "\" and \"" + *other + "\" share the picture "
                                + picture;
            // The latest tool tip replaces the earlier one, so a later clash is reported against
            // the most recent job.
            jobByPicture.insert(picture, job);
        }
    }
}

// The tray menu's own items each have a picture of their own.
void CheckMenuPictures(const QString &window, const QMenu &menu, QStringList &problems) {
    QHash<QString, QString> captionByPicture;
    // Only the menu's top-level actions are checked, and unlike the toolbars any repeated picture
    // is reported, whatever the captions.
    for (const QAction *action : menu.actions()) {
        const QString picture = action->icon().name();
        if (action->isSeparator() || picture.isEmpty())
            continue;
        const auto other = captionByPicture.constFind(picture);
        if (other != captionByPicture.constEnd())
            problems << window + ": \"" + Shown(action->text()) + "\" and \"" + *other
                            + "\" share the picture " + picture;
        captionByPicture.insert(picture, Shown(action->text()));
    }
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void everyTextFitsAndEveryButtonIsTold();
};

void LayoutTest::everyTextFitsAndEveryButtonIsTold() {
    QStringList problems;
    // The counts make a run that reaches few windows or widgets fail instead of passing with
    // nothing checked: more than 30 windows and 200 checked widgets are required.
    int windows = 0, checked = 0;
    test::ForEachWindow([&](const QString &name, QWidget &window) {
        ++windows;
        const auto visible = [](const QWidget *widget) { return widget->isVisible(); };
        for (const QLabel *label : window.findChildren<QLabel *>()) {
            if (visible(label)) {
                CheckLabel(name, *label, problems);
                ++checked;
            }
        }
        for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
            if (visible(button)) {
                CheckButton(name, *button, problems);
                ++checked;
            }
        }
        for (const QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
            // Header views are item views too; CheckHeadings measures them below instead.
            if (!visible(view) || qobject_cast<const QHeaderView *>(view))
                continue;
            CheckItems(name, *view, problems);
            ++checked;
        }
        for (const QHeaderView *header : window.findChildren<QHeaderView *>()) {
            if (visible(header))
                CheckHeadings(name, *header, problems);
        }
        CheckToolbars(name, window, problems);
        // The catalogue's window named "menu" is taken to be a QMenu.
        if (name == "menu")
            CheckMenuPictures(name, static_cast<QMenu &>(window), problems);
    });
    QVERIFY2(windows > 30, qPrintable(QString::number(windows)));
    QVERIFY(checked > 200);
    // Every problem found in every window is listed in the one failure message.
    QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join('\n')));
}

} // namespace fern

int main(int argc, char **argv) {
    // An unset variable gives "1" and text that is not a number gives 0; both leave the font
    // alone, while 1.5 turns a 10-point font into 15 points.
    const double scale = qEnvironmentVariable("FERNNEST_FONT_SCALE", "1").toDouble();
    // The scaled font is set once the application exists and before any window of the test is
    // built.
    return fern::test::runGuiTest<fern::LayoutTest>(argc, argv, [scale] {
        if (scale > 0 && scale != 1) {
            QFont font = QApplication::font();
            font.setPointSizeF(font.pointSizeF() * scale);
            QApplication::setFont(font);
        }
    });
}

#include "layout_test.moc"
