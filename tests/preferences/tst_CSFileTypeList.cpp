/*
 * Drives CSFileTypeListSource, the model behind the file-type preference list, and the
 * CSFileTypeList view against an XdgSandbox whose mimeapps.list already holds unrelated
 * associations. Claiming a type makes kUs its default and records the previous handler under the
 * settings key "oldHandler.<type>". Surrendering gives the type to that stored handler or to
 * another installed one. Every rewrite must leave the foreign lines in place. Fixture builds a
 * fresh sandbox and Settings file for each test, and source() makes a new model over them on each
 * call.
 */
#include "platform/Settings.h"
#include "preferences/CSFileTypeList.h"
#include "preferences/CSFileTypeListSource.h"
#include "support/XdgSandbox.h"

#include <QMimeDatabase>
#include <QRegularExpression>
#include <QtTest>

#include "VexnaConfig.h"
#include <memory>

namespace
{

// The desktop id of the application under test; claimed types must resolve to it.
const QString kUs = QStringLiteral("org.vexna.Vexna.desktop");
const QString kZip = QStringLiteral("application/zip");
const QString k7z = QStringLiteral("application/x-7z-compressed");
const QString kJar = QStringLiteral("application/x-java-archive");
const QString kIso = QStringLiteral("application/x-cd-image");
const QString kTar = QStringLiteral("application/x-tar");

// The user's associations for other applications that every rewrite must keep.
const QByteArray kForeignLines = "# my own associations\n"
                                 "[Added Associations]\n"
                                 "text/plain=vim.desktop;\n"
                                 "\n"
                                 "[Default Applications]\n"
                                 "text/plain=vim.desktop;\n"
                                 "image/png=eog.desktop;\n";

// One sandbox per test: four installed applications, a user list holding kForeignLines, and a
// Settings file inside the sandbox.
struct Fixture {
    Fixture()
    {
        // We declare every type; ark and roller each some; nobody else tar.
        xdg.installApplication(kUs, {kZip, k7z, kJar, kIso, kTar});
        // These competing entries give zip, 7z and jar one set of other handlers and the ISO type
        // another; tar has none, so tar has no fallback.
        xdg.installApplication(QStringLiteral("ark.desktop"), {kZip, k7z, kJar});
        xdg.installApplication(QStringLiteral("roller.desktop"), {kZip, kIso});
        xdg.installApplication(QStringLiteral("vim.desktop"), {QStringLiteral("text/plain")});
        xdg.write(QStringLiteral("config/mimeapps.list"), kForeignLines);
        // The settings file lives in the sandbox, so a second Settings on the same file can check
        // what was written to disk.
        settings = std::make_unique<Settings>(xdg.path(QStringLiteral("vexna.conf")));
    }
    std::unique_ptr<CSFileTypeListSource> source()
    {
        // The DefaultHandlers is built from sandbox paths only, so the model never reads or writes
        // the real user configuration.
        return std::make_unique<CSFileTypeListSource>(
            *settings, DefaultHandlers(xdg.paths()),
            QStringLiteral(VEXNA_FIXTURES "/document-types.json"), kUs);
    }
    QString handler(const QString &type) const
    {
        // A fresh DefaultHandlers on each call reads the list as it is on disk now.
        return DefaultHandlers(xdg.paths()).defaultHandler(type);
    }
    void setUserDefault(const QString &type, const QString &ids)
    {
        // [Default Applications] is the last group in kForeignLines, so the appended key lands
        // inside it. For example, type zip with ids "x.desktop;" appends
        // "application/zip=x.desktop;".
        QByteArray text = kForeignLines;
        text += type.toUtf8() + '=' + ids.toUtf8() + '\n';
        xdg.write(QStringLiteral("config/mimeapps.list"), text);
    }
    void verifyForeignLinesKept() const
    {
        const QList<QByteArray> now = xdg.read(QStringLiteral("config/mimeapps.list")).split('\n');
        // Each original line, the blank one included, must still appear. contains() ignores order,
        // so the group order is checked separately below.
        for (const QByteArray &line : kForeignLines.split('\n'))
            QVERIFY2(now.contains(line), line.constData());
        QVERIFY(now.indexOf("[Added Associations]") < now.indexOf("[Default Applications]"));
    }

    XdgSandbox xdg;
    std::unique_ptr<Settings> settings;
};

// Returns -1 when the type is not listed, which gives an invalid index further on.
int rowOf(const CSFileTypeListSource &s, const QString &type)
{
    for (int i = 0; i < s.filetypes().size(); ++i)
        if (s.filetypes().at(i).type == type)
            return i;
    return -1;
}

bool enabled(const CSFileTypeListSource &s, const QString &type)
{
    // Column 0 carries the enabled check state. An invalid index yields an empty QVariant, whose
    // toInt() is 0, which is Qt::Unchecked, so a missing type reads as not enabled.
    return s.data(s.index(rowOf(s, type), 0), Qt::CheckStateRole).toInt() == Qt::Checked;
}

} // namespace

class TestCSFileTypeList : public QObject
{
    Q_OBJECT
private slots:
    void readsDeclaredTypes();
    void claimRemembersThePreviousHandler_data();
    void claimRemembersThePreviousHandler();
    void surrenderGivesTheTypeBack_data();
    void surrenderGivesTheTypeBack();
    void selectAllAndDeselectAll();
    void checkBoxesEditThroughTheModel();
    void changesMadeElsewhereShowOnRedisplay();
    void shippedDocumentTypes();
    void sandboxNotice_data();
    void sandboxNotice();
};

void TestCSFileTypeList::readsDeclaredTypes()
{
    const QList<FileTypeEntry> entries =
        CSFileTypeListSource::readFileTypes(QStringLiteral(VEXNA_FIXTURES "/document-types.json"));
    // No content types: not listed. Zip first with a second type: listed under
    // the second. Hidden: not listed.
    const QList<FileTypeEntry> expected{
        {kZip, QStringLiteral("ZIP archive"), QStringLiteral("zip"), false},
        {k7z, QStringLiteral("7-Zip archive"), QStringLiteral("7z"), false},
        {kJar, QStringLiteral("Java archive"), QStringLiteral("jar"), true},
        {kIso, QStringLiteral("ISO disk image"), QStringLiteral("iso"), true},
        {kTar, QStringLiteral("Tar archive"), QStringLiteral("tar"), false},
    };
    QCOMPARE(entries, expected);
    // A missing JSON file gives an empty list rather than an error.
    QCOMPARE(CSFileTypeListSource::readFileTypes(QStringLiteral("/nonexistent.json")),
             QList<FileTypeEntry>());

    Fixture f;
    auto s = f.source();
    // One row for each listed entry, in the order read from the JSON.
    QCOMPARE(s->rowCount(), 5);
    // objectValue reads a field by name and row; row 2 is the jar entry.
    QCOMPARE(s->objectValue(QStringLiteral("type"), 2).toString(), kJar);
    QCOMPARE(s->objectValue(QStringLiteral("extensions"), 2).toString(), QStringLiteral("jar"));
    QCOMPARE(s->objectValue(QStringLiteral("alternate"), 3).toBool(), true);
    // Column 1 shows the description.
    QCOMPARE(s->data(s->index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("7-Zip archive"));
}

void TestCSFileTypeList::claimRemembersThePreviousHandler_data()
{
    QTest::addColumn<QString>("userDefault"); // the type's entry in the user's file
    // The oldHandler value set before claiming; empty means the key is not set.
    QTest::addColumn<QString>("storedBefore");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("another application") << "ark.desktop;"
                                         << ""
                                         << "ark.desktop";
    QTest::newRow("replaces an older value") << "roller.desktop;"
                                             << "ark.desktop"
                                             << "roller.desktop";
    // A placeholder id is not a real handler and is never remembered.
    QTest::newRow("the placeholder") << "__dummy__;"
                                     << ""
                                     << "";
    // When kUs is already first, the stored value is kept and not replaced by the fallback after
    // it.
    QTest::newRow("ourselves") << kUs + ";ark.desktop;"
                               << "roller.desktop"
                               << "roller.desktop";
    QTest::newRow("no handler") << ""
                                << ""
                                << "";
    // An id without an installed .desktop file is not recorded as the previous handler.
    QTest::newRow("uninstalled handler") << "gone.desktop;"
                                         << ""
                                         << "";
}

void TestCSFileTypeList::claimRemembersThePreviousHandler()
{
    QFETCH(QString, userDefault);
    QFETCH(QString, storedBefore);
    QFETCH(QString, storedAfter);
    Fixture f;
    // Leaving the row empty means the user list has no zip key at all.
    if (!userDefault.isEmpty())
        f.setUserDefault(kZip, userDefault);
    if (!storedBefore.isEmpty())
        f.settings->setValue(QStringLiteral("oldHandler.") + kZip, storedBefore);
    // Built after seeding, so the model starts from the seeded files.
    auto s = f.source();

    s->claimType(kZip);
    QCOMPARE(f.settings->stringForKey(QStringLiteral("oldHandler.") + kZip), storedAfter);
    QCOMPARE(f.handler(kZip), kUs);
    QVERIFY(enabled(*s, kZip));
    f.verifyForeignLinesKept();
}

void TestCSFileTypeList::surrenderGivesTheTypeBack_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("oldHandler");
    QTest::addColumn<QString>("expectedHandler");
    // The whole list expected under the type in the user's [Default Applications] afterwards;
    // empty means the key is gone.
    QTest::addColumn<QStringList>("expectedUserEntry");
    // ark comes first among the other handlers of zip.
    QTest::newRow("back to the stored handler")
        << kZip << "roller.desktop"
        << "roller.desktop" << QStringList{"roller.desktop"};
    // The stored id matches kUs apart from case, so it counts as ourselves and surrender falls
    // back to the first other handler.
    QTest::newRow("stored is ourselves") << kZip << "ORG.vexna.VEXNA.desktop"
                                         << "ark.desktop" << QStringList{"ark.desktop"};
    QTest::newRow("nothing stored") << kZip << ""
                                    << "ark.desktop" << QStringList{"ark.desktop"};
    // Only one other installed entry declares the ISO type, so it is chosen when nothing is
    // stored.
    QTest::newRow("only the file query knows one")
        << kIso << ""
        << "roller.desktop" << QStringList{"roller.desktop"};
    // Nobody else declares tar: our entry is taken out, no placeholder written.
    QTest::newRow("no other application") << kTar << ""
                                          << "" << QStringList();
}

void TestCSFileTypeList::surrenderGivesTheTypeBack()
{
    QFETCH(QString, type);
    QFETCH(QString, oldHandler);
    QFETCH(QString, expectedHandler);
    QFETCH(QStringList, expectedUserEntry);
    Fixture f;
    auto s = f.source();
    // Claiming comes first because the claim records its own previous handler. The stored value
    // set next then decides what surrender sees.
    s->claimType(type);
    QVERIFY(enabled(*s, type));
    if (!oldHandler.isEmpty())
        f.settings->setValue(QStringLiteral("oldHandler.") + type, oldHandler);

    s->surrenderType(type);
    QCOMPARE(f.handler(type), expectedHandler);
    // Checks the raw user entry as well as the resolved handler, so a stale fallback left in the
    // list would show.
    QCOMPARE(DefaultHandlers(f.xdg.paths()).userDefaultEntries(type), expectedUserEntry);
    QVERIFY(!enabled(*s, type));
    // The stored handler stays for the next time.
    QCOMPARE(f.settings->stringForKey(QStringLiteral("oldHandler.") + type), oldHandler);
    // Surrender never writes a placeholder, even for tar, which has no other handler.
    QVERIFY(!f.xdg.read(QStringLiteral("config/mimeapps.list")).contains("__dummy__"));
    f.verifyForeignLinesKept();
}

void TestCSFileTypeList::selectAllAndDeselectAll()
{
    Fixture f;
    // Before: the alternate jar type is ours, zip is ark's.
    f.setUserDefault(kJar, kUs + QLatin1Char(';'));
    // release() stops the temporary unique_ptr from deleting the model, so the raw pointer can
    // still be used for checks once the list is built on it.
    auto *source = f.source().release();
    CSFileTypeList list(source);
    // The zip default is written after the model exists, so select-all has to read the file as it
    // is at that moment to record the previous handler.
    f.xdg.write(QStringLiteral("config/mimeapps.list"),
                f.xdg.read(QStringLiteral("config/mimeapps.list")) +
                    "application/zip=ark.desktop;\n");

    // The standard select-all key claims every type but the alternate ones.
    list.show();
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(enabled(*source, kZip), true);
    QCOMPARE(enabled(*source, k7z), true);
    QCOMPARE(enabled(*source, kTar), true);
    // Alternate types end unclaimed. Jar was ours beforehand, and afterwards it belongs to another
    // handler, so select-all also gives up alternate types that were claimed.
    QCOMPARE(enabled(*source, kJar), false);
    QCOMPARE(enabled(*source, kIso), false);
    QCOMPARE(f.handler(kJar), QStringLiteral("ark.desktop"));
    QCOMPARE(f.settings->stringForKey(QStringLiteral("oldHandler.") + kZip),
             QStringLiteral("ark.desktop"));
    f.verifyForeignLinesKept();

    // Every type is given up: zip goes back to its stored handler, and tar, with no other handler,
    // is left with none.
    list.deselectAll();
    for (const FileTypeEntry &e : source->filetypes())
        QVERIFY2(!enabled(*source, e.type), qPrintable(e.type));
    QCOMPARE(f.handler(kZip), QStringLiteral("ark.desktop"));
    QCOMPARE(f.handler(kTar), QString());
    f.verifyForeignLinesKept();
    // kUs is gone from the file entirely, not just from first place.
    QVERIFY(!f.xdg.read(QStringLiteral("config/mimeapps.list")).contains(kUs.toUtf8()));
}

void TestCSFileTypeList::checkBoxesEditThroughTheModel()
{
    Fixture f;
    auto s = f.source();
    // Column 3 is the browse column, which the header names "browse" under Qt::UserRole.
    const QModelIndex browse = s->index(rowOf(*s, k7z), 3);
    QCOMPARE(s->headerData(3, Qt::Horizontal, Qt::UserRole).toString(), QStringLiteral("browse"));
    // Browsing is checked when no setting exists; the setting records that browsing is disabled.
    QCOMPARE(s->data(browse, Qt::CheckStateRole).toInt(), int(Qt::Checked)); // nothing stored
    QVERIFY(s->setData(browse, Qt::Unchecked, Qt::CheckStateRole));
    // A second Settings on the same file shows that setData wrote through to disk.
    Settings reread(f.settings->fileName());
    QCOMPARE(reread.boolForKey(QStringLiteral("disableBrowsing.") + k7z), true);
    QCOMPARE(s->data(browse, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(s->setData(browse, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(f.settings->boolForKey(QStringLiteral("disableBrowsing.") + k7z), false);

    const QModelIndex enabledCell = s->index(rowOf(*s, k7z), 0);
    // Checking column 0 claims 7z, and unchecking it hands 7z to the first other handler, because
    // nothing is stored for it.
    QVERIFY(s->setData(enabledCell, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(f.handler(k7z), kUs);
    QVERIFY(s->setData(enabledCell, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(f.handler(k7z), QStringLiteral("ark.desktop"));
    // Text columns are not editable.
    QVERIFY(!s->setData(s->index(0, 1), QStringLiteral("x"), Qt::EditRole));
    // Text columns expose no checkbox either.
    QVERIFY(!(s->flags(s->index(0, 1)) & Qt::ItemIsUserCheckable));
}

void TestCSFileTypeList::changesMadeElsewhereShowOnRedisplay()
{
    Fixture f;
    auto s = f.source();
    QVERIFY(!enabled(*s, kZip));
    QSignalSpy changed(s.get(), &QAbstractItemModel::dataChanged);
    f.setUserDefault(kZip, kUs + QLatin1Char(';'));
    s->refresh();
    // refresh() must emit exactly one dataChanged for the change made outside the model.
    QCOMPARE(changed.count(), 1);
    QVERIFY(enabled(*s, kZip));
    // The file vanishing or turning into garbage is just "no default".
    QFile::remove(f.xdg.userList());
    // No refresh() happens here, so the check state must come from the file as it is at query
    // time.
    QVERIFY(!enabled(*s, kZip));
    // The explicit length of 11 keeps the embedded NUL bytes that would otherwise end the literal.
    f.xdg.write(QStringLiteral("config/mimeapps.list"), QByteArray("\0\0[Default\xff", 11));
    QVERIFY(!enabled(*s, kZip));
}

void TestCSFileTypeList::shippedDocumentTypes()
{
    const QString path = CSFileTypeListSource::defaultDocumentTypesPath();
    const QList<FileTypeEntry> entries = CSFileTypeListSource::readFileTypes(path);
    // The shipped file must list at least ten types.
    QVERIFY(entries.size() >= 10);
    QMimeDatabase db;
    const QStringList declared = CSFileTypeListSource::declaredMimeTypes(path);
    for (const QString &type : declared) {
        // Known and canonical, so that lookups in mimeapps.list match.
        QVERIFY2(db.mimeTypeForName(type).isValid(), qPrintable(type));
        // The name must be canonical, not an alias, because mimeapps.list keys are compared by
        // name.
        QCOMPARE(db.mimeTypeForName(type).name(), type);
    }
    for (const FileTypeEntry &e : entries) {
        QVERIFY(!e.description.isEmpty() && !e.extensions.isEmpty());
        // Every listed entry must come from the declared set; the declared set may hold more types
        // than are listed.
        QVERIFY(declared.contains(e.type));
    }
    QVERIFY(declared.contains(kZip));

    // The build's list for the .desktop file comes from the same resource.
    QProcess cmake;
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("list.cmake")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // CMake's plain message() prints to standard error, which is why standard error is read below.
    script.write("include(\"" VEXNA_FIXTURES "/../../../resources/DocumentTypes.cmake\")\n"
                 "vexna_document_mime_types(m)\nmessage(\"${m}\")\n");
    script.close();
    cmake.start(QStringLiteral("cmake"), {QStringLiteral("-P"), script.fileName()});
    // Allows up to 30 seconds for cmake to run the script.
    QVERIFY(cmake.waitForFinished(30000));
    QCOMPARE(cmake.exitCode(), 0);
    // QStringList comparison is ordered, so the build's list must match in the same order.
    QCOMPARE(QString::fromUtf8(cmake.readAllStandardError()).trimmed().split(QLatin1Char(';')),
             declared);

    // And the application's .desktop file made by the build lists them.
    QFile desktop(QStringLiteral(VEXNA_BUILD_BIN "/../packaging/" VEXNA_BUNDLE_ID ".desktop.in"));
    if (!desktop.open(QIODevice::ReadOnly))
        QSKIP("This build makes no .desktop file.");
    // MultilineOption lets ^ and $ match at each line. SkipEmptyParts drops the empty part after
    // the trailing ';'.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(desktop.readAll()));
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts), declared);
}

void TestCSFileTypeList::sandboxNotice_data()
{
    // switchOn is the static setting from setDisabledInSandbox; sandboxed sets the container
    // environment variable.
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("sandboxed");
    QTest::newRow("normal use") << false << false;
    QTest::newRow("switch only") << true << false;
    QTest::newRow("sandbox only") << false << true;
    QTest::newRow("both") << true << true;
}

void TestCSFileTypeList::sandboxNotice()
{
    QFETCH(bool, switchOn);
    QFETCH(bool, sandboxed);
    Fixture f;
    // A second parent lets the test move the list and check that the notice moves with it.
    QWidget first, second;
    auto *list = new CSFileTypeList(f.source().release(), &first);
    list->setGeometry(10, 20, 300, 200);
    first.show(); // geometry changes of hidden widgets arrive only when shown
    if (sandboxed)
        qputenv("APP_SANDBOX_CONTAINER_ID", "org.vexna.Vexna");
    CSFileTypeList::setDisabledInSandbox(switchOn);
    list->disableOnAppStore();
    // Both are reset at once, because the switch is static and the variable belongs to the
    // process, and later rows must start clean.
    qunsetenv("APP_SANDBOX_CONTAINER_ID");
    CSFileTypeList::setDisabledInSandbox(false);

    // A notice appears only when the switch is on and a sandbox is detected.
    if (!(switchOn && sandboxed)) {
        QVERIFY(!list->blockerview());
        return;
    }
    QLabel *notice = list->blockerview();
    QVERIFY(notice);
    // The notice sits beside the list, under the list's parent, over the same rectangle.
    QCOMPARE(notice->parentWidget(), &first);
    QCOMPARE(notice->geometry(), list->geometry());
    QVERIFY(notice->text().contains(QStringLiteral("default application for a file type")));
    list->resize(250, 150);
    QCOMPARE(notice->geometry(), list->geometry());
    // The notice follows the list to its new place.
    list->setParent(&second);
    QCOMPARE(notice->parentWidget(), &second);
}

// Creates a QApplication, because the widget tests show windows and send key events.
QTEST_MAIN(TestCSFileTypeList)
#include "tst_CSFileTypeList.moc"
