/*
 * Drives the extraction task widgets: TaskListView stacks rows with one-pixel gaps, MultiTaskView
 * sizes a row to its displayed view, and ArchiveTaskView switches between named state views. The
 * prompt tests call the blocking display methods from a std::async thread, as the extraction
 * thread would. They then poll the GUI thread with QTRY macros until the state view appears,
 * answer through its widgets, and check the future's value. Each row gets a clock lambda that
 * reads m_now and a booking lambda that appends to m_booked, so elapsed time and stored passwords
 * stay under the test's control. init resets both before every test.
 */
#include "archive/UndecodableName.h"
#include "extraction/ArchiveController.h"
#include "extraction/ArchiveTaskView.h"
#include "extraction/EncodingPopUp.h"
#include "extraction/EncodingTable.h"
#include "extraction/TaskListView.h"
#include "support/JobFixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <future>
#include <thread>

namespace
{

// A row with a fixed height; the list sets its width and position.
TaskView *plainRow(int height)
{
    auto *row = new TaskView;
    row->resize(10, height);
    return row;
}

// Looks the button up only inside the named state view, and returns null when that view is absent.
QPushButton *button(ArchiveTaskView &view, const QString &state, const QString &name)
{
    QWidget *shown = view.stateView(state);
    return shown ? shown->findChild<QPushButton *>(name) : nullptr;
}

// Runs a prompt on a thread of its own, as the extraction thread does.
template <class F> auto onWorker(F &&function)
{
    // std::launch::async forces a real thread; a deferred task would run the prompt on the GUI
    // thread at get() and block it.
    return std::async(std::launch::async, std::forward<F>(function));
}

template <class T> bool ready(const std::future<T> &future)
{
    // A zero-second wait only polls, so it can be used inside QTRY loops without blocking the
    // event loop.
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

class TaskViewsTest : public QObject
{
    Q_OBJECT

    QStringList m_booked;
    // Fake clock in seconds, read by every row the test makes; tests advance it to control the
    // time-based texts.
    double m_now = 1000;

    std::unique_ptr<ArchiveTaskView> newRow()
    {
        return std::make_unique<ArchiveTaskView>(
            nullptr, [this] { return m_now; }, [this](const QString &p) { m_booked << p; });
    }

private slots:
    void init()
    {
        m_booked.clear();
        m_now = 1000;
    }

    void listLayout()
    {
        TaskListView list;
        list.resize(300, 101);
        int resizes = 0;
        list.setResizeAction([&](TaskListView *) { ++resizes; });
        // -1 marks a list that has never been laid out.
        QCOMPARE(list.totalHeight(), -1.0f);
        list.removeTaskView(nullptr); // lays out an empty list
        QCOMPARE(list.totalHeight(), 0.0f);
        QCOMPARE(resizes, 1);

        TaskView *first = plainRow(40);
        TaskView *second = plainRow(60);
        list.addTaskView(first);
        list.addTaskView(second);
        // 40 + a 1-pixel gap + 60 = 101, which matches the list height set above.
        QCOMPARE(list.totalHeight(), 101.0f);
        QCOMPARE(list.preferredSize(), QSize(300, 101));
        // One report for the empty layout and one for each added row.
        QCOMPARE(resizes, 3);
        QCOMPARE(first->geometry(), QRect(0, 0, 300, 40));
        // The second row starts after the first row and the gap: y = 40 + 1 = 41.
        QCOMPARE(second->geometry(), QRect(0, 41, 300, 60));
        QVERIFY(list.containsTaskView(second));

        // Backgrounds alternate; the gap has the separator colour.
        list.setPalette(QPalette(Qt::red, QColor(10, 20, 30)));
        // Samples are taken at y = 20 inside row 0, at y = 40 in the gap and at y = 80 inside row
        // 1.
        QImage image(list.size(), QImage::Format_ARGB32);
        list.render(&image);
        QCOMPARE(image.pixel(5, 20), list.rowColor(0).rgba());
        QCOMPARE(image.pixel(5, 40), list.separatorColor().rgba());
        QCOMPARE(image.pixel(5, 80), list.rowColor(1).rgba());
        QVERIFY(list.rowColor(0) != list.rowColor(1));

        list.setHeight(40, second); // same total? no: 40+1+40
        QCOMPARE(list.totalHeight(), 81.0f);
        QCOMPARE(resizes, 4);
        list.setHeight(40, second); // unchanged: no report
        QCOMPARE(resizes, 4);
        // Removing the first row moves the second to the top; the caller keeps the removed view
        // and deletes it below.
        list.removeTaskView(first);
        QCOMPARE(list.totalHeight(), 40.0f);
        QCOMPARE(second->geometry().top(), 0);
        QVERIFY(!list.containsTaskView(first));
        delete first;
    }

    void displayedViewSetsTheRowHeight()
    {
        TaskListView list;
        list.resize(400, 200);
        int resizes = 0;
        list.setResizeAction([&](TaskListView *) { ++resizes; });
        auto *row = new MultiTaskView;
        list.addTaskView(row);
        const int before = resizes;
        auto *tall = new QWidget;
        tall->resize(50, 70);
        auto *same = new QWidget;
        same->resize(80, 70);
        // The row takes the view's height but the list's width, and resizes the view to that
        // width.
        row->setDisplayedView(tall);
        QCOMPARE(row->height(), 70);
        QCOMPARE(row->width(), 400); // follows the list, not the view
        QCOMPARE(tall->width(), 400);
        QCOMPARE(resizes, before + 1);
        // The new view has the same height of 70, so there is no resize report; the old view is
        // hidden and the new one shown.
        row->setDisplayedView(same);
        QCOMPARE(resizes, before + 1);
        QVERIFY(tall->isHidden());
        QVERIFY(!same->isHidden());
    }

    void waitingTextCountsVolumes()
    {
        QTemporaryDir dir;
        // 250 KiB stored without compression (-mx0) and split at 100k gives three volumes, .001 to
        // .003.
        QByteArray data(250 * 1024, 'x');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 31 + (i >> 7));
        ArchiveMaker::writeFiles(dir.path(), {{"src/data.bin", data}});
        QVERIFY(ArchiveMaker::make(dir.filePath("multi.7z"), dir.filePath("src"), {"data.bin"},
                                   {"-v100k", "-mx0"}));
        ExtractionEnvironment environment;
        environment.sevenZipProgram = ArchiveMaker::sevenZip();
        ArchiveController job(dir.filePath("multi.7z.001"), environment);
        auto row = newRow();
        row->setArchiveController(&job);
        row->setupWaitView();
        QCOMPARE(row->displayedState(), QStringLiteral("WaitView"));
        // Before prepare, only the name of the opened volume is shown.
        QCOMPARE(row->waitField()->text(), QStringLiteral("multi.7z.001"));
        job.prepare();
        QCOMPARE(job.allFilenames().size(), 3);
        row->updateWaitView();
        // Three filenames: the first one plus two more.
        QCOMPARE(row->waitField()->text(), QStringLiteral("multi.7z.001 (+2 more)"));
    }

    void progressTexts()
    {
        auto row = newRow();
        row->setupProgressViewInPreparingMode();
        // Preparing mode shows an indeterminate bar until the first progress value arrives.
        QVERIFY(row->progressIsIndeterminate());
        QCOMPARE(row->actionText(), QStringLiteral("Preparing to extract \"\""));
        row->decompressionNextZipFile();
        QCOMPARE(row->sizeText(), QStringLiteral("Calculating..."));

        // Fraction 0.1 of 2,000,000,000 bytes at fake time 1000.
        row->setProgress(0.1, 2000000000);
        QTRY_VERIFY(!row->progressIsIndeterminate());
        QCOMPARE(row->actionText(), QStringLiteral("Extracting \"\""));
        m_now += 10;
        row->setProgress(0.25, 2000000000);
        // Ten fake seconds later the done part reads 0.25 × 2 GB = 500.0 MB; the unit, the total
        // and the remaining time follow in remainingText.
        QTRY_COMPARE(row->sizeText(), QStringLiteral("500.0"));
        QCOMPARE(row->remainingText(), QStringLiteral(" MB/2.00 GB - About 31 seconds "));
    }

    void passwordPrompt()
    {
        auto row = newRow();
        row->setupProgressViewInPreparingMode();
        bool applyToAll = false;
        quint32 encoding = 77;
        // The call blocks the worker thread until the user answers in the password view.
        auto answer = onWorker(
            [&] { return row->displayPasswordInputWithApplyToAllPointer(&applyToAll, &encoding); });
        QTRY_COMPARE(row->displayedState(), QStringLiteral("PasswordView"));
        QCOMPARE(row->stateView("PasswordView")->height(), 106);
        QCOMPARE(row->passwordPopUp()->selectedTag(), 0u);
        QCOMPARE(row->passwordPopUp()->itemText(0), QStringLiteral("Default encoding"));
        QVERIFY(!ready(answer)); // the thread waits for the user
        QTest::keyClicks(row->passwordField(), "s3cret");
        row->passwordApplyAllCheck()->setChecked(true);
        // Return in the field submits the password, as the continue button would.
        QTest::keyClick(row->passwordField(), Qt::Key_Return);
        QTRY_VERIFY(ready(answer));
        QCOMPARE(answer.get(), std::optional<QString>(QStringLiteral("s3cret")));
        QVERIFY(applyToAll);
        // The row has no archive controller, and the stored encoding becomes 0 rather than keeping
        // 77.
        QCOMPARE(encoding, 0u); // no job that cares about the encoding
        // The accepted password is handed to the booking callback.
        QCOMPARE(m_booked, QStringList{"s3cret"});
        // Answering puts the row back on the progress view.
        QTRY_COMPARE(row->displayedState(), QStringLiteral("DecompressProgressView"));

        // Stop: no password, the encoding still stored.
        auto stopped = onWorker(
            [&] { return row->displayPasswordInputWithApplyToAllPointer(&applyToAll, &encoding); });
        QTRY_COMPARE(row->displayedState(), QStringLiteral("PasswordView"));
        // Each prompt starts with an empty field.
        QVERIFY(row->passwordField()->text().isEmpty());
        button(*row, "PasswordView", "stopButton")->click();
        QTRY_VERIFY(ready(stopped));
        // Stop answers with no password at all.
        QCOMPARE(stopped.get(), std::nullopt);
    }

    void encodingPrompt()
    {
        auto row = newRow();
        // A raw archive name whose bytes the encoding view must let the user decode.
        const UndecodableName name(QByteArray("\xd6\xd0\xce\xc4.txt"), QString(), 0);
        auto first = onWorker([&] { return row->displayEncodingSelectorForArchiveString(name); });
        QTRY_COMPARE(row->displayedState(), QStringLiteral("EncodingView"));
        // For these bytes the popup starts on GB18030 and does not list UTF-8; the field shows the
        // name in the selected encoding.
        QCOMPARE(row->encodingPopUp()->selectedTag(), quint32(EncodingTable::GB18030));
        QCOMPARE(row->encodingField()->text(), QString::fromUtf8("中文.txt"));
        QVERIFY(row->encodingPopUp()->indexOfItemWithTag(EncodingTable::UTF8) < 0);
        // Changing the selection renders the field again at once.
        row->encodingPopUp()->selectItemWithTag(EncodingTable::ISOLatin1);
        QCOMPARE(row->encodingField()->text(), QString::fromLatin1("\xd6\xd0\xce\xc4.txt"));
        button(*row, "EncodingView", "continueButton")->click();
        QTRY_VERIFY(ready(first));
        QCOMPARE(first.get(), quint32(EncodingTable::ISOLatin1));
        QTRY_COMPARE(row->displayedState(), QStringLiteral("DecompressProgressView"));

        // A second prompt answers with its own selection.
        auto second = onWorker([&] { return row->displayEncodingSelectorForArchiveString(name); });
        QTRY_COMPARE(row->displayedState(), QStringLiteral("EncodingView"));
        // The earlier Latin-1 choice does not carry over; the second prompt starts on GB18030
        // again.
        QCOMPARE(row->encodingPopUp()->selectedTag(), quint32(EncodingTable::GB18030));
        button(*row, "EncodingView", "continueButton")->click();
        QTRY_VERIFY(ready(second));
        QCOMPARE(second.get(), quint32(EncodingTable::GB18030));
        QTRY_COMPARE(row->displayedState(), QStringLiteral("DecompressProgressView"));

        auto stopped = onWorker([&] { return row->displayEncodingSelectorForArchiveString(name); });
        QTRY_COMPARE(row->displayedState(), QStringLiteral("EncodingView"));
        button(*row, "EncodingView", "stopButton")->click();
        QTRY_VERIFY(ready(stopped));
        // Stop answers 0 instead of an encoding.
        QCOMPARE(stopped.get(), 0u);
    }

    void errorPrompt_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("ignoreAll");
        // ignoreAll is set only when the user continues with the box ticked; stopping with the box
        // ticked leaves it false.
        QTest::newRow("continue") << "continueButton" << false << true << false;
        QTest::newRow("continue, apply to all") << "continueButton" << true << true << true;
        QTest::newRow("stop") << "stopButton" << true << false << false;
    }
    void errorPrompt()
    {
        QFETCH(QString, buttonName);
        QFETCH(bool, tick);
        QFETCH(bool, result);
        QFETCH(bool, ignoreAll);
        auto row = newRow();
        bool ignore = false;
        auto answer = onWorker([&] { return row->displayError("Broken entry", &ignore); });
        QTRY_COMPARE(row->displayedState(), QStringLiteral("ErrorView"));
        QCOMPARE(row->stateView("ErrorView")->findChild<QLabel *>("errorfield")->text(),
                 QStringLiteral("Broken entry"));
        row->errorApplyAllCheck()->setChecked(tick);
        button(*row, "ErrorView", buttonName)->click();
        QTRY_VERIFY(ready(answer));
        QCOMPARE(answer.get(), result);
        QCOMPARE(ignore, ignoreAll);
        QTRY_COMPARE(row->displayedState(), QStringLiteral("DecompressProgressView"));
    }

    void openErrorStays()
    {
        auto row = newRow();
        auto done = onWorker([&] { row->displayOpenError("Cannot open"); });
        QTRY_COMPARE(row->displayedState(), QStringLiteral("OpenErrorView"));
        QVERIFY(!ready(done));
        // Space activates the OK push button.
        QTest::keyClick(button(*row, "OpenErrorView", "okButton"), Qt::Key_Space);
        QTRY_VERIFY(ready(done));
        QCoreApplication::processEvents();
        // Unlike the other prompts, the open error stays on screen after it has been answered.
        QCOMPARE(row->displayedState(), QStringLiteral("OpenErrorView"));
    }

    void notWritableAnswers_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<int>("code");
        QTest::newRow("stop") << "stopButton" << 0;
        QTest::newRow("Desktop") << "desktopButton" << 1;
        QTest::newRow("elsewhere") << "elsewhereButton" << 2;
    }
    void notWritableAnswers()
    {
        QFETCH(QString, buttonName);
        QFETCH(int, code);
        auto row = newRow();
        row->setupWaitView();
        QList<int> answers;
        // This prompt does not block; it reports through the action: 0 for stop, 1 for Desktop, 2
        // for elsewhere.
        row->displayNotWritableErrorWithResponseAction([&](ArchiveTaskView *view, int answer) {
            QCOMPARE(view, row.get());
            answers << answer;
        });
        // The view is shown synchronously, so no QTRY is needed.
        QCOMPARE(row->displayedState(), QStringLiteral("NotWritableView"));
        button(*row, "NotWritableView", buttonName)->click();
        QCOMPARE(answers, QList<int>{code});
    }

    void cancelButtons()
    {
        auto row = newRow();
        int cancels = 0;
        row->setupWaitView();
        // After this click the button is disabled and no action has run.
        button(*row, "WaitView", "cancelButton")->click(); // no action yet: nothing
        QCOMPARE(cancels, 0);
        QVERIFY(!button(*row, "WaitView", "cancelButton")->isEnabled());
        row->setCancelAction([&] { ++cancels; });
        row->setupProgressViewInPreparingMode();
        // The click runs the action once and disables the button, and the row stays on the
        // progress view.
        button(*row, "DecompressProgressView", "cancelButton")->click();
        QCOMPARE(cancels, 1);
        QVERIFY(!button(*row, "DecompressProgressView", "cancelButton")->isEnabled());
        QCOMPARE(row->displayedState(), QStringLiteral("DecompressProgressView"));
    }

    void keyboardAnswers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("result");
        QTest::newRow("Return continues") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape stops") << int(Qt::Key_Escape) << false;
    }
    void keyboardAnswers()
    {
        QFETCH(int, key);
        QFETCH(bool, result);
        auto row = newRow();
        row->setupWaitView();
        row->show();
        // Keyboard input needs an exposed, active window so that focus can land inside the row.
        QVERIFY(QTest::qWaitForWindowExposed(row.get()));
        row->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), row.get());
        // A null apply-to-all pointer is passed, so the prompt runs with no ignore flag to set.
        auto answer = onWorker([&] { return row->displayError("Broken entry", nullptr); });
        QTRY_COMPARE(row->displayedState(), QStringLiteral("ErrorView"));
        QTRY_VERIFY(row->stateView("ErrorView")->isVisible());
        QWidget *focused = QApplication::focusWidget();
        // The error view puts focus on one of its own widgets, which receives the key.
        QVERIFY(focused && row->isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key(key));
        QTRY_VERIFY(ready(answer));
        QCOMPARE(answer.get(), result);
    }

    void teardownWakesAWaitingThread()
    {
        auto row = newRow();
        auto answer = onWorker([&] { return row->displayError("x", nullptr); });
        QTRY_COMPARE(row->displayedState(), QStringLiteral("ErrorView"));
        // Unblocks the worker without a user answer; the error prompt then returns false.
        row->cancelPendingResponse();
        QTRY_VERIFY(ready(answer));
        QCOMPARE(answer.get(), false);
    }
};

QTEST_MAIN(TaskViewsTest)
#include "tst_TaskViews.moc"
