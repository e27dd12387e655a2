#pragma once

#include <QAbstractTableModel>
#include <QString>

class Settings;

// Data source of the rules table: one row per record of rulesOfFinderSync,
// columns "Enable", "ActionName" and "MainMenu". It keeps no copy of the
// rules; every call reads the shared settings domain, so what the table
// shows is what the extension reads.
class FinderRulesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { EnableColumn, ActionNameColumn, MainMenuColumn, ColumnCount };

    explicit FinderRulesModel(Settings &shared, QObject *parent = nullptr);

    // The column identifiers: "Enable", "ActionName", "MainMenu".
    static QString identifier(int column);
    // The label of a row: the action name localized, with "..." after the
    // two compress-to actions.
    static QString labelForActionName(const QString &actionName);

    int rowCount(const QModelIndex &parent = {}) const override; // numberOfRowsInTableView
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // A check box changed: stores the state as an integer in the record at
    // row, synchronizes, reloads.
    bool stateChanged(const QString &key, int row, bool on);
    // Re-reads what another process may have written.
    void reloadData();

private:
    Settings &m_shared;
};
