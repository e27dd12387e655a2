/*
 * Tests DefaultHandlers, which reads and edits mimeapps.list files and scans .desktop files under
 * the Paths of an XdgSandbox. Writes may change only the key they target, must keep a symlinked
 * list a link, and must refuse a list they cannot read. Lookups go through the desktop-specific,
 * user and system lists, pass over ids that are not installed, and resolve aliases. Each test
 * builds its own sandbox, so no state passes between tests.
 */
#include "platform/DefaultHandlers.h"
#include "support/XdgSandbox.h"

#include <QtTest>

// The freedesktop.org default-applications layer against a private XDG tree.
class TestDefaultHandlers : public QObject
{
    Q_OBJECT
private slots:
    void missingListHasNoDefaultAndIsCreatedOnWrite();
    void rewritesKeepEveryOtherLine();
    void linkedListStaysALink();
    void unreadableListIsNeverReplaced();
    void precedenceAndUninstalledEntries();
    void handlersFromDesktopFiles();
    void brokenDesktopFilesCostOnlyThemselves();
    void applicationsForFileFollowInheritance();
    void rejectsNamesThatWouldBreakTheFile_data();
    void rejectsNamesThatWouldBreakTheFile();
};

void TestDefaultHandlers::missingListHasNoDefaultAndIsCreatedOnWrite()
{
    XdgSandbox xdg;
    xdg.installApplication(QStringLiteral("roller.desktop"), {QStringLiteral("application/zip")});
    DefaultHandlers h(xdg.paths());
    // No user list exists yet, so reading creates nothing and finds no default.
    QVERIFY(!QFile::exists(xdg.userList()));
    QCOMPARE(h.defaultHandler(QStringLiteral("application/zip")), QString());

    QVERIFY(
        h.setDefaultHandler(QStringLiteral("application/zip"), QStringLiteral("roller.desktop")));
    // The first write creates the file with the group header and one key, and each entry ends with
    // ';'.
    QCOMPARE(xdg.read(QStringLiteral("config/mimeapps.list")),
             QByteArray("[Default Applications]\napplication/zip=roller.desktop;\n"));
    QCOMPARE(h.defaultHandler(QStringLiteral("application/zip")), QStringLiteral("roller.desktop"));

    // Taking the only entry out removes the key and leaves the group.
    QVERIFY(h.removeDefaultHandler(QStringLiteral("application/zip"),
                                   QStringLiteral("ROLLER.desktop")));
    QCOMPARE(xdg.read(QStringLiteral("config/mimeapps.list")),
             QByteArray("[Default Applications]\n"));
    QCOMPARE(h.defaultHandler(QStringLiteral("application/zip")), QString());
}

void TestDefaultHandlers::rewritesKeepEveryOtherLine()
{
    XdgSandbox xdg;
    // A damaged line, a key with spaces around '=', and the other groups must all survive byte for
    // byte.
    const QByteArray original = "# managed by hand\n"
                                "[Added Associations]\n"
                                "application/zip=roller.desktop;ark.desktop;\n"
                                "\n"
                                "[Default Applications]\n"
                                "text/plain=vim.desktop;\n"
                                "this line is damaged\n"
                                "application/zip=ark.desktop;roller.desktop;\n"
                                "image/png = eog.desktop;\n"
                                "\n"
                                "[Removed Associations]\n"
                                "image/png=gimp.desktop;\n";
    xdg.write(QStringLiteral("config/mimeapps.list"), original);
    DefaultHandlers h(xdg.paths());

    // Set: ours first, the old ones stay as fall-backs; nothing else moves.
    QVERIFY(h.setDefaultHandler(QStringLiteral("application/zip"),
                                QStringLiteral("org.vexna.Vexna.desktop")));
    // The expected text is built by replacing one line, so any other change in the file fails the
    // comparison.
    QByteArray expected = original;
    expected.replace("application/zip=ark.desktop;roller.desktop;",
                     "application/zip=org.vexna.Vexna.desktop;ark.desktop;roller.desktop;");
    QCOMPARE(xdg.read(QStringLiteral("config/mimeapps.list")), expected);

    // A new key goes into the existing group, before its trailing blank line.
    QVERIFY(h.setDefaultHandler(QStringLiteral("application/x-tar"),
                                QStringLiteral("org.vexna.Vexna.desktop")));
    // The new key goes right after the group's last line, so the blank line before the next group
    // stays where it was.
    expected.replace("image/png = eog.desktop;\n",
                     "image/png = eog.desktop;\napplication/x-tar=org.vexna.Vexna.desktop;\n");
    QCOMPARE(xdg.read(QStringLiteral("config/mimeapps.list")), expected);

    // Handing a type to another application can drop ours from its fall-backs.
    QVERIFY(h.setDefaultHandler(QStringLiteral("application/zip"), QStringLiteral("roller.desktop"),
                                {QStringLiteral("ORG.VEXNA.VEXNA.desktop")}));
    // Removing tar's only entry deletes its key line, so the file returns to the original apart
    // from the reordered zip line.
    QVERIFY(h.removeDefaultHandler(QStringLiteral("application/x-tar"),
                                   QStringLiteral("org.vexna.Vexna.desktop")));
    expected = original;
    expected.replace("application/zip=ark.desktop;roller.desktop;",
                     "application/zip=roller.desktop;ark.desktop;");
    QCOMPARE(xdg.read(QStringLiteral("config/mimeapps.list")), expected);
}

void TestDefaultHandlers::linkedListStaysALink()
{
    XdgSandbox xdg;
    xdg.write(QStringLiteral("dotfiles/mimeapps.list"),
              "[Default Applications]\ntext/plain=vim.desktop;\n");
    QVERIFY(QFile::link(xdg.path(QStringLiteral("dotfiles/mimeapps.list")), xdg.userList()));
    DefaultHandlers h(xdg.paths());
    QVERIFY(h.setDefaultHandler(QStringLiteral("application/zip"), QStringLiteral("a.desktop")));
    // The write went through the link into its target instead of replacing the link with a regular
    // file.
    QVERIFY(QFileInfo(xdg.userList()).isSymLink());
    QCOMPARE(xdg.read(QStringLiteral("dotfiles/mimeapps.list")),
             QByteArray(
                 "[Default Applications]\ntext/plain=vim.desktop;\napplication/zip=a.desktop;\n"));
}

void TestDefaultHandlers::unreadableListIsNeverReplaced()
{
    XdgSandbox xdg;
    // Something that exists but cannot be read as a file (a folder works
    // even for the superuser, who can read any file).
    QVERIFY(QDir().mkpath(xdg.userList()));
    xdg.write(QStringLiteral("config/mimeapps.list/keep"), "x");
    DefaultHandlers h(xdg.paths());
    QCOMPARE(h.defaultHandler(QStringLiteral("application/zip")), QString());
    // The write fails and leaves the folder and its contents untouched.
    QVERIFY(!h.setDefaultHandler(QStringLiteral("application/zip"), QStringLiteral("a.desktop")));
    QVERIFY(QFileInfo(xdg.userList()).isDir());
    QCOMPARE(xdg.read(QStringLiteral("config/mimeapps.list/keep")), QByteArray("x"));
}

void TestDefaultHandlers::precedenceAndUninstalledEntries()
{
    XdgSandbox xdg;
    xdg.installApplication(QStringLiteral("ark.desktop"), {QStringLiteral("application/zip")});
    xdg.installApplication(QStringLiteral("roller.desktop"), {QStringLiteral("application/zip")});
    // The system list's zip value has no trailing ';' and must still be read.
    xdg.write(
        QStringLiteral("system/applications/mimeapps.list"),
        "[Default Applications]\napplication/zip=roller.desktop\napplication/x-tar=ark.desktop;\n");
    xdg.write(QStringLiteral("config/mimeapps.list"),
              "[Default Applications]\napplication/zip=gone.desktop;ark.desktop;\n");
    DefaultHandlers h(xdg.paths());
    // The user's file first; an id that is not installed is passed over.
    QCOMPARE(h.defaultHandler(QStringLiteral("application/zip")), QStringLiteral("ark.desktop"));
    // Types the user's file does not name come from the system's file.
    QCOMPARE(h.defaultHandler(QStringLiteral("application/x-tar")), QStringLiteral("ark.desktop"));
    // An alias is looked up under its canonical name.
    QCOMPARE(h.defaultHandler(QStringLiteral("application/x-zip-compressed")),
             QStringLiteral("ark.desktop"));

    // The desktop's own file comes before the generic one of the same folder.
    DefaultHandlers::Paths gnome = xdg.paths();
    // Naming a desktop makes the "<desktop>-mimeapps.list" file in the config folder take
    // precedence over the generic one.
    gnome.desktops = {QStringLiteral("gnome")};
    xdg.write(QStringLiteral("config/gnome-mimeapps.list"),
              "[Default Applications]\napplication/zip=roller.desktop;\n");
    QCOMPARE(DefaultHandlers(gnome).defaultHandler(QStringLiteral("application/zip")),
             QStringLiteral("roller.desktop"));
    // An object without that desktop set keeps ignoring the desktop-specific file.
    QCOMPARE(h.defaultHandler(QStringLiteral("application/zip")), QStringLiteral("ark.desktop"));

    xdg.write(QStringLiteral("config/mimeapps.list"),
              "[Default Applications]\napplication/zip=gone.desktop;\n");
    // The user list now names only an uninstalled id, so the lookup falls through to the system
    // list's value.
    QCOMPARE(h.defaultHandler(QStringLiteral("application/zip")), QStringLiteral("roller.desktop"));
}

void TestDefaultHandlers::handlersFromDesktopFiles()
{
    XdgSandbox xdg;
    xdg.installApplication(QStringLiteral("b.desktop"), {QStringLiteral("application/zip")});
    xdg.installApplication(QStringLiteral("a.desktop"),
                           {QStringLiteral("application/x-zip-compressed")});
    xdg.installApplication(QStringLiteral("c.desktop"), {QStringLiteral("application/zip")});
    xdg.installApplication(QStringLiteral("text.desktop"), {QStringLiteral("text/plain")});
    // The user's copy of c hides the system's and no longer declares zip.
    xdg.installApplication(QStringLiteral("c.desktop"), {QStringLiteral("text/plain")}, true);
    // A hidden (deleted) entry is no handler.
    xdg.installApplication(QStringLiteral("d.desktop"), {QStringLiteral("application/zip")}, false,
                           "Hidden=true\n");
    // Applications in sub-folders get ids with "-".
    xdg.installApplication(QStringLiteral("kde/e.desktop"), {QStringLiteral("application/zip")});
    xdg.write(QStringLiteral("config/mimeapps.list"),
              "[Added Associations]\napplication/zip=text.desktop;\n"
              "[Removed Associations]\napplication/zip=b.desktop;\n");
    DefaultHandlers h(xdg.paths());
    // The Added Associations entry comes first even though it does not declare zip. a is found
    // through the alias, b is taken out by Removed Associations, c's user copy no longer declares
    // zip, and d is hidden.
    QCOMPARE(h.handlersForType(QStringLiteral("application/zip")),
             QStringList({QStringLiteral("text.desktop"), QStringLiteral("a.desktop"),
                          QStringLiteral("kde-e.desktop")}));
    QVERIFY(h.isInstalled(QStringLiteral("kde-e.desktop")));
    QVERIFY(!h.isInstalled(QStringLiteral("d.desktop")));
    // A type that no installed entry declares gives an empty list.
    QCOMPARE(h.handlersForType(QStringLiteral("application/x-7z-compressed")), QStringList());

    // A file installed later is seen without making a new object.
    QTest::qWait(1100); // folder times have one-second steps on some file systems
    xdg.installApplication(QStringLiteral("f.desktop"),
                           {QStringLiteral("application/x-7z-compressed")});
    // The same object sees the new file, so the application folders are scanned again when they
    // change.
    QCOMPARE(h.handlersForType(QStringLiteral("application/x-7z-compressed")),
             QStringList{QStringLiteral("f.desktop")});
}

void TestDefaultHandlers::brokenDesktopFilesCostOnlyThemselves()
{
    XdgSandbox xdg;
    xdg.write(QStringLiteral("system/applications/broken.desktop"),
              "[Desktop Entry\n=nothing\nType=Application\nMimeType=application/zip;\n");
    xdg.write(QStringLiteral("system/applications/garbage.desktop"),
              QByteArray("\xff\xfe\x00\x01 no groups at all\n", 20));
    xdg.write(
        QStringLiteral("system/applications/odd.desktop"),
        "junk before\n[Desktop Entry]\nno equals sign here\n=\nType=Application\n"
        "Name=Odd\nMimeType=;;application/zip;;  ;\n[Desktop Action x]\nMimeType=text/plain;\n");
    xdg.write(QStringLiteral("system/applications/link.desktop"),
              "[Desktop Entry]\nType=Link\nURL=https://example.org\nMimeType=application/zip;\n");
    xdg.write(QStringLiteral("system/applications/empty.desktop"), "");
    DefaultHandlers h(xdg.paths());
    QCOMPARE(h.handlersForType(QStringLiteral("application/zip")),
             QStringList{QStringLiteral("odd.desktop")});
    QCOMPARE(h.handlersForType(QStringLiteral("text/plain")), QStringList());
    // Name is parsed from the one file that succeeded.
    QCOMPARE(h.application(QStringLiteral("odd.desktop"))->name, QStringLiteral("Odd"));
    // A file with no groups is no application at all.
    QVERIFY(!h.application(QStringLiteral("garbage.desktop")));
}

void TestDefaultHandlers::applicationsForFileFollowInheritance()
{
    XdgSandbox xdg;
    xdg.installApplication(QStringLiteral("gz.desktop"), {QStringLiteral("application/gzip")});
    xdg.installApplication(QStringLiteral("tgz.desktop"),
                           {QStringLiteral("application/x-compressed-tar")});
    xdg.installApplication(QStringLiteral("zip.desktop"), {QStringLiteral("application/zip")});
    xdg.write(QStringLiteral("files/a.tar.gz"), QByteArray());
    DefaultHandlers h(xdg.paths());
    // The empty file is typed by its name as compressed tar. The exact type's handler comes before
    // the handler of its parent gzip, and the zip handler is not listed.
    QCOMPARE(h.applicationsForFile(xdg.path(QStringLiteral("files/a.tar.gz"))),
             QStringList({QStringLiteral("tgz.desktop"), QStringLiteral("gz.desktop")}));
    QCOMPARE(DefaultHandlers::preferredExtension(QStringLiteral("application/x-7z-compressed")),
             QStringLiteral("7z"));
}

void TestDefaultHandlers::rejectsNamesThatWouldBreakTheFile_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("desktopId");
    // Each row would inject a line break, split the ';' list, lack the .desktop suffix, or produce
    // a malformed key.
    QTest::newRow("line break in id") << "application/zip"
                                      << "a.desktop\n[Default Applications]";
    QTest::newRow("list separator") << "application/zip"
                                    << "a.desktop;b.desktop";
    QTest::newRow("not a desktop id") << "application/zip"
                                      << "a";
    QTest::newRow("type with equals") << "application/zip=x"
                                      << "a.desktop";
    QTest::newRow("type without slash") << "zip"
                                        << "a.desktop";
    QTest::newRow("type with line break") << "application/zip\nx/y"
                                          << "a.desktop";
}

void TestDefaultHandlers::rejectsNamesThatWouldBreakTheFile()
{
    QFETCH(QString, mimeType);
    QFETCH(QString, desktopId);
    XdgSandbox xdg;
    xdg.write(QStringLiteral("config/mimeapps.list"),
              "[Default Applications]\ntext/plain=vim.desktop;\n");
    DefaultHandlers h(xdg.paths());
    // Every row must be refused, and the file must stay byte for byte as written.
    QVERIFY(!h.setDefaultHandler(mimeType, desktopId));
    QCOMPARE(xdg.read(QStringLiteral("config/mimeapps.list")),
             QByteArray("[Default Applications]\ntext/plain=vim.desktop;\n"));
}

// No widgets are involved, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDefaultHandlers)
#include "tst_DefaultHandlers.moc"
