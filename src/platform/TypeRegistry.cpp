/*
 * Answers file type questions through the MIME database, opening a QMimeDatabase for each call.
 * preferredTypeForExtension() and descriptionForFileName() match file name globs and take the
 * first match. conforms() tests an already known MIME type name against a type identifier by a
 * fixed mapping, and fileConformsToType() chains an extension lookup into it.
 */
#include "TypeRegistry.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace
{

const QStringList &archiveTypes()
{
    // The types public.archive stands for; a type conforms when it is one of them or inherits one.
    static const QStringList types = {
        QStringLiteral("application/zip"),
        QStringLiteral("application/x-7z-compressed"),
        QStringLiteral("application/vnd.rar"),
        QStringLiteral("application/x-rar"),
        QStringLiteral("application/x-tar"),
        QStringLiteral("application/x-compressed-tar"),
        QStringLiteral("application/x-bzip-compressed-tar"),
        QStringLiteral("application/x-xz-compressed-tar"),
        QStringLiteral("application/x-zstd-compressed-tar"),
        QStringLiteral("application/x-lzma-compressed-tar"),
        QStringLiteral("application/gzip"),
        QStringLiteral("application/x-bzip"),
        QStringLiteral("application/x-bzip2"),
        QStringLiteral("application/x-xz"),
        QStringLiteral("application/x-lzma"),
        QStringLiteral("application/zstd"),
        QStringLiteral("application/x-cpio"),
        QStringLiteral("application/x-archive"),
        QStringLiteral("application/x-cd-image"),
        QStringLiteral("application/x-iso9660-image"),
        QStringLiteral("application/vnd.ms-cab-compressed"),
        QStringLiteral("application/x-lha"),
        QStringLiteral("application/x-lzh-compressed"),
        QStringLiteral("application/x-arj"),
        QStringLiteral("application/x-xar"),
        QStringLiteral("application/x-apple-diskimage"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/x-compress"),
        QStringLiteral("application/x-rpm"),
        QStringLiteral("application/vnd.debian.binary-package"),
    };
    return types;
}

bool inheritsAny(const QMimeType &type, const QStringList &names)
{
    for (const QString &name : names)
        if (type.inherits(name))
            return true;
    return false;
}

// Checks the type's own name and then every ancestor, so a type counts as image/ when a parent of
// it does, even though its own name has another prefix.
bool hasMediaPrefix(const QMimeType &type, const QString &prefix)
{
    if (type.name().startsWith(prefix))
        return true;
    for (const QString &parent : type.allAncestors())
        if (parent.startsWith(prefix))
            return true;
    return false;
}

} // namespace

QString TypeRegistry::preferredTypeForExtension(const QString &extension)
{
    if (extension.isEmpty())
        return {};
    const QList<QMimeType> types =
        QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
    return types.isEmpty() ? QString() : types.first().name();
}

bool TypeRegistry::conforms(const QString &mimeType, const QString &typeIdentifier)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    // A name the database does not know fails every identifier, public.data and public.item
    // included.
    if (!type.isValid())
        return false;
    if (typeIdentifier == QLatin1String("public.image"))
        return hasMediaPrefix(type, QStringLiteral("image/"));
    if (typeIdentifier == QLatin1String("public.text"))
        return type.inherits(QStringLiteral("text/plain")) ||
               hasMediaPrefix(type, QStringLiteral("text/"));
    if (typeIdentifier == QLatin1String("public.video") ||
        typeIdentifier == QLatin1String("public.movie"))
        return hasMediaPrefix(type, QStringLiteral("video/"));
    if (typeIdentifier == QLatin1String("public.archive"))
        return inheritsAny(type, archiveTypes());
    if (typeIdentifier == QLatin1String("public.zip-archive"))
        return type.inherits(QStringLiteral("application/zip"));
    // Any valid type conforms to these two.
    if (typeIdentifier == QLatin1String("public.data") ||
        typeIdentifier == QLatin1String("public.item"))
        return true;
    // Taken as a MIME type name; inherits() is also true for the type itself, so "text/plain"
    // matches text/plain.
    if (typeIdentifier.contains(QLatin1Char('/')))
        return type.inherits(typeIdentifier);
    // Any other identifier without a slash is unknown and conforms to nothing.
    return false;
}

bool TypeRegistry::fileConformsToType(const QString &path, const QString &typeIdentifier)
{
    // suffix() is only the part after the last dot, so "a.tar.gz" is looked up as "gz"; a path
    // with no dot gives an empty type and false.
    const QString type = preferredTypeForExtension(QFileInfo(path).suffix());
    return !type.isEmpty() && conforms(type, typeIdentifier);
}

QString TypeRegistry::descriptionForFileName(const QString &fileName)
{
    // Matches the whole name, so compound globs such as *.tar.gz can apply here, unlike in
    // fileConformsToType().
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(fileName);
    return types.isEmpty() ? QString() : types.first().comment();
}
