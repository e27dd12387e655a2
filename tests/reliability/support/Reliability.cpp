/*
 * Provides helpers for the reliability tests. They build test archives through a Python fixture
 * script, list and hash what ends up on disk, make pseudo-random file contents that can be
 * rebuilt, answer an extraction scheduler's prompts until its work is done, and read this
 * process's memory use. tree and linksLeaving both walk a folder recursively, hidden and system
 * entries included, so a test can compare what an extraction left with what it expected.
 * driveToEnd polls through QTest::qWaitFor, which processes events between polls, so the scheduler
 * keeps working while its rows are answered.
 */
#include "support/Reliability.h"

#include "extraction/ArchiveTaskView.h"
#include "extraction/DockTileView.h"
#include "extraction/ExtractionScheduler.h"
#include "extraction/TaskListView.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QtTest>
#include <cstdlib>
#include <unistd.h>

namespace Reliability
{

bool makeHostile(const QString &outside, const QStringList &kindsAndPaths)
{
    // The script gets outside first and then every kind=path entry as separate arguments.
    QProcess python;
    // Forwarded channels send the script's output and errors straight into the test log instead of
    // buffering them here.
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral(VEXNA_FIXTURES "/make_hostile.py"), outside} +
                     kindsAndPaths);
    // True only when the script started, ended within 120 seconds without crashing, and exited
    // with code 0; a python3 that cannot be started makes waitForFinished return false.
    return python.waitForFinished(120000) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

// Iterating without FollowSymlinks lists a link to a directory as one entry and does not descend
// into it; sorting makes the result independent of directory order, so two trees compare directly.
QStringList tree(const QString &folder)
{
    QStringList list;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        list << QDir(folder).relativeFilePath(it.next());
    list.sort();
    return list;
}

QStringList linksLeaving(const QString &folder)
{
    // Both root and each resolved path get a trailing slash before the prefix test, so a sibling
    // such as "/t/dest2" never counts as inside "/t/dest", while the folder itself does.
    const QString root = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList leaving;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink())
            continue;
        const QByteArray path = QFile::encodeName(info.filePath());
        QString resolved;
        // As the kernel follows it, through the links already there.
        if (char *real = ::realpath(path.constData(), nullptr)) {
            resolved = QFile::decodeName(real);
            ::free(real);
        } else {
            // Dangling: where it would point once its target is made.
            QByteArray link(4096, '\0');
            // readlink does not add a terminating NUL and returns -1 on failure, so the buffer is
            // cut to the bytes written, or to nothing; a target of 4096 bytes or more is cut at
            // the buffer size.
            const ssize_t n = ::readlink(path.constData(), link.data(), link.size());
            link.truncate(n > 0 ? n : 0);
            const QString text = QFile::decodeName(link);
            // A relative target is joined to the link's canonical directory and cleanPath folds
            // "..": a link in /t/dest/a with text "../../x" resolves to "/t/x".
            resolved = QDir::cleanPath(text.startsWith(QLatin1Char('/'))
                                           ? text
                                           : info.dir().canonicalPath() + QLatin1Char('/') + text);
        }
        // Example: with root "/t/dest/", a target "/t/dest" becomes "/t/dest/" and is inside,
        // while "/t/destX/a" becomes "/t/destX/a/", fails the prefix test and is reported as
        // "relative -> /t/destX/a".
        if (!(resolved + QLatin1Char('/')).startsWith(root))
            leaving << QDir(folder).relativeFilePath(info.filePath()) + QStringLiteral(" -> ") +
                           resolved;
    }
    return leaving;
}

// Returns the hex SHA-256 of the whole file, or an empty array when it cannot be opened, so a
// missing file never matches a real hash but does match another missing file.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// The same size and seed always give the same bytes, so tests can rebuild expected contents
// instead of storing them.
QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray data(size, '\0');
    quint32 x = seed;
    for (qsizetype i = 0; i < size; ++i) {
        // One linear congruential step, wrapping modulo 2^32 through unsigned overflow; each byte
        // takes the top 8 bits of the new state.
        x = x * 1664525u + 1013904223u;
        data[i] = char(x >> 24);
    }
    return data;
}

// Joins the non-empty texts of every QLabel below view, in findChildren order; a null view gives
// an empty string.
static QString labels(QWidget *view)
{
    QStringList texts;
    if (view)
        for (QLabel *label : view->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                texts << label->text();
    return texts.join(QLatin1Char(' '));
}

// Each poll goes over every row shown now and answers the one prompt that row displays; rows that
// are not ArchiveTaskView are skipped.
bool driveToEnd(ExtractionScheduler &s, QStringList *messages, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            for (TaskView *task : s.taskList()->taskViews()) {
                auto *row = qobject_cast<ArchiveTaskView *>(task);
                if (!row)
                    continue;
                const QString state = row->displayedState();
                if (state == QLatin1String("ErrorView")) {
                    const QString text = labels(row->stateView(state));
                    // A message already collected is not added again, since the same text can be
                    // read on several polls.
                    if (messages && !messages->contains(text))
                        *messages << text;
                    row->continueAfterError();
                } else if (state == QLatin1String("OpenErrorView")) {
                    const QString text = labels(row->stateView(state));
                    if (messages && !messages->contains(text))
                        *messages << text;
                    row->okAfterOpenError();
                } else if (state == QLatin1String("PasswordView")) {
                    row->stopAfterPassword();
                } else if (state == QLatin1String("EncodingView")) {
                    row->stopAfterEncoding();
                } else if (state == QLatin1String("NotWritableView")) {
                    row->stopAfterNotWritable();
                }
            }
            // Done only when nothing is waiting to be added, nothing waits to extract and no
            // controller is left running.
            return s.addQueue().isEmpty() && s.extractQueue().isEmpty() &&
                   s.archiveControllers().isEmpty();
        },
        timeoutMs);
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident page count: "1000 250 …" with 4096-byte pages
    // gives 1,024,000 bytes; -1 when the file or the field is missing.
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

} // namespace Reliability
