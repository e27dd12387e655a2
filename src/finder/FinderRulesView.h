#pragma once

#include <QWidget>

class QTableView;
class Settings;
class FinderRulesModel;

// The rules table of the preferences window (rulesOfFinderSyncTableView):
// whether each file-manager command is shown and whether it stands in the
// main context menu or in the "Vexna" submenu.
class FinderRulesView : public QWidget
{
    Q_OBJECT
public:
    explicit FinderRulesView(Settings &shared, QWidget *parent = nullptr);

    QTableView *rulesOfFinderSyncTableView() const { return m_table; }
    FinderRulesModel *model() const { return m_model; }
    // Re-reads the shared settings domain (e.g. when the window opens).
    void reloadData();

protected:
    void showEvent(QShowEvent *event) override;

private:
    FinderRulesModel *m_model;
    QTableView *m_table;
};
