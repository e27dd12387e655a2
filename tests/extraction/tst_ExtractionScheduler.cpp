/*
 * Checks the scheduler that takes archive files and prepares each job in an add queue, asking for
 * a destination folder where needed. It then runs the prepared jobs from an extract queue, while
 * an ArchiveTaskView row per job sits in a task list window and a dock tile shows how many are
 * running. newScheduler replaces its services with test doubles: settings files in a fresh
 * temporary directory, a recording workspace, a folder panel that only stores each request and its
 * completion callback for the test to answer later, a files panel that always returns
 * archives/one.zip, a modifier-key getter, and a task view factory that logs booked passwords.
 * Archives are built with the 7-Zip program, and tests poll until idle() reports both queues and
 * the controller list empty.
 */
#include "extraction/ArchiveTaskView.h"
#include "extraction/DockTileView.h"
#include "extraction/ExtractionScheduler.h"
#include "extraction/TaskListView.h"
#include "platform/Settings.h"
#include "support/JobFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Calling done(1, folder) answers the stored panel as if a folder was chosen, and done(0, empty)
// as if it was cancelled. These are the only results the tests pass.
struct PanelCall {
    FolderPanelRequest request;
    std::function<void(int, const QString &)> done;
};

} // namespace

class ExtractionSchedulerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Settings> m_shared;
    RecordingWorkspace m_workspace;
    QList<PanelCall> m_panels;
    // Returned whenever the scheduler asks for the pressed keys, so a test can act as if Shift
    // were held.
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    // Passwords that the task views hand back through their booking callback, in the order they
    // arrive.
    QStringList m_booked;
    std::unique_ptr<DockTileView> m_dock;
    // The dock count logged at each runningExtractionsChanged signal, so a test can check the
    // whole rise and fall, such as {1, 0} for one job.
    QList<int> m_counts;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    std::unique_ptr<ExtractionScheduler> newScheduler()
    {
        ExtractionSchedulerServices services;
        services.settings = m_settings.get();
        services.jobs.sharedSettings = m_shared.get();
        services.jobs.workspace = &m_workspace;
        services.jobs.sevenZipProgram = ArchiveMaker::sevenZip();
        // Opens nothing: the request is queued in m_panels, and the scheduler waits until the test
        // calls its done callback.
        services.folderPanel = [this](QWidget *, const FolderPanelRequest &request,
                                      std::function<void(int, const QString &)> done) {
            m_panels.append({request, std::move(done)});
        };
        services.filesPanel = [this](const QString &, const QString &) {
            return QStringList{path("archives/one.zip")};
        };
        services.modifiers = [this] { return m_modifiers; };
        services.useDefaultURLCache = false;
        // Each row is created without a parent and appends any password it books to m_booked.
        services.makeTaskView = [this] {
            return new ArchiveTaskView(nullptr, {}, [this](const QString &p) { m_booked << p; });
        };
        auto scheduler = std::make_unique<ExtractionScheduler>(services);
        // Each call makes a new dock tile and drops the previous one, so counts never carry over
        // between schedulers.
        m_dock = std::make_unique<DockTileView>();
        m_dock->setUpdatesWindowIcon(false);
        scheduler->setDockTile(m_dock.get());
        connect(scheduler.get(), &ExtractionScheduler::runningExtractionsChanged, this,
                [this] { m_counts << m_dock->count(); });
        return scheduler;
    }

    QString makeArchive(const QString &name, const QList<QPair<QString, QByteArray>> &files,
                        const QStringList &switches = {})
    {
        return ArchiveMaker::makeFrom(m_dir->path(), name, files, switches);
    }

    // True when no job is being prepared, none is waiting to run and no controller remains.
    static bool idle(ExtractionScheduler &s)
    {
        return s.addQueue().isEmpty() && s.extractQueue().isEmpty() &&
               s.archiveControllers().isEmpty();
    }

    // Gives null while the list has fewer rows, so QTRY conditions can test a row before it
    // exists.
    static ArchiveTaskView *row(ExtractionScheduler &s, int index)
    {
        const auto &rows = s.taskList()->taskViews();
        return index < rows.size() ? qobject_cast<ArchiveTaskView *>(rows[index]) : nullptr;
    }

private slots:
    // Every test gets a fresh directory, fresh settings with the three registered defaults, a
    // desktop folder inside the directory and empty logs, so no state survives from an earlier
    // test.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settings = std::make_unique<Settings>(path("vexna.conf"));
        m_settings->registerDefaults({{"createFolder", "1"},
                                      {"extractionDestination", "1"},
                                      {"autoDetectionThreshold", "80"}});
        m_shared = std::make_unique<Settings>(path("shared.conf"));
        // Resets the workspace to discard anything an earlier test recorded, before pointing its
        // desktop inside this directory.
        m_workspace = RecordingWorkspace();
        m_workspace.desktop = path("Desktop");
        QDir().mkpath(m_workspace.desktop);
        m_panels.clear();
        m_modifiers = Qt::NoModifier;
        m_booked.clear();
        m_counts.clear();
    }

    // The same archive listed twice is extracted once. The log shows a single rise to 1, and no
    // second folder with a " 2" suffix appears.
    void sameArchiveTwiceInOneBatch()
    {
        const QString archive = makeArchive("one.zip", {{"a.txt", "A"}, {"b.txt", "B"}});
        auto s = newScheduler();
        s->addArchiveControllersForFiles({archive, archive}, 1);
        // Work starts from the event loop, so the window is still hidden when the call returns.
        QVERIFY(s->window()->isHidden()); // nothing runs inside the call
        QTRY_VERIFY(s->window()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(idle(*s), 20000);
        QCOMPARE(s->taskList()->taskViews().size(), 0);
        QVERIFY(QFileInfo::exists(path("archives/one/a.txt")));
        QVERIFY(!QFileInfo::exists(path("archives/one 2")));
        QCOMPARE(m_counts, (QList<int>{1, 0}));
        QVERIFY(s->window()->isHidden());
        QVERIFY(!s->hasRunningExtractions());
    }

    void secondVolumeOfAQueuedSplitArchive()
    {
        // 300 KiB stored without compression (-mx0) in 200k volumes gives two files, .001 and
        // .002. The byte pattern only has to fill the data.
        QByteArray data(300 * 1024, Qt::Uninitialized);
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 13 + (i >> 9));
        const QString archive = makeArchive("split.7z", {{"d.bin", data}}, {"-v200k", "-mx0"});
        auto s = newScheduler();
        // Passing both volumes must still give one extraction, because the second volume belongs
        // to the first.
        s->addArchiveControllersForFiles({archive + ".001", archive + ".002"}, 1);
        QTRY_VERIFY_WITH_TIMEOUT(idle(*s), 20000);
        QCOMPARE(m_counts, (QList<int>{1, 0}));
        QVERIFY(QFileInfo::exists(path("archives/d.bin")));
        QVERIFY(!QFileInfo::exists(path("archives/d 2.bin")));
    }

    void typeThreeAsksEachArchiveItsFolder()
    {
        const QString a = makeArchive("a.zip", {{"a.txt", "A"}});
        const QString b = makeArchive("b.zip", {{"b.txt", "B"}});
        const QString c = makeArchive("c.zip", {{"c.txt", "C"}});
        auto s = newScheduler();
        s->addArchiveControllersForFiles({a, b, c}, 3);
        // With type 3 each archive gets its own panel, shown only after the previous one is
        // answered. The loop therefore waits for panel i + 1 to appear before answering it with
        // dest i.
        for (int i = 0; i < 3; ++i) {
            QTRY_COMPARE(m_panels.size(), i + 1);
            QCOMPARE(m_panels[i].request.prompt, QStringLiteral("Extract"));
            const QString folder = path(QStringLiteral("dest%1").arg(i));
            QDir().mkpath(folder);
            m_panels[i].done(1, folder);
        }
        QTRY_VERIFY_WITH_TIMEOUT(idle(*s), 20000);
        QVERIFY(QFileInfo::exists(path("dest0/a.txt")));
        QVERIFY(QFileInfo::exists(path("dest1/b.txt")));
        QVERIFY(QFileInfo::exists(path("dest2/c.txt")));
        // The last folder chosen is saved as lastDestination.
        QCOMPARE(m_settings->stringForKey("lastDestination"), path("dest2"));
        QVERIFY(!s->selectedDestination().has_value()); // cleared when the add queue idled
    }

    void shiftMeansTypeThreeAndCancelledPanelDropsTheJob()
    {
        const QString a = makeArchive("a.zip", {{"a.txt", "A"}});
        auto s = newScheduler();
        // Holding Shift makes unCompression ask for a folder, as type 3 does. Answering 0 drops
        // the job and its row, extracts nothing and hides the window.
        m_modifiers = Qt::ShiftModifier;
        s->unCompression(a);
        QTRY_COMPARE(m_panels.size(), 1);
        QCOMPARE(s->taskList()->taskViews().size(), 1);
        m_panels[0].done(0, QString());
        QTRY_VERIFY(idle(*s));
        QCOMPARE(s->taskList()->taskViews().size(), 0);
        QVERIFY(!QFileInfo::exists(path("archives/a.txt")));
        QVERIFY(s->window()->isHidden());
    }

    void cancelWhileWaiting()
    {
        // locked.zip needs the password "secret", so its job stops at the password view while
        // other.zip waits behind it.
        const QString locked =
            makeArchive("locked.zip", {{"a.txt", "A"}, {"b.txt", "B"}}, {"-psecret"});
        const QString other = makeArchive("other.zip", {{"o.txt", "O"}});
        auto s = newScheduler();
        s->addArchiveControllersForFiles({locked, other}, 1);
        // The first job asks for its password; the second waits behind it.
        QTRY_VERIFY_WITH_TIMEOUT(row(*s, 0) && row(*s, 0)->displayedState() == "PasswordView",
                                 20000);
        QTRY_COMPARE(s->archiveControllers().size(), 2);
        ArchiveTaskView *waiting = row(*s, 1);
        QTRY_VERIFY(waiting && waiting->stateView("WaitView"));
        // Waiting for the add queue to empty ensures both jobs are prepared before the waiting one
        // is cancelled.
        QTRY_VERIFY(s->addQueue().isEmpty());
        waiting->stateView("WaitView")->findChild<QPushButton *>("cancelButton")->click();
        // The row leaves at once; the count drops only when its turn comes.
        QCOMPARE(s->taskList()->taskViews().size(), 1);
        QCOMPARE(s->archiveControllers().size(), 2);
        QCOMPARE(m_dock->count(), 2);

        ArchiveTaskView *asking = row(*s, 0);
        asking->passwordField()->setText("secret");
        // Checking the apply-to-all box and continuing books the password once, which m_booked
        // records.
        asking->passwordApplyAllCheck()->setChecked(true);
        asking->stateView("PasswordView")->findChild<QPushButton *>("continueButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(idle(*s), 20000);
        // The log goes to 1 and then 2 as the jobs arrive, then down through 1 to 0. The cancelled
        // archive extracts nothing.
        QCOMPARE(m_counts, (QList<int>{1, 2, 1, 0}));
        QVERIFY(QFileInfo::exists(path("archives/locked/a.txt")));
        QVERIFY(!QFileInfo::exists(path("archives/o.txt")));
        QCOMPARE(m_booked, QStringList{"secret"});
        // Forgotten once the extraction queue ran empty.
        QVERIFY(!ArchiveController::hasGlobalPassword());
    }

    void windowHidesOnlyWhenBothQueuesAreIdle()
    {
        const QString a = makeArchive("a.zip", {{"a.txt", "A"}});
        const QString b = makeArchive("b.zip", {{"b.txt", "B"}});
        auto s = newScheduler();
        // Job a uses type 1 and job b uses type 3, so b's preparation sits on its panel while a
        // runs and ends. The window must stay shown until the panel is answered and both queues
        // are idle.
        s->addArchiveControllersForFiles({a}, 1);
        s->addArchiveControllersForFiles({b}, 3);
        // a extracts and ends while b's set-up still waits for its panel.
        QTRY_COMPARE(m_panels.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(path("archives/a.txt")) && s->extractQueue().isEmpty(), 20000);
        QVERIFY(s->window()->isVisible());
        QVERIFY(!s->addQueue().isEmpty());
        m_panels[0].done(1, path("archives"));
        QTRY_VERIFY_WITH_TIMEOUT(idle(*s), 20000);
        QVERIFY(s->window()->isHidden());
    }

    void notWritableDestinationOffersTheDesktop()
    {
        const QString a = makeArchive("a.zip", {{"a.txt", "A"}});
        // The configured destination does not exist, so the row shows its not-writable view. The
        // desktop button sends the extraction to the workspace desktop, and the missing folder is
        // never created.
        m_settings->setValue("extractionDestinationPath", path("missing/folder"));
        auto s = newScheduler();
        s->addArchiveControllersForFiles({a}, 2);
        QTRY_VERIFY(row(*s, 0) && row(*s, 0)->displayedState() == "NotWritableView");
        row(*s, 0)
            ->stateView("NotWritableView")
            ->findChild<QPushButton *>("desktopButton")
            ->click();
        QTRY_VERIFY_WITH_TIMEOUT(idle(*s), 20000);
        QVERIFY(QFileInfo::exists(path("Desktop/a.txt")));
        QVERIFY(!QFileInfo::exists(path("missing")));
    }

    void windowFollowsTheList()
    {
        auto s = newScheduler();
        s->taskList()->resize(500, 0);
        auto *first = new TaskView;
        first->resize(10, 40);
        s->taskList()->addTaskView(first);
        // The window height and maximum height follow the list: 40 for one 40-pixel row, and 40 +
        // 60 + 1 = 101 for two, since one pixel sits between the rows. The height goes back to 60
        // after the first row is removed.
        QCOMPARE(s->window()->height(), 40);
        QCOMPARE(s->window()->maximumHeight(), 40);
        QCOMPARE(s->window()->minimumWidth(), 316);
        auto *second = new TaskView;
        second->resize(10, 60);
        s->taskList()->addTaskView(second);
        QCOMPARE(s->window()->height(), 101);
        s->taskList()->removeTaskView(first);
        QCOMPARE(s->window()->height(), 60);
        const QSize before = s->window()->size();
        s->taskList()->removeTaskView(second);
        QCOMPARE(s->window()->size(), before); // a height of 0 changes nothing
        // The test deletes the rows itself after removing them from the list.
        delete first;
        delete second;
    }

    void windowMakesRoomForAMenuBar()
    {
        auto s = newScheduler();
        auto *bar = new QMenuBar(s->window());
        bar->addMenu(QStringLiteral("File"));
        s->window()->layout()->setMenuBar(bar);
        s->taskList()->resize(500, 0);
        auto *first = new TaskView;
        first->resize(10, 40);
        s->taskList()->addTaskView(first);
        const int barHeight = bar->sizeHint().height();
        QVERIFY(barHeight > 0);
        // With a menu bar in the window's layout, the window grows by the bar's hinted height.
        // Once the window is shown, the list still gets its full 40 pixels and starts right below
        // the bar.
        QCOMPARE(s->window()->height(), 40 + barHeight);
        s->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(s->window()));
        // The list keeps its whole height below the bar.
        QCOMPARE(s->taskList()->height(), 40);
        QCOMPARE(s->taskList()->geometry().top(), barHeight);
        s->window()->hide();
        s->taskList()->removeTaskView(first);
        delete first;
    }

    void preferencesDestinationPopUp_data()
    {
        QTest::addColumn<int>("panelResult");
        QTest::newRow("chosen") << 1;
        QTest::newRow("cancelled") << 0;
    }
    void preferencesDestinationPopUp()
    {
        // Both rows pick "Select..." (tag 1000). Whether the panel chooses or cancels, the popup
        // returns to index 1 and extractionDestination becomes 2, but only a chosen folder
        // replaces the path and the item text, which shows the folder's name.
        QFETCH(int, panelResult);
        auto s = newScheduler();
        m_settings->setValue("extractionDestinationPath", path("Old"));
        m_settings->setValue("extractionDestination", 1);
        // The popup holds "Same folder" (tag 1), "Old" (tag 2), a separator at index 2 and
        // "Select..." at index 3.
        QComboBox popup;
        popup.addItem("Same folder", 1);
        popup.addItem("Old", 2);
        popup.insertSeparator(2);
        popup.addItem("Select...", 1000);
        QCheckBox single;
        QWidget prefs;
        s->setPreferencesControls(&prefs, &popup, 1, &single);

        popup.setCurrentIndex(0);
        s->changeDestination(); // other tags do nothing here
        QVERIFY(m_panels.isEmpty());
        popup.setCurrentIndex(3);
        s->changeDestination();
        QCOMPARE(m_panels.size(), 1);
        // The panel is prompted with "Select" and opens at the configured path.
        QCOMPARE(m_panels[0].request.prompt, QStringLiteral("Select"));
        QCOMPARE(m_panels[0].request.startPath, path("Old"));
        QDir().mkpath(path("New place"));
        m_panels[0].done(panelResult, panelResult ? path("New place") : QString());
        QCOMPARE(popup.currentIndex(), 1);
        QCOMPARE(m_settings->integerForKey("extractionDestination"), 2);
        QCOMPARE(m_settings->stringForKey("extractionDestinationPath"),
                 panelResult ? path("New place") : path("Old"));
        QCOMPARE(popup.itemText(1), panelResult ? QString("New place") : QString("Old"));

        // createFolder 2 disables the checkbox passed as single, and 1 enables it again.
        m_settings->setValue("createFolder", 2);
        s->changeCreateFolder();
        QVERIFY(!single.isEnabled());
        m_settings->setValue("createFolder", 1);
        s->changeCreateFolder();
        QVERIFY(single.isEnabled());
    }

    void teardownWhileAsking()
    {
        const QString locked = makeArchive("locked.zip", {{"a.txt", "A"}}, {"-psecret"});
        const QString other = makeArchive("other.zip", {{"o.txt", "O"}});
        auto s = newScheduler();
        s->addArchiveControllersForFiles({locked, other}, 1);
        QTRY_VERIFY_WITH_TIMEOUT(row(*s, 0) && row(*s, 0)->displayedState() == "PasswordView",
                                 20000);
        // Destroying the scheduler while the password view is open must leave neither the
        // extracted folder nor any hidden temporary entry with that name prefix in archives.
        s.reset(); // the application quits with a question open
        QVERIFY(!QFileInfo::exists(path("archives/locked")));
        for (const QString &name :
             QDir(path("archives")).entryList(QDir::Hidden | QDir::AllEntries))
            QVERIFY2(!name.startsWith(".VexnaTemp"), qPrintable(name));
    }

    void servicesAndScripting()
    {
        const QString a = makeArchive("one.zip", {{"a.txt", "A"}});
        auto s = newScheduler();
        // hasRunningExtractions is a Qt property that the delegate reports it handles. Other keys
        // are not handled.
        QVERIFY(ExtractionScheduler::delegateHandlesKey("hasRunningExtractions"));
        QVERIFY(!ExtractionScheduler::delegateHandlesKey("other"));
        QCOMPARE(s->property("hasRunningExtractions").toBool(), false);
        s->unarchiveToCurrentFolder(); // the files panel answers one.zip
        // The flag turns true once the extraction starts, and the job then runs through to
        // archives/a.txt.
        QTRY_VERIFY(s->hasRunningExtractions());
        QTRY_VERIFY_WITH_TIMEOUT(idle(*s), 20000);
        QVERIFY(QFileInfo::exists(path("archives/a.txt")));

        m_settings->setValue("extractionDestinationPath", path("configured"));
        QDir().mkpath(path("configured"));
        // This entry point extracts into the configured destination path and marks the scheduler
        // as opened.
        s->unarchiveToDesktopWithPasteboard({a});
        QVERIFY(s->opened());
        QTRY_VERIFY_WITH_TIMEOUT(idle(*s), 20000);
        QVERIFY(QFileInfo::exists(path("configured/a.txt")));
    }
};

QTEST_MAIN(ExtractionSchedulerTest)
#include "tst_ExtractionScheduler.moc"
