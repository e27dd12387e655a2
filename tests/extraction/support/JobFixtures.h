#pragma once

#include "extraction/ArchiveController.h"
#include "extraction/ArchiveTaskViewInterface.h"
#include "extraction/DockTileInterface.h"
#include "extraction/ExtractionWorkspace.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

// A row that answers the job's questions from a script, on the extraction
// thread, and records what it was asked.
class ScriptedRow : public ArchiveTaskViewInterface
{
public:
    // Answers, taken in order; an exhausted list answers "stop".
    QList<bool> errorAnswers;
    bool ignoreAllAnswer = false;
    QList<std::optional<QString>> passwordAnswers;
    bool applyToAllAnswer = false;
    quint32 passwordEncodingAnswer = 0;
    QList<quint32> encodingAnswers;
    // Called with every progress report (extraction thread).
    std::function<void(double)> onProgress;

    // What happened; read after the job has finished.
    QStringList errors;
    QStringList openErrors;
    int passwordQuestions = 0;
    QList<QByteArray> encodingQuestions;
    QList<double> fractions;
    qint64 lastTotal = -1;
    int nextZipFileCalls = 0;
    std::function<void()> cancelAction;

    void setCancelAction(std::function<void()> action) override
    {
        cancelAction = std::move(action);
    }
    bool displayError(const QString &message, bool *ignoreAll) override;
    void displayOpenError(const QString &message) override { openErrors << message; }
    std::optional<QString> displayPasswordInputWithApplyToAllPointer(bool *applyToAll,
                                                                     quint32 *encoding) override;
    quint32 displayEncodingSelectorForArchiveString(const UndecodableName &name) override;
    void setProgress(double fraction, qint64 totalSize) override;
    void decompressionNextZipFile() override { ++nextZipFileCalls; }
    void cancelPendingResponse() override {}
};

class RecordingDockTile : public DockTileInterface
{
public:
    std::atomic<int> reports{0};
    std::atomic<int> hides{0};
    void setProgress(double) override { ++reports; }
    void hideProgress() override { ++hides; }
};

// Records the desktop operations instead of performing them.
class RecordingWorkspace : public ExtractionWorkspace
{
public:
    QString desktop;
    QStringList revealed;
    QStringList opened;
    QStringList trashed;
    void revealInFileViewer(const QString &path, const QString &root) override
    {
        revealed << (path.isEmpty() ? QStringLiteral("root:") + root : path);
    }
    void openFile(const QString &path) override { opened << path; }
    bool moveToTrash(const QString &path) override
    {
        trashed << path;
        return true;
    }
    QString desktopFolder() const override { return desktop; }
};

// Makes archives with the real 7-Zip program.
namespace ArchiveMaker
{
QString sevenZip();
// Writes files (relative path -> content) under folder.
void writeFiles(const QString &folder, const QList<QPair<QString, QByteArray>> &files);
// Runs 7zz a <archive> <items...> in folder with extra switches; true on success.
bool make(const QString &archive, const QString &folder, const QStringList &items,
          const QStringList &switches = {});
// Writes files into <work>/src-<name> (emptied first) and archives all of
// them as <work>/archives/<name>; the archive's path, empty on failure.
QString makeFrom(const QString &work, const QString &name,
                 const QList<QPair<QString, QByteArray>> &files, const QStringList &switches = {});
} // namespace ArchiveMaker

// A job's environment in tests: these stores and workspace, and the real
// 7-Zip program unless another one is named.
ExtractionEnvironment jobEnvironment(Settings &settings, Settings &shared,
                                     ExtractionWorkspace &workspace,
                                     const QString &sevenZipProgram = ArchiveMaker::sevenZip());
