// Times one compression through the application's runner, as the workflow
// starts it (settings read, arguments built, 7-Zip run, progress read):
//   compress-bench SOURCE ARCHIVE [LEVEL]
// LEVEL is the "modeOfCompression" setting (0 fast -mx1, 1 normal -mx5,
// 2 best -mx9; default 1). Prints the 7-Zip arguments it used on standard
// error (so the same command can be timed alone) and the elapsed seconds.
#include "compression/Compression.h"
#include "compression/SevenZipArguments.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QThread>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: compress-bench SOURCE ARCHIVE [LEVEL]\n");
        return 2;
    }
    const QString source = QFileInfo(args[1]).absoluteFilePath();
    const QString archive = QFileInfo(args[2]).absoluteFilePath();
    QTemporaryDir settingsDir;
    Settings standard(settingsDir.filePath("standard.conf"));
    Settings shared(settingsDir.filePath("shared.conf"));
    standard.setValue("modeOfCompression", args.value(3, "1"));
    standard.setValue("countThreadOfCPUWhenCompressing", QString::number(QThread::idealThreadCount()));
    Compression compression(Resources::sevenZipProgram(), standard, shared);

    const auto options = compression.compressionOptions(false);
    const SevenZipCommand command =
        SevenZipArguments::compressFiles({source}, archive, false, *options);
    std::fprintf(stderr, "7zz %s\n", qPrintable(command.arguments.join(' ')));

    QEventLoop loop;
    QObject::connect(&compression, &Compression::compressionFinished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (!compression.run7zCommandCompressFiles({source}, archive, false))
        return 1;
    if (compression.isRunning())
        loop.exec();
    std::printf("%.3f\n", timer.elapsed() / 1000.0);
    return compression.lastExitCode() == 0 ? 0 : 1;
}
