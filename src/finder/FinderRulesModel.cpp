/*
 * Table model over the rule records stored in the shared Settings under rulesOfFinderSync.
 * rowCount counts the stored array, and data re-reads every rule through FinderMenuRule::readRules
 * on each call, then picks the requested row. A check-state edit in the Enable or MainMenu column
 * is mapped to its stored key by identifier and written by FinderMenuRule::setFlag. reloadData
 * then synchronizes the settings inside a model reset so that attached views query everything
 * again.
 */
#include "FinderRulesModel.h"

#include "channel/FinderMenuRule.h"
#include "channel/SharedKeys.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QSize>

FinderRulesModel::FinderRulesModel(Settings &shared, QObject *parent)
    : QAbstractTableModel(parent), m_shared(shared)
{
}

QString FinderRulesModel::identifier(int column)
{
    // The default branch covers MainMenuColumn and any other number, so an out-of-range column
    // maps to "MainMenu". setData only ever passes the two check columns.
    switch (column) {
    case EnableColumn:
        return QStringLiteral("Enable");
    case ActionNameColumn:
        return QStringLiteral("ActionName");
    default:
        return QStringLiteral("MainMenu");
    }
}

QString FinderRulesModel::labelForActionName(const QString &actionName)
{
    // The action names are the English texts of the menu items.
    QString label = QCoreApplication::translate("FinderSync", actionName.toUtf8().constData());
    // Only these two actions get the ellipsis; every other label is the translation alone.
    if (actionName == FinderMenuRule::fastArchiveTo || actionName == FinderMenuRule::compressedTo)
        label += QStringLiteral("...");
    return label;
}

int FinderRulesModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The row count comes from the raw stored array, while data uses the parsed rules, so a row
    // that parsing does not yield falls to the range check in data and shows nothing.
    return int(m_shared.arrayForKey(SharedKeys::rulesOfFinderSync).size());
}

int FinderRulesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FinderRulesModel::data(const QModelIndex &index, int role) const
{
    // The full rule list is read for every cell and role requested, so the cost grows with the
    // number of rules times the number of cells shown.
    const QList<FinderMenuRule> rules = FinderMenuRule::readRules(m_shared);
    if (!index.isValid() || index.row() >= rules.size())
        return {};
    const FinderMenuRule &rule = rules.at(index.row());
    switch (index.column()) {
    case EnableColumn:
        if (role == Qt::CheckStateRole)
            return rule.Enable ? Qt::Checked : Qt::Unchecked;
        break;
    case ActionNameColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return labelForActionName(rule.ActionName);
        break;
    case MainMenuColumn:
        if (role == Qt::CheckStateRole)
            return rule.MainMenu ? Qt::Checked : Qt::Unchecked;
        break;
    }
    // Reached for every column. The action column asks for 200 by 25 and the check columns for 40
    // by 25; the height matches the view's fixed row height.
    if (role == Qt::SizeHintRole)
        return QSize(index.column() == ActionNameColumn ? 200 : 40, 25);
    return {};
}

QVariant FinderRulesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case EnableColumn:
        return tr("Enable");
    case ActionNameColumn:
        return tr("Action");
    case MainMenuColumn:
        return tr("Main Menu");
    }
    return {};
}

Qt::ItemFlags FinderRulesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // There is no ItemIsEditable flag. Check boxes toggle through CheckStateRole alone, and the
    // action column stays read-only.
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (index.column() != ActionNameColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool FinderRulesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() == ActionNameColumn)
        return false;
    // Only Qt::Checked counts as on, so a partially checked value is stored as off.
    return stateChanged(identifier(index.column()), index.row(), value.toInt() == Qt::Checked);
}

bool FinderRulesModel::stateChanged(const QString &key, int row, bool on)
{
    // When setFlag fails the model is not reset, and returning false lets the view keep the state
    // it showed before.
    if (!FinderMenuRule::setFlag(m_shared, row, key, on))
        return false;
    reloadData();
    return true;
}

void FinderRulesModel::reloadData()
{
    // Synchronizing between the begin and end of the reset makes views re-query only after values
    // written by another process have been read.
    beginResetModel();
    m_shared.synchronize();
    endResetModel();
}
