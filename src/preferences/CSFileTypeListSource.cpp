/*
 * A table model of the application's document types, read from a JSON description, where each row
 * is one FileTypeEntry. The enabled column reads and changes whether DefaultHandlers names this
 * application as a type's default handler; the browse column is the inverse of the
 * disableBrowsing.<type> setting. Claiming a type first saves any other real handler under
 * oldHandler.<type>. Giving a type back restores that saved handler, or else picks another
 * candidate, or else drops this application's entry. The first kShownColumns of
 * columnIdentifiers() are the columns shown, and data(), setData() and flags() map each index to
 * its identifier before reading or writing.
 */
#include "CSFileTypeListSource.h"

#include "platform/Settings.h"

#include "VexnaConfig.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

// Resources of a static library are registered by name from outside any namespace.
static void initPreferencesResources()
{
    Q_INIT_RESOURCE(preferences);
}

namespace
{

const QString kZipType = QStringLiteral("application/zip");

QJsonObject readDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An unreadable file or invalid JSON gives an empty object, which yields no entries.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString oldHandlerKey(const QString &type)
{
    return QStringLiteral("oldHandler.") + type;
}

QString disableBrowsingKey(const QString &type)
{
    return QStringLiteral("disableBrowsing.%1").arg(type);
}

} // namespace

const QStringList &CSFileTypeListSource::columnIdentifiers()
{
    // The position of each identifier is its column index; only the leading kShownColumns are
    // shown, and the rest are reachable through objectValue().
    static const QStringList ids{QStringLiteral("enabled"),    QStringLiteral("description"),
                                 QStringLiteral("extensions"), QStringLiteral("browse"),
                                 QStringLiteral("type"),       QStringLiteral("alternate")};
    return ids;
}

CSFileTypeListSource::CSFileTypeListSource(Settings &settings, DefaultHandlers handlers,
                                           const QString &documentTypesPath,
                                           const QString &bundleIdentifier, QObject *parent)
    : QAbstractTableModel(parent), m_settings(settings), m_handlers(std::move(handlers)),
      m_bundleIdentifier(bundleIdentifier.isEmpty() ? defaultBundleIdentifier() : bundleIdentifier),
      m_filetypes(readFileTypes(documentTypesPath.isEmpty() ? defaultDocumentTypesPath()
                                                            : documentTypesPath))
{
}

QString CSFileTypeListSource::defaultDocumentTypesPath()
{
    // Registers the compiled-in resources each time, so the path can be read even if nothing else
    // has registered them yet.
    initPreferencesResources();
    return QStringLiteral(":/vexna/document-types.json");
}

QString CSFileTypeListSource::defaultBundleIdentifier()
{
    // The macro and the suffix join at compile time into the desktop file name that
    // isThisApplication() compares against.
    return QStringLiteral(VEXNA_BUNDLE_ID ".desktop");
}

QList<FileTypeEntry> CSFileTypeListSource::readFileTypes(const QString &documentTypesPath)
{
    const QJsonObject root = readDocument(documentTypesPath);
    QStringList hidden;
    // Types the description lists here are dropped from the table below.
    for (const QJsonValue &v : root.value(QLatin1String("hiddenDocumentTypes")).toArray())
        hidden << v.toString();

    QList<FileTypeEntry> entries;
    for (const QJsonValue &v : root.value(QLatin1String("documentTypes")).toArray()) {
        const QJsonObject doc = v.toObject();
        const QJsonArray types = doc.value(QLatin1String("mimeTypes")).toArray();
        // A document type without MIME types has no row.
        if (types.isEmpty())
            continue;
        // A zip-based format lists the generic zip type first; the entry
        // stands for its own, more specific type.
        QString type = types.at(0).toString();
        // ["application/zip", "application/x-foo"] gives application/x-foo, while a lone
        // application/zip stays as it is.
        if (type == kZipType && types.size() > 1)
            type = types.at(1).toString();
        // Hidden types are checked after the substitution, against the type the row would stand
        // for.
        if (type.isEmpty() || hidden.contains(type))
            continue;
        QStringList extensions;
        for (const QJsonValue &e : doc.value(QLatin1String("extensions")).toArray())
            extensions << e.toString();
        // Extensions are joined for display, e.g. ["md", "txt"] becomes "md, txt"; only a rank of
        // exactly "Alternate", case included, marks an alternate type.
        entries.append({type, doc.value(QLatin1String("name")).toString(),
                        extensions.join(QStringLiteral(", ")),
                        doc.value(QLatin1String("rank")).toString() == QLatin1String("Alternate")});
    }
    return entries;
}

QStringList CSFileTypeListSource::declaredMimeTypes(const QString &documentTypesPath)
{
    QStringList out;
    // Every declared type in file order with duplicates removed, including the generic zip type
    // and the hidden ones that readFileTypes() drops.
    for (const QJsonValue &v :
         readDocument(documentTypesPath).value(QLatin1String("documentTypes")).toArray())
        for (const QJsonValue &t : v.toObject().value(QLatin1String("mimeTypes")).toArray())
            if (!out.contains(t.toString()))
                out << t.toString();
    return out;
}

bool CSFileTypeListSource::isThisApplication(const QString &handler) const
{
    // Case-insensitive, so a handler reported in lower case still counts as this application.
    return handler.compare(m_bundleIdentifier, Qt::CaseInsensitive) == 0;
}

QVariant CSFileTypeListSource::objectValue(const QString &columnIdentifier, int row) const
{
    // Any row outside the table gives an invalid value, never an error.
    if (row < 0 || row >= m_filetypes.size())
        return {};
    const FileTypeEntry &e = m_filetypes.at(row);
    if (columnIdentifier == QLatin1String("enabled")) {
        const QString handler = m_handlers.defaultHandler(e.type);
        // An empty handler, meaning no default is set, reads as unchecked.
        return !handler.isEmpty() && isThisApplication(handler);
    }
    if (columnIdentifier == QLatin1String("browse"))
        return !m_settings.boolForKey(disableBrowsingKey(e.type));
    if (columnIdentifier == QLatin1String("type"))
        return e.type;
    if (columnIdentifier == QLatin1String("description"))
        return e.description;
    if (columnIdentifier == QLatin1String("extensions"))
        return e.extensions;
    if (columnIdentifier == QLatin1String("alternate"))
        return e.alternate;
    return {};
}

void CSFileTypeListSource::setObjectValue(const QVariant &value, const QString &columnIdentifier,
                                          int row)
{
    // Writes outside the table are ignored.
    if (row < 0 || row >= m_filetypes.size())
        return;
    const QString type = m_filetypes.at(row).type;
    if (columnIdentifier == QLatin1String("enabled")) {
        if (value.toBool())
            claimType(type);
        else
            surrenderType(type);
    } else if (columnIdentifier == QLatin1String("browse")) {
        // Stored inverted and flushed at once, where the shared settings file is visible to other
        // processes.
        m_settings.setValue(disableBrowsingKey(type), !value.toBool());
        m_settings.synchronize();
    }
}

void CSFileTypeListSource::claimAllTypesExceptAlternate()
{
    for (const FileTypeEntry &e : m_filetypes) {
        // Alternate types are actively given back, not left as they were.
        if (e.alternate)
            surrenderType(e.type);
        else
            claimType(e.type);
    }
}

void CSFileTypeListSource::surrenderAllTypes()
{
    for (const FileTypeEntry &e : m_filetypes)
        surrenderType(e.type);
}

void CSFileTypeListSource::claimType(const QString &type)
{
    const QString current = m_handlers.defaultHandler(type);
    // Only a different, real handler is remembered: this application and the placeholder handler
    // are not. An older remembered value is replaced.
    if (!current.isEmpty() && !isThisApplication(current) &&
        current != QLatin1String(kDummyHandler)) {
        m_settings.setValue(oldHandlerKey(type), current);
        m_settings.synchronize();
    }
    setHandler(m_bundleIdentifier, type);
}

void CSFileTypeListSource::surrenderType(const QString &type)
{
    // The remembered handler is read but not cleared, so it is restored again each time the type
    // is given back.
    const QString old = m_settings.stringForKey(oldHandlerKey(type));
    if (!old.isEmpty() && !isThisApplication(old))
        setHandler(old, type);
    else
        removeHandlerForType(type);
}

void CSFileTypeListSource::setHandler(const QString &handler, const QString &type)
{
    // As with the system service this stands for, a refusal is not reported:
    // the next redisplay shows the state the system actually has.
    // Handing the type to another application also takes us out of the
    // fall-back list, or we would take over again whenever it is missing.
    QStringList dropping;
    if (!isThisApplication(handler))
        dropping << m_bundleIdentifier;
    m_handlers.setDefaultHandler(type, handler, dropping);
}

void CSFileTypeListSource::removeHandlerForType(const QString &type)
{
    QStringList candidates = m_handlers.handlersForType(type);
    // There are no separate roles here; the editor list is the same list.
    candidates << m_handlers.handlersForType(type);

    // Ask which applications open an actual file of the type. The name is
    // created exclusively, so an existing file or link of that name in the
    // shared temporary folder is never opened or removed.
    const QString extension = DefaultHandlers::preferredExtension(type);
    if (!extension.isEmpty()) {
        // Up to 16 random names are tried; if every one already exists, no file is probed and only
        // the handler lists above count.
        for (int attempt = 0; attempt < 16; ++attempt) {
            // bounded(0x10000) gives 0 to 65535, written as four padded hex digits, e.g.
            // "CSFileTypeList00af.txt".
            const QString name =
                QStringLiteral("CSFileTypeList%1.%2")
                    .arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QLatin1Char('0'))
                    .arg(extension);
            QFile probe(QDir::temp().filePath(name));
            // NewOnly fails when the name exists, and that attempt is skipped.
            if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                continue;
            probe.close();
            const QStringList apps = m_handlers.applicationsForFile(probe.fileName());
            // The probe file is removed right after the query.
            probe.remove();
            for (const QString &id : apps)
                if (m_handlers.isInstalled(id))
                    candidates << id;
            break;
        }
    }

    // Take this application out: its identifier as given, then its
    // lower-case form; other spellings are left as the system reports them.
    for (;;) {
        qsizetype at = candidates.indexOf(m_bundleIdentifier);
        if (at < 0)
            at = candidates.indexOf(m_bundleIdentifier.toLower());
        if (at < 0)
            break;
        candidates.removeAt(at);
    }

    if (!candidates.isEmpty()) {
        // The first remaining candidate wins: handler-list entries come before applications found
        // through the probe file.
        setHandler(candidates.first(), type);
        return;
    }
    // Nobody else is left: instead of naming a placeholder application, take
    // our entry out so the type falls back to whatever the system would pick.
    m_handlers.removeDefaultHandler(type, m_bundleIdentifier);
}

void CSFileTypeListSource::refresh()
{
    // Covers every shown cell in one signal; with no rows nothing is emitted.
    if (!m_filetypes.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kShownColumns - 1));
}

int CSFileTypeListSource::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_filetypes.size());
}

int CSFileTypeListSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kShownColumns;
}

QVariant CSFileTypeListSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= kShownColumns)
        return {};
    const QString id = columnIdentifiers().at(index.column());
    const bool checkColumn = id == QLatin1String("enabled") || id == QLatin1String("browse");
    // Check columns answer only with a check state.
    if (checkColumn && role == Qt::CheckStateRole)
        return objectValue(id, index.row()).toBool() ? Qt::Checked : Qt::Unchecked;
    // Display and tooltip return the same text for the other columns.
    if (!checkColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return objectValue(id, index.row());
    // The enabled column's tooltip shows the row's MIME type.
    if (role == Qt::ToolTipRole && id == QLatin1String("enabled"))
        return objectValue(QStringLiteral("type"), index.row());
    return {};
}

bool CSFileTypeListSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only check-state edits are accepted.
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() >= kShownColumns)
        return false;
    const QString id = columnIdentifiers().at(index.column());
    if (id != QLatin1String("enabled") && id != QLatin1String("browse"))
        return false;
    // The whole row is signalled, because a claim can change more than the clicked cell.
    setObjectValue(value.toInt() == Qt::Checked, id, index.row());
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kShownColumns - 1));
    return true;
}

Qt::ItemFlags CSFileTypeListSource::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // value() yields an empty identifier for columns past the list, which get the plain flags.
    const QString id = columnIdentifiers().value(index.column());
    if (id == QLatin1String("enabled") || id == QLatin1String("browse"))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant CSFileTypeListSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kShownColumns)
        return {};
    // Returns the column identifier, letting callers find a column by name rather than by
    // position.
    if (role == Qt::UserRole)
        return columnIdentifiers().at(section);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return tr("Default");
    case 1:
        return tr("Kind");
    case 2:
        return tr("Extensions");
    // Covers section 3, the browse column.
    default:
        return tr("Browse");
    }
}
