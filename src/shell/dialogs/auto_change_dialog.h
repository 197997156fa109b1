#pragma once

#include <QDialog>

class QLineEdit;
class QTreeWidget;

namespace fern {

class AutoChangeManager;

// The auto change manager: the rules as two-column rows, the boxes above them.
class TfrmDLGAutoChange : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGAutoChange(AutoChangeManager &manager, QWidget *parent = nullptr);

private:
    void display();
    void showBoxes();
    void takeBoxes();
    // The first selected row in list order; -1 for none.
    int firstSelected() const;
    void sortBy(int column);

    AutoChangeManager &m_manager;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QTreeWidget *m_rows = nullptr;
    int m_sortColumn = -1;
    bool m_ascending = true;
};

} // namespace fern
