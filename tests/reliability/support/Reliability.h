#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class ExtractionScheduler;

namespace Reliability
{
// Writes hostile archives with fixtures/make_hostile.py: each "kind=path".
bool makeHostile(const QString &outside, const QStringList &kindsAndPaths);
// Everything below folder, relative, sorted; hidden entries included;
// links are listed, never followed.
QStringList tree(const QString &folder);
// Symbolic links below folder whose target, resolved through the links
// already there, lies outside folder.
QStringList linksLeaving(const QString &folder);
QByteArray fileHash(const QString &path);
QByteArray noise(qsizetype size, quint32 seed);
// Answers whatever a scheduler's rows ask (errors: continue, open errors:
// OK, passwords and encodings: stop) until every job has ended; the texts
// shown are collected. False on time-out.
bool driveToEnd(ExtractionScheduler &scheduler, QStringList *messages, int timeoutMs = 60000);
// Resident set size of this process in bytes.
qint64 residentBytes();
} // namespace Reliability
