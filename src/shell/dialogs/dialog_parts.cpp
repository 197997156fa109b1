#include "shell/dialogs/dialog_parts.h"

#include "shell/dialogs/tool_icons.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>

namespace fern {

QLabel *RowLabel(const QString &text, int width, QWidget *parent, bool underlined) {
    auto *label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(width);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(underlined);
    label->setFont(font);
    return label;
}

QLabel *PageTitle(const QString &text, QWidget *parent, bool bold) {
    auto *title = new QLabel(text, parent);
    QFont font = title->font();
    font.setBold(bold);
    font.setPixelSize(21);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    title->setPalette(palette);
    return title;
}

QToolBar *ToolBar(const char *name, QWidget *parent) {
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(22, 22));
    return bar;
}

QAction *AddTool(QToolBar *bar, const char *name, const char *themeIcon, MenuPicture fallback,
                 const QString &hint, std::function<void()> command) {
    QAction *action = bar->addAction(ToolIcon(themeIcon, fallback), hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    QObject::connect(action, &QAction::triggered, bar, std::move(command));
    return action;
}

QListWidget *SearchFieldList(bool title, bool tags, bool content, QWidget *parent) {
    auto *list = new QListWidget(parent);
    list->setObjectName("lbToSearch");
    const std::pair<const char *, bool> fields[]
        = {{"Title", title}, {"Tags", tags}, {"Content", content}};
    for (const auto &[name, checked] : fields) {
        auto *item = new QListWidgetItem(name, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    list->setFixedHeight(56);
    return list;
}

bool FieldChecked(const QListWidget *list, int field) {
    return list->item(field)->checkState() == Qt::Checked;
}

} // namespace fern
