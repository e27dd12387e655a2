/*
 * Table-driven checks that the SevenZipArguments builders turn each archive operation into the
 * exact 7-Zip argument list and standard-input bytes. commands_data builds one SevenZipCommand per
 * row from addFiles, rename, deleteFiles, extractFiles, list or compressFiles. commands compares
 * the command's arguments and standardInput fields with the expected values, then scans every
 * argument for an embedded password. volumeSize_data and volumeSize check on their own how
 * volumeSwitch turns megabytes into a -v switch. The exclusion list is kept in two forms, so
 * compressFiles can be given bare patterns and its output matched against full switches.
 */
#include "compression/SevenZipArguments.h"

#include <QtTest>

// Registers SevenZipCommand with Qt's meta-type system, which QTest::addColumn and QFETCH need in
// order to carry it as row data.
Q_DECLARE_METATYPE(SevenZipCommand)

using namespace SevenZipArguments;

namespace
{
// Full exclusion switches, in the order compressFiles is expected to append them after the thread
// switch; in 7-Zip syntax "-xr!" is a recursive exclusion.
const QStringList twelveExclusions{"-xr!.DS_Store",
                                   "-xr!.localized",
                                   "-xr!._*",
                                   "-xr!.FBC*",
                                   "-xr!.Spotlight-V100",
                                   "-xr!.Trash",
                                   "-xr!.Trashes",
                                   "-xr!.background",
                                   "-xr!.TemporaryItems",
                                   "-xr!.fseventsd",
                                   "-xr!.com.apple.timemachine.*",
                                   "-xr!.VolumeIcon.icns"};
// Strips the four-character "-xr!" prefix, so "-xr!.Trash" becomes ".Trash"; these bare names go
// into systemHiddenNames and must come back with the prefix restored.
const QStringList twelvePatterns = [] {
    QStringList patterns;
    for (const QString &exclusion : twelveExclusions)
        patterns << exclusion.mid(4);
    return patterns;
}();
} // namespace

class TestSevenZipArguments : public QObject
{
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void volumeSize_data();
    void volumeSize();
};

void TestSevenZipArguments::commands_data()
{
    QTest::addColumn<SevenZipCommand>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("standardInput");

    // Add lists the archive, then the sources in the given order; an empty password adds no -p and
    // no input, and the thread count becomes the last switch.
    QTest::newRow("add at the top level")
        << addFiles("/t/x.zip", {"/s/a.txt", "/s/b.txt"}, {}, 8)
        << QStringList{"a", "/t/x.zip", "/s/a.txt", "/s/b.txt", "-mmt8"} << QByteArray();
    QTest::newRow("rename into a folder")
        << rename("/t/x.zip", {"a.txt", "docs/a.txt", "b.txt", "docs/b.txt"}, {}, 8)
        << QStringList{"rn", "/t/x.zip", "a.txt", "docs/a.txt", "b.txt", "docs/b.txt", "-mmt8"}
        << QByteArray();
    // With a password the argument is a bare "-p" and the password goes on standard input twice,
    // each copy ended by a line feed; the space in "pa ss" stays inside one line.
    QTest::newRow("add with a remembered password goes on standard input twice")
        << addFiles("/t/x.7z", {"/s/a.txt"}, "pa ss", 2)
        << QStringList{"a", "/t/x.7z", "/s/a.txt", "-p", "-mmt2"} << QByteArray("pa ss\npa ss\n");
    // Unlike add and delete, rename puts -p straight after the archive, ahead of the old/new name
    // pairs.
    QTest::newRow("rename with password: -p before the pairs")
        << rename("/t/x.7z", {"a", "d/a"}, "pw", 4)
        << QStringList{"rn", "/t/x.7z", "-p", "a", "d/a", "-mmt4"} << QByteArray("pw\npw\n");
    // A thread count of 0 is still written, as -mmt0.
    QTest::newRow("delete by 7-Zip names")
        << deleteFiles("/t/x.zip", {"dir/f.txt", "g"}, {}, 0)
        << QStringList{"d", "/t/x.zip", "dir/f.txt", "g", "-mmt0"} << QByteArray();
    QTest::newRow("delete with password")
        << deleteFiles("/t/x.zip", {"g"}, "pw", 1)
        << QStringList{"d", "/t/x.zip", "g", "-p", "-mmt1"} << QByteArray("pw\npw\n");
    // These names begin with "-" or "@" or hold "*", and the expected list moves -mmt ahead of
    // them and inserts -spd, which turns off wildcard matching, and "--", which ends switch
    // parsing, so each name is taken literally.
    QTest::newRow("names 7-Zip would misread are protected")
        << deleteFiles("/t/x.zip", {"-rf", "a*.txt", "@list"}, {}, 2)
        << QStringList{"d", "/t/x.zip", "-mmt2", "-spd", "--", "-rf", "a*.txt", "@list"}
        << QByteArray();
    // Spaces, quotes and shell punctuation get no protection and leave -mmt at the end.
    QTest::newRow("odd but harmless names stay plain")
        << deleteFiles("/t/x.zip", {"a b;$|'\".txt"}, {}, 2)
        << QStringList{"d", "/t/x.zip", "a b;$|'\".txt", "-mmt2"} << QByteArray();
    // Extraction drops the leading "/" from each entry path, joins -o to the destination folder
    // and ends with -y; with no password it passes a bare -p and nothing on standard input, and it
    // takes no thread count.
    QTest::newRow("extract without password: -p alone")
        << extractFiles("/t/x.zip", {"/a.txt", "/docs"}, "/u/.VexnaTemp", {})
        << QStringList{"x", "/t/x.zip", "a.txt", "docs", "-o/u/.VexnaTemp", "-p", "-y"}
        << QByteArray();
    // With a password, extraction sends it once rather than twice and leaves out -p.
    QTest::newRow("extract with password: asked on standard input")
        << extractFiles("/t/x.zip", {"/a.txt"}, "/u/.VexnaTemp", "P")
        << QStringList{"x", "/t/x.zip", "a.txt", "-o/u/.VexnaTemp", "-y"} << QByteArray("P\n");
    // An archive path with spaces, parentheses, "$" and ";" stays one unquoted argument.
    QTest::newRow("list without password")
        << list("/t/a (1) $x;.7z", {}) << QStringList{"l", "/t/a (1) $x;.7z", "-p"} << QByteArray();
    QTest::newRow("list with password")
        << list("/t/x.7z", "secret") << QStringList{"l", "/t/x.7z"} << QByteArray("secret\n");

    // modeOfCompression 2 maps to -mx9; with a .7z name the type is 7z, and -ms=off is written
    // because solid mode is off.
    CompressionOptions sevenZip;
    sevenZip.modeOfCompression = 2;
    sevenZip.threadCount = 8;
    sevenZip.enableExcludeSystemHiddenFiles = true;
    sevenZip.systemHiddenNames = twelvePatterns;
    QTest::newRow("7z, level 2, twelve exclusions")
        << compressFiles({"/s/one", "/s/two"}, "/t/.VexnaTemp/A.7z", false, sevenZip)
        << (QStringList{"a", "-t7z", "/t/.VexnaTemp/A.7z", "/s/one", "/s/two", "-mx9", "-ms=off",
                        "-bsp1", "-mmt8"}
            << twelveExclusions)
        << QByteArray();

    // modeOfCompression 1 maps to -mx5; the volume switch comes before the archive path, 10 MB
    // becomes -v9766k as in volumeSize, and threadCount left at its default gives -mmt0.
    CompressionOptions volumes;
    volumes.enableSplitToVolumes = true;
    volumes.sizeOfVolume = 10;
    volumes.modeOfCompression = 1;
    QTest::newRow("zip in 10 MB volumes")
        << compressFiles({"/s/a"}, "/t/.VexnaTemp/a.zip", false, volumes)
        << QStringList{"a",    "-tzip", "-v9766k", "/t/.VexnaTemp/a.zip",
                       "/s/a", "-mx5",  "-bsp1",   "-mmt0"}
        << QByteArray();

    // Copies the volume options and zeroes only the size, showing that the split flag on its own
    // adds no -v switch.
    CompressionOptions noSize = volumes;
    noSize.sizeOfVolume = 0;
    QTest::newRow("splitting on with no size gives no volumes")
        << compressFiles({"/s/a"}, "/t/.VexnaTemp/a.zip", false, noSize)
        << QStringList{"a", "-tzip", "/t/.VexnaTemp/a.zip", "/s/a", "-mx5", "-bsp1", "-mmt0"}
        << QByteArray();

    // modeOfCompression left at its default gives -mx1; solid mode gives -ms=on, and the password
    // gives a bare -p followed by -mhe, plus two lines on standard input.
    CompressionOptions secret;
    secret.enablePasswordWhenArchiving = true;
    secret.passwordOfCompression = "s3cret";
    secret.enableEncryptedFileName = true;
    secret.enableSolidArchive = true;
    QTest::newRow("7z with password and encrypted names")
        << compressFiles({"/s/a"}, "/t/.VexnaTemp/a.7z", false, secret)
        << QStringList{"a",    "-t7z", "/t/.VexnaTemp/a.7z",
                       "/s/a", "-mx1", "-ms=on",
                       "-p",   "-mhe", "-bsp1",
                       "-mmt0"}
        << QByteArray("s3cret\ns3cret\n");
    // The same options with a .zip name drop both -mhe and the -ms switch, while -p and the
    // password lines stay.
    QTest::newRow("zip with password: no -mhe, no solid switch")
        << compressFiles({"/s/a"}, "/t/.VexnaTemp/a.zip", false, secret)
        << QStringList{"a", "-tzip", "/t/.VexnaTemp/a.zip", "/s/a", "-mx1", "-p", "-bsp1", "-mmt0"}
        << QByteArray("s3cret\ns3cret\n");
    // -mhe needs both the encrypted-names flag and a password; the flag alone writes nothing.
    CompressionOptions namesOnly;
    namesOnly.enableEncryptedFileName = true;
    QTest::newRow("encrypted names without password: no -mhe")
        << compressFiles({"/s/a"}, "/t/.VexnaTemp/a.7z", false, namesOnly)
        << QStringList{"a",     "-t7z", "/t/.VexnaTemp/a.7z", "/s/a", "-mx1", "-ms=off",
                       "-bsp1", "-mmt0"}
        << QByteArray();
    // With direct set to true the type is zip whatever the file name, and no -p, -mhe, -ms or
    // input appears even though the options hold a password.
    QTest::newRow("direct compression ignores the password, zip at -mx1")
        << compressFiles({"/s/a"}, "/t/.VexnaTemp/a.7z", true, secret)
        << QStringList{"a", "-tzip", "/t/.VexnaTemp/a.7z", "/s/a", "-mx1", "-bsp1", "-mmt0"}
        << QByteArray();
    // copyCompression overrides modeOfCompression 2 with -mx0 and forces zip.
    CompressionOptions copy;
    copy.copyCompression = true;
    copy.modeOfCompression = 2;
    QTest::newRow("copyCompression stores as zip even for a .7z name")
        << compressFiles({"/s/a"}, "/t/.VexnaTemp/a.7z", false, copy)
        << QStringList{"a", "-tzip", "/t/.VexnaTemp/a.7z", "/s/a", "-mx0", "-bsp1", "-mmt0"}
        << QByteArray();
    QTest::newRow("direct with copyCompression: -mx0")
        << compressFiles({"/s/a"}, "/t/.VexnaTemp/a.zip", true, copy)
        << QStringList{"a", "-tzip", "/t/.VexnaTemp/a.zip", "/s/a", "-mx0", "-bsp1", "-mmt0"}
        << QByteArray();
}

void TestSevenZipArguments::commands()
{
    QFETCH(SevenZipCommand, command);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, standardInput);
    // QStringList equality is element by element, so switch order is part of each expectation.
    QCOMPARE(command.arguments, arguments);
    QCOMPARE(command.standardInput, standardInput);
    // The password is never an argument.
    for (const QString &argument : command.arguments)
        QVERIFY2(!argument.startsWith("-p") || argument == "-p", qPrintable(argument));
}

// Megabytes here are decimal and the result is in kibibytes: 10 MB is 10,000,000 bytes / 1024 =
// 9765.625, written 9766k; 1.5 MB gives 1464.84, written 1465k; 4480 MB divides exactly into
// 4375000k.
void TestSevenZipArguments::volumeSize_data()
{
    QTest::addColumn<double>("megabytes");
    QTest::addColumn<QString>("argument");
    QTest::newRow("10 MB") << 10.0 << "-v9766k";
    QTest::newRow("1.5 MB") << 1.5 << "-v1465k";
    QTest::newRow("4480 MB (DVD)") << 4480.0 << "-v4375000k";
}

void TestSevenZipArguments::volumeSize()
{
    QFETCH(double, megabytes);
    QFETCH(QString, argument);
    // volumeSwitch returns the whole switch text, including "-v" and the "k" suffix.
    QCOMPARE(volumeSwitch(megabytes), argument);
}

QTEST_GUILESS_MAIN(TestSevenZipArguments)
#include "tst_sevenziparguments.moc"
