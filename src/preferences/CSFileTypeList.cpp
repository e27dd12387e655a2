/*
 * A table view over a CSFileTypeListSource, which it owns and deletes on replacement. The view's
 * select-all and its Deselect shortcut do not change the selection: they claim or give back the
 * application's file types through the source, then ask it to refresh. A class-wide switch,
 * together with the sandbox environment variable, lets disableOnAppStore() lay a notice label over
 * the list. The label is a sibling in the list's parent, so event() and eventFilter() reposition
 * it whenever the list moves, resizes or changes parent.
 */
#include "CSFileTypeList.h"

#include "CSFileTypeListSource.h"
#include "platform/Settings.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>

namespace
{
// Shared by every list in the process and off until setDisabledInSandbox(true).
bool g_disabledInSandbox = false;
}

CSFileTypeList::CSFileTypeList(QWidget *parent)
    : CSFileTypeList(new CSFileTypeListSource(Settings::standard(), DefaultHandlers()), parent)
{
}

CSFileTypeList::CSFileTypeList(CSFileTypeListSource *source, QWidget *parent) : QTableView(parent)
{
    // setUp() comes first; the column sizing in setDatasource() needs the model's columns, so it
    // is done there.
    setUp();
    setDatasource(source);
}

void CSFileTypeList::setUp()
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setHighlightSections(false);

    auto *deselect = new QAction(this);
    deselect->setShortcut(QKeySequence::Deselect);
    // Active only while the table itself has focus.
    deselect->setShortcutContext(Qt::WidgetShortcut);
    // Bound to deselectAll(), which gives every type back rather than just clearing the selection.
    connect(deselect, &QAction::triggered, this, &CSFileTypeList::deselectAll);
    addAction(deselect);
}

void CSFileTypeList::setDatasource(CSFileTypeListSource *source)
{
    // Installing the current source again must not reach the delete below.
    if (source == m_datasource)
        return;
    CSFileTypeListSource *old = m_datasource;
    m_datasource = source;
    // Reparenting makes the view own the source, so Qt deletes it together with the view.
    if (source)
        source->setParent(this);
    // The model is switched before the old one is deleted, so the view never points at a deleted
    // model.
    setModel(source);
    delete old;
    if (!source)
        return;
    QHeaderView *header = horizontalHeader();
    // Indices follow the source's column order: enabled, description, extensions, browse.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Interactive);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    header->resizeSection(2, 150);
}

void CSFileTypeList::selectAll()
{
    if (!m_datasource)
        return;
    m_datasource->claimAllTypesExceptAlternate();
    // Needed because claiming and giving back types do not emit dataChanged themselves.
    m_datasource->refresh();
}

void CSFileTypeList::deselectAll()
{
    if (!m_datasource)
        return;
    m_datasource->surrenderAllTypes();
    m_datasource->refresh();
}

void CSFileTypeList::setDisabledInSandbox(bool disabled)
{
    g_disabledInSandbox = disabled;
}

bool CSFileTypeList::disabledInSandbox()
{
    return g_disabledInSandbox;
}

void CSFileTypeList::disableOnAppStore()
{
    // Needs both the switch and a non-empty APP_SANDBOX_CONTAINER_ID.
    if (!g_disabledInSandbox || qEnvironmentVariableIsEmpty("APP_SANDBOX_CONTAINER_ID"))
        return;
    // Only one notice is made, and it needs a parent because it is placed beside the list, not
    // inside it.
    if (m_blockerview || !parentWidget())
        return;
    QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    // The text is escaped before newlines become <br>, so a name with "<" or "&" shows literally
    // while the line breaks survive.
    const QString head = tr("\nSetting %1 as the default app").arg(name).toHtmlEscaped();
    const QString body =
        tr("\n\nTo set %1 to be the default application for a file type:\n\n1. Use the "
           "\"File -> Get Info\" menu in the Finder on a file of that type.\n2. Use \"Open "
           "with...\" to select %1.\n3. Click \"Change All...\"")
            .arg(name)
            .toHtmlEscaped();
    auto toHtml = [](QString t) { return t.replace(QLatin1Char('\n'), QLatin1String("<br>")); };
    m_blockerview = new QLabel(parentWidget());
    m_blockerview->setTextFormat(Qt::RichText);
    m_blockerview->setWordWrap(true);
    m_blockerview->setAlignment(Qt::AlignCenter);
    m_blockerview->setTextInteractionFlags(Qt::NoTextInteraction);
    m_blockerview->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(0,0,0,191); color: white; font-size: 17pt; }"));
    m_blockerview->setText(
        QStringLiteral("<div style=\"margin-left:32px; margin-right:32px;\">"
                       "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">%1</p>"
                       "<p align=\"left\" style=\"font-size:12pt; font-weight:bold;\">%2</p></div>")
            .arg(toHtml(head), toHtml(body)));
    // Lets eventFilter() see the list's own resize and move events.
    installEventFilter(this);
    placeBlocker();
    m_blockerview->show();
}

void CSFileTypeList::placeBlocker()
{
    if (!m_blockerview)
        return;
    // Follows the list when it has been moved to another parent.
    if (m_blockerview->parentWidget() != parentWidget() && parentWidget())
        m_blockerview->setParent(parentWidget());
    // geometry() is in the parent's coordinates, the same space as the sibling label, so the
    // notice covers the list exactly.
    m_blockerview->setGeometry(geometry());
    m_blockerview->raise();
}

bool CSFileTypeList::event(QEvent *event)
{
    // The notice lives beside the list and follows it to a new parent.
    if (event->type() == QEvent::ParentChange && m_blockerview) {
        placeBlocker();
        m_blockerview->show();
    }
    return QTableView::event(event);
}

bool CSFileTypeList::eventFilter(QObject *watched, QEvent *event)
{
    // Passes every event on, so the filter only observes.
    if (watched == this && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeBlocker();
    return QTableView::eventFilter(watched, event);
}
