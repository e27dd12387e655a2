#pragma once

#include <QStringList>

// File-name patterns of system hidden files (".DS_Store", "._*", ...), in
// their fixed order, built once per process. "*" matches any run of characters.
const QStringList &systemHiddenNames();

// The name (a last path component) matches one of the patterns.
bool isSystemHiddenName(const QString &name);
