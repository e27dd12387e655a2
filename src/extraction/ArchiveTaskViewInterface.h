#pragma once

#include <QString>
#include <functional>
#include <optional>

class UndecodableName;

// What an extraction job needs of its row. The display calls are made on the
// extraction thread and block it until the user answers; the row keeps the
// user interface live meanwhile. Tests drive jobs with a scripted row.
class ArchiveTaskViewInterface
{
public:
    virtual ~ArchiveTaskViewInterface() = default;

    // What the cancel buttons trigger (main thread).
    virtual void setCancelAction(std::function<void()> action) = 0;

    // True = continue, false = stop. When the answer is continue and ignoreAll
    // is given, it is set (before the call returns) to whether the user asked
    // to ignore all further errors.
    virtual bool displayError(const QString &message, bool *ignoreAll) = 0;
    // Returns once the user acknowledged.
    virtual void displayOpenError(const QString &message) = 0;
    // The password, or nothing when the user stopped. encoding is always set
    // (0 = default encoding); applyToAll is set when the user continued.
    virtual std::optional<QString> displayPasswordInputWithApplyToAllPointer(bool *applyToAll,
                                                                             quint32 *encoding) = 0;
    // The chosen encoding number, 0 when the user stopped.
    virtual quint32 displayEncodingSelectorForArchiveString(const UndecodableName &name) = 0;

    // Any thread; never waits for drawing.
    virtual void setProgress(double fraction, qint64 totalSize) = 0;
    virtual void decompressionNextZipFile() = 0;

    // Wakes a thread waiting for an answer as if the user had stopped; used
    // when a job is torn down while it still asks.
    virtual void cancelPendingResponse() = 0;
};
