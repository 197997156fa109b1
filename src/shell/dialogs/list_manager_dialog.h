#pragma once

#include <QDialog>

class QListWidget;

namespace fern {

class ListManager;

// The list manager's window over its model: the toolbar hands its clicks to the
// model with the current and selected rows, and the list shows the model's items.
class TfrmDLGListManager : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGListManager(ListManager &manager, QWidget *parent = nullptr);

private:
    void refresh(int current);
    int currentRow() const;

    ListManager &m_manager;
    QListWidget *m_list = nullptr;
};

} // namespace fern
