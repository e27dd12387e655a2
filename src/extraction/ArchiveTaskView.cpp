/*
 * Shows one extraction job as a set of swappable state views: wait, progress, not-writable, error,
 * open-error, password and encoding. Each state is built from its form on first use. Calls from
 * the extraction thread post their UI work to the main thread, and the prompt calls then block
 * that thread on a mutex and condition variable until a button handler answers through
 * provideResponseFromUI. Answers beyond the response code, such as password text, encoding and
 * apply-to-all, are left in fields under the same mutex for the waiting thread to read. The
 * not-writable prompt instead hands its answer to a stored response action.
 */
#include "extraction/ArchiveTaskView.h"

#include "core/PasswordBook.h"
#include "core/SharedHelpers.h"
#include "extraction/ArchiveController.h"
#include "extraction/EncodingPopUp.h"
#include "extraction/EncodingTable.h"
#include "platform/Workspace.h"

#include "ui_DecompressProgressView.h"
#include "ui_EncodingView.h"
#include "ui_ErrorView.h"
#include "ui_NotWritableView.h"
#include "ui_OpenErrorView.h"
#include "ui_PasswordView.h"
#include "ui_WaitView.h"

#include <QDateTime>
#include <QFileInfo>
#include <QKeySequence>
#include <QMetaObject>
#include <QShortcut>
#include <QThread>

namespace
{

double secondsSince1970()
{
    // The default clock gives wall-clock seconds since the Unix epoch, with millisecond
    // resolution.
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

template <class UiClass> QWidget *loadState(std::unique_ptr<UiClass> &ui, QWidget *owner)
{
    // Replaces ui with a fresh form object and builds its widgets in a new hidden child of owner.
    // Qt's parent owns the widget, and the unique_ptr owns only the form object.
    ui = std::make_unique<UiClass>();
    auto *view = new QWidget(owner);
    ui->setupUi(view);
    view->setAutoFillBackground(false);
    view->hide();
    return view;
}

// Return answers with the state's default button and Escape with its stop
// button, wherever the focus is inside the state view.
void addKeys(QWidget *view, QPushButton *accept, QPushButton *reject)
{
    auto bind = [view](const QKeySequence &key, QPushButton *button) {
        // A null button gets no shortcut, so states without a default button leave Return unbound.
        if (!button)
            return;
        auto *shortcut = new QShortcut(key, view);
        // The shortcut fires only while focus is inside this view, so hidden state views that bind
        // the same keys do not react.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            // A disabled button ignores the key, for example a cancel button already pressed once.
            if (button->isEnabled())
                button->click();
        });
    };
    bind(QKeySequence(Qt::Key_Return), accept);
    bind(QKeySequence(Qt::Key_Enter), accept);
    bind(QKeySequence(Qt::Key_Escape), reject);
}

} // namespace

// An empty clock falls back to the wall clock, and an empty sink adds each entered password to the
// password book.
ArchiveTaskView::ArchiveTaskView(QWidget *parent, Clock clock, PasswordSink passwordSink)
    : MultiTaskView(parent), m_clock(clock ? std::move(clock) : Clock(&secondsSince1970)),
      m_passwordSink(
          passwordSink ? std::move(passwordSink)
                       : PasswordSink([](const QString &password) { addPasswordToBook(password); }))
{
}

ArchiveTaskView::~ArchiveTaskView()
{
    // Wakes any extraction thread still waiting for an answer from this view.
    cancelPendingResponse();
}

template <class F> void ArchiveTaskView::onMainThread(F &&function)
{
    QMetaObject::invokeMethod(this, std::forward<F>(function), Qt::QueuedConnection);
}

QString ArchiveTaskView::archiveFileName() const
{
    // Gives an empty name when no archive is attached, and archiveIcon likewise gives an empty
    // icon.
    return m_archive ? QFileInfo(m_archive->filename()).fileName() : QString();
}

QIcon ArchiveTaskView::archiveIcon() const
{
    return m_archive ? Workspace::iconForFile(m_archive->filename()) : QIcon();
}

void ArchiveTaskView::setCancelAction(std::function<void()> action)
{
    // Called from the extraction thread, the action is copied into a queued call, so
    // m_cancelAction is only written on the view's own thread.
    if (thread() != QThread::currentThread()) {
        onMainThread([this, action] { m_cancelAction = action; });
        return;
    }
    m_cancelAction = std::move(action);
}

// ----- waiting, preparing, progress -----

void ArchiveTaskView::setupWaitView()
{
    if (!m_waitview) {
        m_waitview = loadState(m_wait, this);
        connect(m_wait->cancelButton, &QPushButton::clicked, this, &ArchiveTaskView::cancelWait);
        // Only Escape is bound, to cancel; there is no default button.
        addKeys(m_waitview, nullptr, m_wait->cancelButton);
    }
    updateWaitView();
    m_wait->waitFieldState->setText(tr("Waiting:"));
    setDisplayedView(m_waitview);
}

void ArchiveTaskView::updateWaitView()
{
    if (!m_wait || !m_archive)
        return;
    const QString name = QFileInfo(m_archive->filename()).fileName();
    const QStringList all = m_archive->allFilenames();
    // A multi-volume archive shows its first name and the count of the rest, so three volumes of
    // "a.part1.rar" read "a.part1.rar (+2 more)".
    if (all.size() > 1)
        m_wait->waitfield->setText(tr("%1 (+%2 more)").arg(name).arg(all.size() - 1));
    else
        m_wait->waitfield->setText(name);
}

void ArchiveTaskView::setupProgressViewInPreparingMode()
{
    if (!m_progressview) {
        m_progressview = loadState(m_progress, this);
        connect(m_progress->cancelButton, &QPushButton::clicked, this,
                &ArchiveTaskView::cancelExtraction);
        addKeys(m_progressview, nullptr, m_progress->cancelButton);
    }
    m_progress->actionfield->setText(tr("Preparing to extract \"%1\"").arg(archiveFileName()));
    const QLabel *icon = m_progress->progressicon;
    m_progress->progressicon->setPixmap(archiveIcon().pixmap(icon->maximumSize()));
    // The 0..0 range makes the bar indeterminate, and _setProgress treats maximum 0 as meaning no
    // report has arrived yet.
    m_progress->progressindicator->setRange(0, 0);
    m_progress->haveDecompressedSizeField->clear();
    m_progress->decompressionLeftTimeInfoField->clear();
    setDisplayedView(m_progressview);
}

void ArchiveTaskView::decompressionNextZipFile()
{
    // A call from another thread re-posts itself to the view's thread.
    if (thread() != QThread::currentThread()) {
        onMainThread([this] { decompressionNextZipFile(); });
        return;
    }
    if (!m_progressview)
        setupProgressViewInPreparingMode();
    m_progress->haveDecompressedSizeField->setText(tr("Calculating..."));
    m_progress->decompressionLeftTimeInfoField->setText(QString());
}

void ArchiveTaskView::setProgress(double fraction, qint64 totalSize)
{
    // Always queued, even from the main thread, so updates are applied in the order they were
    // posted.
    onMainThread([this, fraction, totalSize] { _setProgress(fraction, totalSize); });
}

void ArchiveTaskView::_setProgress(double fraction, qint64 totalSize)
{
    if (!m_progressview)
        setupProgressViewInPreparingMode();
    QProgressBar *bar = m_progress->progressindicator;
    // Maximum 0 marks the first report after preparing mode. The bar switches to 0..1000, the
    // total size is fixed, and the clock starts.
    if (bar->maximum() == 0) {
        // The first report of this extraction.
        m_progress->actionfield->setText(tr("Extracting \"%1\"").arg(archiveFileName()));
        bar->setRange(0, 1000);
        bar->setValue(0);
        m_totalSize = float(totalSize);
        // Sizes are passed to sizeDisplayDictionary in millions of bytes.
        const QVariantMap total = sizeDisplayDictionary(m_totalSize / 1000000.0f);
        m_totalDisplay = total.value(QStringLiteral("DisplaySize")).toString();
        m_totalUnit = total.value(QStringLiteral("Unit")).toString();
        m_startTime = m_clock();
    }
    // The done size comes from the fraction and the total saved at the first report, not from
    // later totalSize values.
    const QVariantMap done = sizeDisplayDictionary(float(m_totalSize * fraction / 1000000.0));
    const QString doneNumber = done.value(QStringLiteral("DisplaySize")).toString();
    const QString doneUnit = done.value(QStringLiteral("Unit")).toString();
    m_progress->haveDecompressedSizeField->setText(doneNumber);

    // The done unit comes first because the done number sits in its own label to the left of this
    // text.
    QString text = QStringLiteral(" %1/%2 %3").arg(doneUnit, m_totalDisplay, m_totalUnit);
    if (fraction > 0) {
        const float elapsed = float(m_clock() - m_startTime);
        // Remaining seconds are extrapolated linearly: 10 s elapsed at fraction 0.25 gives 10/0.25
        // - 10 + 1 = 31. At fraction 0 no estimate is shown.
        const int remaining = int(elapsed / float(fraction) - elapsed + 1);
        text += QStringLiteral(" - %1 %2").arg(tr("About"), remainingTimeText(remaining));
    }
    // The rest follows the number: 7 points per character past the row's
    // 58-point text column, never over the number itself.
    QLabel *number = m_progress->haveDecompressedSizeField;
    QLabel *rest = m_progress->decompressionLeftTimeInfoField;
    // areaX turns the fixed text column into the size area's coordinates.
    const int areaX = m_progress->sizeArea->mapTo(m_progressview, QPoint(0, 0)).x();
    // For example, a 4-character number with areaX 20 gives 7*4+58-20 = 66, unless the number's
    // own width plus one is larger.
    const int x = std::max(int(7 * doneNumber.size() + 58) - areaX,
                           number->fontMetrics().horizontalAdvance(doneNumber) + 1);
    number->resize(x, number->height());
    rest->move(x, rest->y());
    // The trailing label fills what is left of the size area, never a negative width.
    rest->resize(std::max(0, m_progress->sizeArea->width() - x), rest->height());
    rest->setText(text);
    // Rounded to the nearest of the 1000 steps, so 0.3337 gives 334.
    bar->setValue(int(fraction * 1000 + 0.5));
}

void ArchiveTaskView::showProgressView()
{
    if (!m_progressview)
        setupProgressViewInPreparingMode();
    setDisplayedView(m_progressview);
}

// ----- not writable -----

void ArchiveTaskView::displayNotWritableErrorWithResponseAction(ResponseAction action)
{
    // This prompt has no waiting thread. provideResponseFromUI calls the stored action once and
    // clears it.
    m_responseAction = std::move(action);
    setupNotWritableView();
    getUserAttention();
}

void ArchiveTaskView::setupNotWritableView()
{
    if (!m_notwritableview) {
        m_notwritableview = loadState(m_notWritable, this);
        connect(m_notWritable->stopButton, &QPushButton::clicked, this,
                &ArchiveTaskView::stopAfterNotWritable);
        connect(m_notWritable->desktopButton, &QPushButton::clicked, this,
                &ArchiveTaskView::extractToDesktopAfterNotWritable);
        connect(m_notWritable->elsewhereButton, &QPushButton::clicked, this,
                &ArchiveTaskView::extractElsewhereAfterNotWritable);
        addKeys(m_notwritableview, m_notWritable->desktopButton, m_notWritable->stopButton);
    }
    setDisplayedView(m_notwritableview);
    m_notWritable->desktopButton->setFocus();
}

// ----- prompts from the extraction thread -----

void ArchiveTaskView::prepareForRequest()
{
    std::lock_guard lock(m_pauselock);
    // A late second press of an earlier prompt's button must not answer this one.
    m_condition = 0;
    // m_pending lets provideResponseFromUI accept one answer for this request. Clearing the old
    // answers keeps a declined prompt from returning stale text or an old encoding.
    m_pending = true;
    m_answerText.clear();
    m_answerEncoding = 0;
    m_answerApplyAll = false;
}

int ArchiveTaskView::waitForResponseFromUI()
{
    std::unique_lock lock(m_pauselock);
    // Waits until an answer arrives or the view is abandoned, and the predicate guards against
    // spurious wakeups. While m_abandoned stays set, each wait returns at once with 0, which
    // callers read as stop.
    m_pausecondition.wait(lock, [this] { return m_condition == 1 || m_abandoned; });
    m_condition = 0;
    m_pending = false;
    return m_abandoned ? 0 : m_uiresponse;
}

void ArchiveTaskView::provideResponseFromUI(int response)
{
    // With a stored response action, the answer goes to it without touching the lock. The action
    // is moved out before it runs, so it may store a new one.
    if (m_responseAction) {
        // An answer nobody waits for: it goes straight to its receiver.
        ResponseAction action = std::move(m_responseAction);
        m_responseAction = nullptr;
        action(this, response);
        return;
    }
    {
        std::lock_guard lock(m_pauselock);
        // Answers with no pending request, or after one was already given, are dropped.
        if (m_condition != 0 || !m_pending)
            return;
        m_uiresponse = response;
        m_condition = 1;
    }
    // Notified after the lock is released, so the woken thread can take it at once.
    m_pausecondition.notify_all();
}

void ArchiveTaskView::cancelPendingResponse()
{
    {
        std::lock_guard lock(m_pauselock);
        m_abandoned = true;
    }
    m_pausecondition.notify_all();
}

bool ArchiveTaskView::displayError(const QString &message, bool *ignoreAll)
{
    // Runs on the extraction thread: it shows the error view, blocks for the answer, then queues
    // the progress view again. Response 1 means continue, and only then is apply-to-all copied
    // out.
    prepareForRequest();
    onMainThread([this, message] { setupErrorView(message); });
    const int response = waitForResponseFromUI();
    onMainThread([this] { showProgressView(); });
    if (response == 1 && ignoreAll) {
        std::lock_guard lock(m_pauselock);
        *ignoreAll = m_answerApplyAll;
    }
    return response == 1;
}

void ArchiveTaskView::displayOpenError(const QString &message)
{
    prepareForRequest();
    onMainThread([this, message] { setupOpenErrorView(message); });
    // Blocks until OK is pressed; the response code itself is not used.
    waitForResponseFromUI();
}

std::optional<QString> ArchiveTaskView::displayPasswordInputWithApplyToAllPointer(bool *applyToAll,
                                                                                  quint32 *encoding)
{
    prepareForRequest();
    onMainThread([this] { setupPasswordView(); });
    const int response = waitForResponseFromUI();
    onMainThread([this] { showProgressView(); });
    std::lock_guard lock(m_pauselock);
    // The encoding is written whatever the answer, and it stays 0 unless continue set it. Any
    // answer other than 1 returns nullopt.
    if (encoding)
        *encoding = m_answerEncoding;
    if (response != 1)
        return std::nullopt;
    if (applyToAll)
        *applyToAll = m_answerApplyAll;
    return m_answerText;
}

quint32 ArchiveTaskView::displayEncodingSelectorForArchiveString(const UndecodableName &name)
{
    prepareForRequest();
    onMainThread([this, name] { setupEncodingViewForArchiveString(name); });
    const int response = waitForResponseFromUI();
    onMainThread([this] { showProgressView(); });
    std::lock_guard lock(m_pauselock);
    // 0 means stop, which the controller treats as cancelling the job.
    return response == 1 ? m_answerEncoding : 0;
}

void ArchiveTaskView::setupErrorView(const QString &message)
{
    if (!m_errorview) {
        m_errorview = loadState(m_error, this);
        connect(m_error->stopButton, &QPushButton::clicked, this, &ArchiveTaskView::stopAfterError);
        connect(m_error->continueButton, &QPushButton::clicked, this,
                &ArchiveTaskView::continueAfterError);
        addKeys(m_errorview, m_error->continueButton, m_error->stopButton);
        m_error->erroricon->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    }
    // Clears any stored response action, so the button's answer reaches the waiting thread instead
    // of an earlier not-writable action.
    m_responseAction = nullptr;
    m_error->errorfield->setText(message);
    // The checkbox starts unchecked on every error, so apply-to-all is never carried over by
    // accident.
    m_error->errorapplyallcheck->setChecked(false);
    setDisplayedView(m_errorview);
    m_error->continueButton->setFocus();
    getUserAttention();
}

void ArchiveTaskView::setupOpenErrorView(const QString &message)
{
    if (!m_openerrorview) {
        m_openerrorview = loadState(m_openError, this);
        connect(m_openError->okButton, &QPushButton::clicked, this,
                &ArchiveTaskView::okAfterOpenError);
        // Return, Enter and Escape all press OK, the only button.
        addKeys(m_openerrorview, m_openError->okButton, m_openError->okButton);
        m_openError->openerroricon->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    }
    m_responseAction = nullptr;
    m_openError->openerrorfield->setText(message);
    setDisplayedView(m_openerrorview);
    m_openError->okButton->setFocus();
    getUserAttention();
}

void ArchiveTaskView::setupPasswordView()
{
    if (!m_passwordview) {
        m_passwordview = loadState(m_password, this);
        connect(m_password->stopButton, &QPushButton::clicked, this,
                &ArchiveTaskView::stopAfterPassword);
        connect(m_password->continueButton, &QPushButton::clicked, this,
                &ArchiveTaskView::continueAfterPassword);
        addKeys(m_passwordview, m_password->continueButton, m_password->stopButton);
        connect(m_password->passwordfield, &QLineEdit::returnPressed, this,
                &ArchiveTaskView::continueAfterPassword);
    }
    m_responseAction = nullptr;
    m_password->passwordmessagefield->setText(
        tr("You need to supply a password to open the archive \"%1\".").arg(archiveFileName()));
    m_password->passwordicon->setPixmap(
        archiveIcon().pixmap(m_password->passwordicon->maximumSize()));
    m_passwordview->resize(m_passwordview->width(), 106);
    m_password->passwordpopup->buildEncodingListWithDefaultEncoding();
    // Tag 0 stands for no explicit encoding. continueAfterPassword reports the selected tag only
    // when the archive cares about password encoding.
    m_password->passwordpopup->selectItemWithTag(0);
    m_password->passwordfield->clear();
    m_password->passwordapplyallcheck->setChecked(false);
    setDisplayedView(m_passwordview);
    m_password->passwordfield->setFocus();
    getUserAttention();
}

void ArchiveTaskView::setupEncodingViewForArchiveString(const UndecodableName &name)
{
    if (!m_encodingview) {
        m_encodingview = loadState(m_encoding, this);
        connect(m_encoding->stopButton, &QPushButton::clicked, this,
                &ArchiveTaskView::stopAfterEncoding);
        connect(m_encoding->continueButton, &QPushButton::clicked, this,
                &ArchiveTaskView::continueAfterEncoding);
        addKeys(m_encodingview, m_encoding->continueButton, m_encoding->stopButton);
        connect(m_encoding->encodingpopup, &QComboBox::activated, this,
                &ArchiveTaskView::selectEncoding);
        // Both signals refresh the preview, covering the user's picks as well as programmatic
        // selection.
        connect(m_encoding->encodingpopup, &QComboBox::currentIndexChanged, this,
                &ArchiveTaskView::selectEncoding);
    }
    m_responseAction = nullptr;
    m_namestring = name;
    m_encoding->encodingicon->setPixmap(
        archiveIcon().pixmap(m_encoding->encodingicon->maximumSize()));
    const QByteArray bytes = name.bytes();
    // Each candidate encoding is tried on the name's raw bytes through EncodingTable::decode.
    m_encoding->encodingpopup->buildEncodingListMatchingArchiveString(
        [bytes](quint32 number) { return EncodingTable::decode(bytes, number); });
    // GB 18030 is preselected when it is listed; otherwise ISO Latin 1 is.
    if (!m_encoding->encodingpopup->selectItemWithTag(EncodingTable::GB18030))
        m_encoding->encodingpopup->selectItemWithTag(EncodingTable::ISOLatin1);
    // Called directly so the preview shows the preselected item even if no signal fires.
    selectEncoding();
    setDisplayedView(m_encodingview);
    m_encoding->encodingpopup->setFocus();
    getUserAttention();
}

void ArchiveTaskView::selectEncoding()
{
    if (!m_encoding)
        return;
    const std::optional<QString> text =
        EncodingTable::decode(m_namestring.bytes(), m_encoding->encodingpopup->selectedTag());
    // An encoding that cannot decode the bytes gives an empty preview.
    m_encoding->encodingfield->setText(text.value_or(QString()));
}

void ArchiveTaskView::continueAfterError()
{
    {
        std::lock_guard lock(m_pauselock);
        // Written under the lock before the answer is released, so the waiting thread reads the
        // final value.
        m_answerApplyAll = m_error->errorapplyallcheck->isChecked();
    }
    provideResponseFromUI(1);
}

void ArchiveTaskView::continueAfterPassword()
{
    const QString password = m_password->passwordfield->text();
    // The entered password goes to the sink before the answer is released. The encoding tag is
    // kept only when the archive cares about password encoding, and is 0 otherwise.
    m_passwordSink(password);
    {
        std::lock_guard lock(m_pauselock);
        m_answerText = password;
        m_answerEncoding = m_archive && m_archive->caresAboutPasswordEncoding()
                               ? m_password->passwordpopup->selectedTag()
                               : 0;
        m_answerApplyAll = m_password->passwordapplyallcheck->isChecked();
    }
    provideResponseFromUI(1);
}

void ArchiveTaskView::continueAfterEncoding()
{
    {
        std::lock_guard lock(m_pauselock);
        m_answerEncoding = m_encoding->encodingpopup->selectedTag();
    }
    provideResponseFromUI(1);
}

void ArchiveTaskView::cancelWait()
{
    // Disabled so a second press or Escape does nothing more. The action set by the controller
    // sets its cancel flag.
    if (m_wait)
        m_wait->cancelButton->setEnabled(false);
    if (m_cancelAction)
        m_cancelAction();
}

void ArchiveTaskView::cancelExtraction()
{
    if (m_progress)
        m_progress->cancelButton->setEnabled(false);
    if (m_cancelAction)
        m_cancelAction();
}

void ArchiveTaskView::getUserAttention()
{
    // Queued even from the main thread, so the window is raised after the current handler returns.
    onMainThread([this] { getUserAttentionOnMainThread(); });
}

void ArchiveTaskView::getUserAttentionOnMainThread()
{
    // Only a separate top-level window is raised; when this view is itself the window, nothing
    // happens.
    if (QWidget *w = window(); w && w != this) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

// ----- inspection -----

QString ArchiveTaskView::displayedState() const
{
    // Maps the shown view to its form name, and gives an empty string when nothing or an unknown
    // view is shown.
    const QWidget *shown = displayedView();
    if (!shown)
        return QString();
    if (shown == m_waitview)
        return QStringLiteral("WaitView");
    if (shown == m_progressview)
        return QStringLiteral("DecompressProgressView");
    if (shown == m_notwritableview)
        return QStringLiteral("NotWritableView");
    if (shown == m_errorview)
        return QStringLiteral("ErrorView");
    if (shown == m_openerrorview)
        return QStringLiteral("OpenErrorView");
    if (shown == m_passwordview)
        return QStringLiteral("PasswordView");
    if (shown == m_encodingview)
        return QStringLiteral("EncodingView");
    return QString();
}

QWidget *ArchiveTaskView::stateView(const QString &name) const
{
    // Each state view is null until that state has first been built.
    if (name == QLatin1String("WaitView"))
        return m_waitview;
    if (name == QLatin1String("DecompressProgressView"))
        return m_progressview;
    if (name == QLatin1String("NotWritableView"))
        return m_notwritableview;
    if (name == QLatin1String("ErrorView"))
        return m_errorview;
    if (name == QLatin1String("OpenErrorView"))
        return m_openerrorview;
    if (name == QLatin1String("PasswordView"))
        return m_passwordview;
    if (name == QLatin1String("EncodingView"))
        return m_encodingview;
    return nullptr;
}

QString ArchiveTaskView::actionText() const
{
    // Each inspection accessor gives an empty string or null until its state's form has been
    // built.
    return m_progress ? m_progress->actionfield->text() : QString();
}
QString ArchiveTaskView::sizeText() const
{
    return m_progress ? m_progress->haveDecompressedSizeField->text() : QString();
}
QString ArchiveTaskView::remainingText() const
{
    return m_progress ? m_progress->decompressionLeftTimeInfoField->text() : QString();
}
bool ArchiveTaskView::progressIsIndeterminate() const
{
    // True while preparing, before the first progress report switches the range.
    return m_progress && m_progress->progressindicator->maximum() == 0;
}
QLineEdit *ArchiveTaskView::passwordField() const
{
    return m_password ? m_password->passwordfield : nullptr;
}
EncodingPopUp *ArchiveTaskView::passwordPopUp() const
{
    return m_password ? m_password->passwordpopup : nullptr;
}
EncodingPopUp *ArchiveTaskView::encodingPopUp() const
{
    return m_encoding ? m_encoding->encodingpopup : nullptr;
}
QLabel *ArchiveTaskView::encodingField() const
{
    return m_encoding ? m_encoding->encodingfield : nullptr;
}
QCheckBox *ArchiveTaskView::errorApplyAllCheck() const
{
    return m_error ? m_error->errorapplyallcheck : nullptr;
}
QCheckBox *ArchiveTaskView::passwordApplyAllCheck() const
{
    return m_password ? m_password->passwordapplyallcheck : nullptr;
}
QLabel *ArchiveTaskView::waitField() const
{
    return m_wait ? m_wait->waitfield : nullptr;
}
