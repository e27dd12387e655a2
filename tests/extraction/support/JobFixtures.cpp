/*
 * Provides the scripted and recording doubles that extraction tests hand to an ArchiveController,
 * plus helpers that build real archives on disk. ScriptedRow pops pre-set answers from its lists
 * in order, falls back to a "stop" value once a list is empty, and logs every question and
 * progress report for checks after the job ends. ArchiveMaker writes a source tree and runs the
 * archiver program inside it. jobEnvironment bundles settings and workspace by address, so those
 * objects must outlive the job.
 */
#include "JobFixtures.h"

#include "archive/UndecodableName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool ScriptedRow::displayError(const QString &message, bool *ignoreAll)
{
    errors << message;
    // An empty answer list means false, which the job reads as stop.
    const bool answer = errorAnswers.isEmpty() ? false : errorAnswers.takeFirst();
    // ignoreAll is written only when the answer is to go on and the caller passed a pointer.
    if (answer && ignoreAll)
        *ignoreAll = ignoreAllAnswer;
    return answer;
}

std::optional<QString> ScriptedRow::displayPasswordInputWithApplyToAllPointer(bool *applyToAll,
                                                                              quint32 *encoding)
{
    ++passwordQuestions;
    const std::optional<QString> answer =
        passwordAnswers.isEmpty() ? std::nullopt : passwordAnswers.takeFirst();
    *encoding = passwordEncodingAnswer;
    if (answer && applyToAll)
        *applyToAll = applyToAllAnswer;
    return answer;
}

quint32 ScriptedRow::displayEncodingSelectorForArchiveString(const UndecodableName &name)
{
    encodingQuestions << name.bytes();
    // Zero is returned once the list is used up; the encoding tests treat that as the stop answer.
    return encodingAnswers.isEmpty() ? 0 : encodingAnswers.takeFirst();
}

void ScriptedRow::setProgress(double fraction, qint64 totalSize)
{
    fractions << fraction;
    lastTotal = totalSize;
    if (onProgress)
        onProgress(fraction);
}

namespace ArchiveMaker
{

QString sevenZip()
{
    // The archiver path comes from a compile-time resource folder; make falls back to a program on
    // the search path when it is absent.
    return QStringLiteral(VEXNA_TEST_RESOURCES) + QStringLiteral("/vexna");
}

void writeFiles(const QString &folder, const QList<QPair<QString, QByteArray>> &files)
{
    for (const auto &[name, content] : files) {
        const QString path = QDir(folder).filePath(name);
        // A name ending in '/' creates an empty folder, so tests can occupy a name with a folder.
        if (name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A file that cannot be opened is skipped without any report.
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
}

bool make(const QString &archive, const QString &folder, const QStringList &items,
          const QStringList &switches)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QString program = sevenZip();
    if (!QFileInfo::exists(program))
        program = QStringLiteral("7zz");
    process.start(program,
                  QStringList{QStringLiteral("a"), QStringLiteral("-bd"), QStringLiteral("-y")} +
                      switches + QStringList{archive} + items);
    // Success needs all three: finished within 60 seconds, no crash and exit code 0.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString makeFrom(const QString &work, const QString &name,
                 const QList<QPair<QString, QByteArray>> &files, const QStringList &switches)
{
    const QString source = work + QStringLiteral("/src-") + name;
    // Emptying the source first keeps files from an earlier call with the same name out of the new
    // archive.
    QDir(source).removeRecursively();
    writeFiles(source, files);
    const QString archive = work + QStringLiteral("/archives/") + name;
    QDir().mkpath(QFileInfo(archive).absolutePath());
    // Only top-level entries are listed; running in source makes the stored paths relative, e.g.
    // work "/t" and name "one.zip" give "/t/src-one.zip" archived as "/t/archives/one.zip".
    if (!make(archive, source, QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              switches))
        return QString();
    return archive;
}

} // namespace ArchiveMaker

ExtractionEnvironment jobEnvironment(Settings &settings, Settings &shared,
                                     ExtractionWorkspace &workspace, const QString &sevenZipProgram)
{
    ExtractionEnvironment environment;
    environment.settings = &settings;
    environment.sharedSettings = &shared;
    environment.workspace = &workspace;
    environment.sevenZipProgram = sevenZipProgram;
    return environment;
}
