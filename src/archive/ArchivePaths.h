#pragma once

#include <QString>

// File operations the extraction code needs around the library.
namespace ArchivePaths
{
// wanted itself when nothing exists there (not even a dangling link), else
// the first free "stem 2.ext", "stem 3.ext", ... ("name 2" for folders and
// names without extension).
QString uniquePath(const QString &wanted);
// Moves a file, link or folder tree; never replaces what exists at to.
// Falls back to copy-and-remove across file systems (links are copied as
// links). False with *error set on failure.
bool move(const QString &from, const QString &to, QString *error = nullptr);
// Removes a file, link or folder tree without following links. True when
// nothing is left at path (also when nothing was there).
bool remove(const QString &path);
} // namespace ArchivePaths
