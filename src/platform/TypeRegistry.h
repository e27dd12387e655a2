#pragma once

#include <QString>

// Uniform type identifiers over the shared MIME database. The few identifiers
// the application names (public.image, public.text, public.video, public.movie,
// public.archive, public.zip-archive) map to MIME tests; any other identifier
// containing "/" is taken as a MIME type name.
class TypeRegistry
{
public:
    // The MIME type name a filename extension maps to, or an empty text when
    // the database knows no type for it.
    static QString preferredTypeForExtension(const QString &extension);
    // Whether the MIME type conforms to the type identifier.
    static bool conforms(const QString &mimeType, const QString &typeIdentifier);
    // The path's extension → its type → conformance; false without a type.
    static bool fileConformsToType(const QString &path, const QString &typeIdentifier);
    // The type's description ("Zip archive"), for a file name.
    static QString descriptionForFileName(const QString &fileName);
};
