#pragma once

#include "archive/UndecodableName.h"
#include "extraction/ArchiveTaskViewInterface.h"
#include "extraction/MultiTaskView.h"

#include <QPointer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class ArchiveController;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class EncodingPopUp;
namespace Ui
{
class WaitView;
class DecompressProgressView;
class NotWritableView;
class ErrorView;
class OpenErrorView;
class PasswordView;
class EncodingView;
} // namespace Ui

// The row of one archive extraction in the extraction window. Its state
// views are built on first use and kept. The extraction thread asks its
// questions through the display calls, which post the state to the main
// thread and wait on the row's condition lock for the answer.
class ArchiveTaskView : public MultiTaskView, public ArchiveTaskViewInterface
{
    Q_OBJECT
public:
    using CancelAction = std::function<void()>;
    using ResponseAction = std::function<void(ArchiveTaskView *, int)>;
    using Clock = std::function<double()>;
    using PasswordSink = std::function<void(const QString &)>;

    // clock: seconds, for the remaining time; passwordSink: where every typed
    // password goes (the password book by default).
    explicit ArchiveTaskView(QWidget *parent = nullptr, Clock clock = {},
                             PasswordSink passwordSink = {});
    ~ArchiveTaskView() override;

    void setArchiveController(ArchiveController *controller) { m_archive = controller; }
    ArchiveController *archiveController() const { return m_archive; }

    // Main thread.
    void setCancelAction(std::function<void()> action) override;
    void setupWaitView();
    void updateWaitView();
    void setupProgressViewInPreparingMode();
    void decompressionNextZipFile() override;
    void displayNotWritableErrorWithResponseAction(ResponseAction action);
    void setName(const QString &) {}

    // Extraction thread.
    void setProgress(double fraction, qint64 totalSize) override;
    bool displayError(const QString &message, bool *ignoreAll) override;
    void displayOpenError(const QString &message) override;
    std::optional<QString> displayPasswordInputWithApplyToAllPointer(bool *applyToAll,
                                                                     quint32 *encoding) override;
    quint32 displayEncodingSelectorForArchiveString(const UndecodableName &name) override;
    void cancelPendingResponse() override;

    // Button actions (main thread).
    void cancelWait();
    void cancelExtraction();
    void stopAfterNotWritable() { provideResponseFromUI(0); }
    void extractToDesktopAfterNotWritable() { provideResponseFromUI(1); }
    void extractElsewhereAfterNotWritable() { provideResponseFromUI(2); }
    void stopAfterError() { provideResponseFromUI(0); }
    void continueAfterError();
    void okAfterOpenError() { provideResponseFromUI(0); }
    void stopAfterPassword() { provideResponseFromUI(0); }
    void continueAfterPassword();
    void stopAfterEncoding() { provideResponseFromUI(0); }
    void continueAfterEncoding();
    void selectEncoding();

    // The state shown, for tests and the window: one of the description names.
    QString displayedState() const;
    // Progress texts as shown.
    QString actionText() const;
    QString sizeText() const;
    QString remainingText() const;
    bool progressIsIndeterminate() const;
    QWidget *stateView(const QString &name) const;
    // Controls of the prompts, for keyboard use and tests.
    QLineEdit *passwordField() const;
    EncodingPopUp *passwordPopUp() const;
    EncodingPopUp *encodingPopUp() const;
    QLabel *encodingField() const;
    QCheckBox *errorApplyAllCheck() const;
    QCheckBox *passwordApplyAllCheck() const;
    QLabel *waitField() const;

private:
    void _setProgress(double fraction, qint64 totalSize);
    void setupNotWritableView();
    void setupErrorView(const QString &message);
    void setupOpenErrorView(const QString &message);
    void setupPasswordView();
    void setupEncodingViewForArchiveString(const UndecodableName &name);
    void showProgressView();
    void getUserAttention();
    void getUserAttentionOnMainThread();
    void prepareForRequest();
    int waitForResponseFromUI();
    void provideResponseFromUI(int response);
    template <class F> void onMainThread(F &&function);
    QString archiveFileName() const;
    QIcon archiveIcon() const;

    ArchiveController *m_archive = nullptr;
    CancelAction m_cancelAction;
    ResponseAction m_responseAction;
    Clock m_clock;
    PasswordSink m_passwordSink;

    // The condition lock: 0 no answer pending, 1 answer available.
    std::mutex m_pauselock;
    std::condition_variable m_pausecondition;
    int m_condition = 0;
    int m_uiresponse = 0;
    bool m_abandoned = false;
    bool m_pending = false; // a thread asked and has no answer yet
    // Values read from the controls when the answer is given, under the lock.
    QString m_answerText;
    quint32 m_answerEncoding = 0;
    bool m_answerApplyAll = false;

    UndecodableName m_namestring;

    // Progress of the extraction in progress.
    float m_totalSize = 0;
    QString m_totalDisplay;
    QString m_totalUnit;
    double m_startTime = 0;

    std::unique_ptr<Ui::WaitView> m_wait;
    std::unique_ptr<Ui::DecompressProgressView> m_progress;
    std::unique_ptr<Ui::NotWritableView> m_notWritable;
    std::unique_ptr<Ui::ErrorView> m_error;
    std::unique_ptr<Ui::OpenErrorView> m_openError;
    std::unique_ptr<Ui::PasswordView> m_password;
    std::unique_ptr<Ui::EncodingView> m_encoding;
    QPointer<QWidget> m_waitview, m_progressview, m_notwritableview, m_errorview, m_openerrorview,
        m_passwordview, m_encodingview;
};
