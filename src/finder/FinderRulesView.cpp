/*
 * Widget that wraps a QTableView over FinderRulesModel. It sets up a non-selectable table with
 * fixed-height rows, narrow check columns and a stretching action column, and reloads the model
 * whenever it is shown. The model and the table are both children of the widget and are deleted
 * with it.
 */
#include "FinderRulesView.h"

#include "FinderRulesModel.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

FinderRulesView::FinderRulesView(Settings &shared, QWidget *parent)
    : QWidget(parent), m_model(new FinderRulesModel(shared, this)), m_table(new QTableView(this))
{
    m_table->setObjectName(QStringLiteral("rulesOfFinderSyncTableView"));
    m_table->setModel(m_model);
    // No cells can be selected, but the check boxes still toggle, because the model marks those
    // cells user-checkable.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::TabFocus);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed 25-pixel rows match the height of the model's size hint.
    m_table->verticalHeader()->setDefaultSectionSize(25);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(FinderRulesModel::EnableColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(FinderRulesModel::ActionNameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(FinderRulesModel::MainMenuColumn, QHeaderView::ResizeToContents);
    // Header clicks do nothing, so the rows keep their stored order.
    header->setSectionsClickable(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
}

void FinderRulesView::reloadData()
{
    m_model->reloadData();
}

// Reloading happens before the base handler, so the table already holds current data when it
// appears.
void FinderRulesView::showEvent(QShowEvent *event)
{
    // The extension or another window may have changed the rules meanwhile.
    reloadData();
    QWidget::showEvent(event);
}
