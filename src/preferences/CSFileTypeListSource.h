#pragma once

#include "platform/DefaultHandlers.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class Settings;

// One document type the application declares, as the file type list shows it.
struct FileTypeEntry {
    QString type;        // the MIME type the entry stands for
    QString description; // the document type's name
    QString extensions;  // its file name extensions joined with ", "
    bool alternate = false;

    bool operator==(const FileTypeEntry &) const = default;
};

// The file type list's data: the declared document types, each with two check
// boxes. "enabled" says whether this application is the type's default
// handler, read from the system on every redisplay and changed there by
// claiming or surrendering the type; "browse" is kept in the settings.
class CSFileTypeListSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Column identifiers; the shown columns come first, in this order.
    static const QStringList &columnIdentifiers();
    static constexpr int kShownColumns = 4; // enabled, description, extensions, browse
    // The placeholder handler of the original design, honoured when found.
    static constexpr const char *kDummyHandler = "__dummy__";

    // documentTypesPath: the document types resource (empty: the one built
    // into the application). bundleIdentifier: this application's desktop
    // file id (empty: the one of this build).
    CSFileTypeListSource(Settings &settings, DefaultHandlers handlers,
                         const QString &documentTypesPath = QString(),
                         const QString &bundleIdentifier = QString(), QObject *parent = nullptr);

    static QString defaultDocumentTypesPath();
    static QString defaultBundleIdentifier();
    static QList<FileTypeEntry> readFileTypes(const QString &documentTypesPath);
    // Every MIME type the resource declares, in order without repeats: the
    // list the application's .desktop file carries.
    static QStringList declaredMimeTypes(const QString &documentTypesPath);

    const QList<FileTypeEntry> &filetypes() const { return m_filetypes; }
    const QString &bundleIdentifier() const { return m_bundleIdentifier; }
    DefaultHandlers &handlers() { return m_handlers; }

    // Cell values and edits by column identifier, as the table asks for them.
    QVariant objectValue(const QString &columnIdentifier, int row) const;
    void setObjectValue(const QVariant &value, const QString &columnIdentifier, int row);

    void claimAllTypesExceptAlternate();
    void surrenderAllTypes();
    void claimType(const QString &type);
    void surrenderType(const QString &type);
    void setHandler(const QString &handler, const QString &type);
    void removeHandlerForType(const QString &type);

    // Repaints the check marks from the system's current state.
    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool isThisApplication(const QString &handler) const;

    Settings &m_settings;
    DefaultHandlers m_handlers;
    QString m_bundleIdentifier;
    const QList<FileTypeEntry> m_filetypes;
};
