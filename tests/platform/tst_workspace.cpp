/*
 * Tests two static helpers: Workspace::moveToTrash, checked against a trash folder under a
 * temporary XDG_DATA_HOME, and TypeRegistry::fileConformsToType, checked through a table of paths
 * and type identifiers. The trash test points the environment at a data home whose parent folders
 * do not exist yet, so moveToTrash has to create them. It restores the variable before any check
 * can return early. It then compares the working-directory listing to show that nothing was
 * written there. Each _data function feeds rows to its same-named test, which reads them with
 * QFETCH.
 */
#include "platform/TypeRegistry.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestWorkspace : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs the test once for each row added by the _data function whose name matches it
    // exactly.
    void moveToTrashCreatesDataHomeFirst_data();
    void moveToTrashCreatesDataHomeFirst();
    void moveToTrashOfMissingItemFails();
    void fileConformsToType_data();
    void fileConformsToType();
};

void TestWorkspace::moveToTrashCreatesDataHomeFirst_data()
{
    // Chooses between trashing a plain file and trashing a folder that holds a nested file.
    QTest::addColumn<bool>("folder");
    QTest::newRow("file") << false;
    QTest::newRow("folder with contents") << true;
}

void TestWorkspace::moveToTrashCreatesDataHomeFirst()
{
    QFETCH(bool, folder);
    // Everything under the temporary folder is deleted with it at scope exit, including the trash
    // that this test creates.
    QTemporaryDir dir;
    // A data home that does not exist yet: Qt 6.4 would drop files/ and info/
    // into the current folder instead of a Trash.
    const QString dataHome = dir.filePath(QStringLiteral("missing/share"));
    // Saved so the variable can be put back right after the move, before any check runs.
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    // Hidden entries are included so that a stray files/, info/ or dot entry in the working
    // directory would change the listing.
    const QStringList cwdBefore = QDir::current().entryList(QDir::AllEntries | QDir::Hidden);

    const QString item =
        dir.filePath(folder ? QStringLiteral("a folder") : QStringLiteral("a file.txt"));
    if (folder) {
        // mkpath creates both levels, so the folder case trashes a tree that is not empty.
        QVERIFY(QDir().mkpath(item + QStringLiteral("/inner")));
        QFile f(item + QStringLiteral("/inner/x.txt"));
        // Opening for writing creates the file empty. The QFile closes when the block ends, before
        // the move.
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        QFile f(item);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("data");
    }

    QString error;
    const bool moved = Workspace::moveToTrash(item, &error);
    // Restored before the checks, because a failing QVERIFY returns from the function and would
    // leave the variable pointing into a folder that is about to be deleted.
    qputenv("XDG_DATA_HOME", oldDataHome);

    QVERIFY2(moved, qPrintable(error));
    QVERIFY(!Workspace::itemExists(item));
    // NoDotAndDotDot keeps "." and ".." out, so the count below is exactly the trashed items.
    const QStringList trashed = QDir(dataHome + QStringLiteral("/Trash/files"))
                                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(trashed.size(), 1);
    // The name under files/ may differ from the original name, so the matching .trashinfo is
    // looked up by the name actually found there.
    QVERIFY(QFile::exists(dataHome + QStringLiteral("/Trash/info/") + trashed.first() +
                          QStringLiteral(".trashinfo")));
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::Hidden), cwdBefore);
}

void TestWorkspace::moveToTrashOfMissingItemFails()
{
    QTemporaryDir dir;
    QString error;
    // A path that does not exist must fail and must also fill in the error text.
    QVERIFY(!Workspace::moveToTrash(dir.filePath(QStringLiteral("nothing")), &error));
    QVERIFY(!error.isEmpty());
}

void TestWorkspace::fileConformsToType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("conforms");

    QTest::newRow("png image") << "/x/a.png"
                               << "public.image" << true;
    // The upper-case extension must still match, so extension lookup ignores case.
    QTest::newRow("JPG upper case") << "/x/A.JPG"
                                    << "public.image" << true;
    QTest::newRow("svg image") << "/x/a.svg"
                               << "public.image" << true;
    QTest::newRow("zip is no image") << "/x/a.zip"
                                     << "public.image" << false;
    QTest::newRow("txt text") << "/x/a.txt"
                              << "public.text" << true;
    QTest::newRow("c source is text") << "/x/a.c"
                                      << "public.text" << true;
    QTest::newRow("mp4 movie") << "/x/a.mp4"
                               << "public.movie" << true;
    // The movie and video identifiers are both accepted for a video file.
    QTest::newRow("mkv video") << "/x/a.mkv"
                               << "public.video" << true;
    QTest::newRow("zip archive") << "/x/a.zip"
                                 << "public.archive" << true;
    QTest::newRow("7z archive") << "/x/a.7z"
                                << "public.archive" << true;
    // Only the final ".gz" suffix or the whole "tar.gz" can make this an archive; either way a
    // multi-dot name must conform.
    QTest::newRow("tar.gz archive") << "/x/a.tar.gz"
                                    << "public.archive" << true;
    QTest::newRow("zip zip-archive") << "/x/a.zip"
                                     << "public.zip-archive" << true;
    QTest::newRow("7z not zip-archive") << "/x/a.7z"
                                        << "public.zip-archive" << false;
    // A name with no dot has no extension and conforms to nothing, even to text.
    QTest::newRow("no extension") << "/x/README"
                                  << "public.text" << false;
    QTest::newRow("unknown extension") << "/x/a.qqqzzz"
                                       << "public.image" << false;
    QTest::newRow("unknown identifier") << "/x/a.png"
                                        << "com.example.nothing" << false;
    // The dot is in a folder name and not in the file name, so only the last path component may
    // supply the extension.
    QTest::newRow("dot folder name") << "/x.png/a"
                                     << "public.image" << false;
}

void TestWorkspace::fileConformsToType()
{
    QFETCH(QString, path);
    QFETCH(QString, type);
    QFETCH(bool, conforms);
    QCOMPARE(TypeRegistry::fileConformsToType(path, type), conforms);
}

// Creates a QCoreApplication only, since no widgets are needed.
QTEST_GUILESS_MAIN(TestWorkspace)
#include "tst_workspace.moc"
