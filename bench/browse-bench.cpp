// Times the archive browser on one archive, offscreen:
//   browse-bench ARCHIVE             time to a shown tree, expand, sorts, filters, memory
//   browse-bench --make ZIP [ENTRIES] [FOLDERS]
//                                    writes a zip of ENTRIES files (default 250000)
//                                    spread over FOLDERS folders (default 2000)
//   browse-bench --listing ARCHIVE   the listing step alone (for profiling)
//   browse-bench --shots FOLDER      builds a small sample archive and saves pictures of
//                                    the browser into FOLDER (run under Xvfb for the
//                                    desktop's own style)
// The baseline is the time `vexna l ARCHIVE` (the 7-Zip list command) takes alone.

#include "browser/ArchiveTreeModel.h"
#include "browser/FileSystemItem.h"
#include "browser/GetAllFilesInfoInArchive.h"
#include "browser/MyOutlineView.h"
#include "browser/PreviewWindowController.h"
#include "compression/CommandLineNotifier.h"
#include "compression/Decompression.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <ctime>
#include <random>
#include <sys/resource.h>

namespace
{
QTextStream out(stdout);

// Returns the resident set size in KiB, taken from the VmRSS line of /proc/self/status. For a line
// "VmRSS:   123456 kB", mid(6) drops the label, trimmed() leaves "123456 kB", and the first
// space-separated field gives 123456. Returns 0 when the file cannot be opened or has no such
// line, so on a system without /proc the memory difference reads as zero.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Writes a zip whose entries are stored uncompressed, using libarchive. Returns 1 with
// libarchive's message on standard error when the output file cannot be opened, otherwise 0 after
// printing a summary.
int makeZip(const QString &path, int entries, int folders)
{
    struct archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_zip_set_compression_store(writer);
    if (archive_write_open_filename(writer, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        std::fprintf(stderr, "%s\n", archive_error_string(writer));
        return 1;
    }
    // Folders three levels deep (a/b/c), files spread evenly with a mix of
    // kinds so that every filter finds something.
    static const char *const extensions[] = {"txt", "png", "jpg", "mp4", "pdf", "bin", "c", "docx"};
    // The fixed seed 7 means the same ENTRIES and FOLDERS always give the same file sizes, so
    // archives made on different runs are alike.
    std::mt19937 random(7);
    QStringList folderPaths;
    for (int i = 0; i < folders; ++i)
        folderPaths.append(QStringLiteral("top%1/mid%2/leaf%3").arg(i % 10).arg(i % 100).arg(i));
    for (int i = 0; i < entries; ++i) {
        // File i goes into folder i % folders and takes extension i % 8. With the defaults, each
        // of the 2000 folders gets 125 files, and file 1234 becomes
        // top4/mid34/leaf1234/file1234.jpg, because 1234 % 8 is 2.
        const QString name = folderPaths.at(i % folders) +
                             QStringLiteral("/file%1.%2").arg(i).arg(extensions[i % 8]);
        const QByteArray utf8 = name.toUtf8();
        // Each file holds between 0 and 63 bytes of 'x'.
        const int size = int(random() % 64);
        QByteArray data(size, 'x');
        struct archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, utf8.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, size);
        // Modification times count up one second per entry from a fixed base and repeat every
        // 100000 entries, so sorting by date has many distinct keys to order.
        archive_entry_set_mtime(entry, 1700000000 + (i % 100000), 0);
        // The header must be written before that entry's data. The entry object is freed right
        // after its data is written.
        archive_write_header(writer, entry);
        archive_write_data(writer, data.constData(), size_t(size));
        archive_entry_free(entry);
    }
    // Closing finishes the zip before the writer is freed.
    archive_write_close(writer);
    archive_write_free(writer);
    out << "wrote " << path << ": " << entries << " files in " << folders << " folders\n";
    return 0;
}

// CPU time of this process and of its finished children, in ms: the
// figure that stays meaningful when other work shares the machine.
double cpuMs()
{
    // The process's own CPU time comes from the process CPU clock. The children's user and system
    // time come from getrusage, which only counts children that have already been waited for.
    timespec own{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    // Each part is converted to milliseconds: seconds × 1e3, nanoseconds / 1e6 and microseconds /
    // 1e3.
    return own.tv_sec * 1e3 + own.tv_nsec / 1e6 + children.ru_utime.tv_sec * 1e3 +
           children.ru_utime.tv_usec / 1e3 + children.ru_stime.tv_sec * 1e3 +
           children.ru_stime.tv_usec / 1e3;
}

// Pairs a wall-clock timer with a CPU snapshot so one restart() begins both measurements. Callers
// call wall.start() once before the first restart().
struct Clock {
    QElapsedTimer wall;
    // CPU milliseconds from cpuMs() at the last restart().
    double cpu = 0;
    void restart()
    {
        wall.restart();
        cpu = cpuMs();
    }
    // Reads both clocks at the moment of the call, so each line reports the span from restart() up
    // to printing. For example, 12.34 ms of wall time prints as "12.3 ms wall".
    QString text() const
    {
        return QStringLiteral("%1 ms wall, %2 ms CPU")
            .arg(wall.nsecsElapsed() / 1e6, 0, 'f', 1)
            .arg(cpuMs() - cpu, 0, 'f', 1);
    }
    double cpuElapsed() const { return cpuMs() - cpu; }
};

// Handles pending events, then renders the viewport into a pixmap. This forces the rows to be laid
// out and painted before the timer is read, so every timing includes drawing.
void settle(PreviewWindowController &controller)
{
    // A tree is shown when the view has laid out and painted its rows.
    QCoreApplication::processEvents();
    controller.outlineView()->viewport()->grab();
}
// Runs the 7-Zip add command ("a ARCHIVE names…") inside folder, so the names are stored relative
// to it. Waits with no time limit. Returns true only if the process finished and exited with code
// 0.
bool run7zAdd(const QString &archive, const QString &folder, const QStringList &names)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(Resources::sevenZipProgram(), QStringList{QStringLiteral("a"), archive} + names);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Creates any missing parent folders first. If the file cannot be opened, nothing is written and
// no error is reported.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// Draws a diagonal gradient from the top-left to the bottom-right with a translucent circle and a
// line over it. The image format is chosen from the path's suffix when saving.
void writePicture(const QString &path, int width, int height, QColor from, QColor to)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 6));
    painter.setBrush(QColor(255, 255, 255, 70));
    // For a 1600×1000 picture, the circle is centred at (992, 400) with radius 288. The radius
    // uses the width on both axes, so the shape stays a circle.
    painter.drawEllipse(QPointF(width * 0.62, height * 0.4), width * 0.18, width * 0.18);
    painter.drawLine(QPointF(0, height * 0.8), QPointF(width, height * 0.65));
    painter.end();
    image.save(path);
}

// Handles events in slices of up to 100 ms until the flag is set or 20 s have passed; a timeout is
// not reported. The flag is then reset to false so the same flag can be waited on again.
void waitFor(bool &flag)
{
    QElapsedTimer timer;
    timer.start();
    while (!flag && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    flag = false;
}

int takeShots(const QString &folder)
{
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("Holiday"));
    writePicture(source + QStringLiteral("/photos/beach.jpg"), 1600, 1000, QColor(20, 110, 190),
                 QColor(240, 200, 120));
    writePicture(source + QStringLiteral("/photos/mountain.png"), 900, 600, QColor(40, 90, 60),
                 QColor(200, 220, 240));
    writePicture(source + QStringLiteral("/photos/2023/sunset.jpg"), 1200, 800, QColor(230, 90, 40),
                 QColor(60, 20, 90));
    writeText(source + QStringLiteral("/notes/itinerary.txt"),
              "Day 1  Arrive in Lisbon, check in at 15:00\n"
              "Day 2  Belem, Jeronimos monastery, pasteis\n"
              "Day 3  Train to Sintra (Pena palace)\n"
              "Day 4  Cascais beach\n\n"
              "Packing: sunscreen, adapters, camera charger\n");
    // A file name with a non-ASCII letter, given as UTF-8 bytes, so the tree shows such names.
    writeText(source + QString::fromUtf8("/notes/Reiseplan f\xc3\xbcr Lissabon.txt"),
              "Tag 1: Ankunft, Stra\xc3\x9f"
              "enbahn 28\n");
    writeText(source + QStringLiteral("/budget.csv"),
              "item,cost\nflights,420\nhotel,610\nfood,300\n");
    writeText(source + QStringLiteral("/README.md"),
              "# Holiday 2024\n\nPhotos and notes from the trip.\n");
    writeText(source + QStringLiteral("/.DS_Store"), QByteArray(6148, '\0'));
    const QString inner = scratch.filePath(QStringLiteral("inner"));
    writeText(inner + QStringLiteral("/tickets/train.pdf"), "%PDF-1.4\n% sample\n");
    writeText(inner + QStringLiteral("/tickets/museum.txt"), "Museum pass 2 adults\n");
    writePicture(inner + QStringLiteral("/map.png"), 400, 300, QColor(220, 220, 200),
                 QColor(120, 160, 120));
    // The inner zip is built first and placed inside source. That way the outer archive holds a
    // zip within a zip, which is expanded further down.
    run7zAdd(source + QStringLiteral("/bookings.zip"), inner,
             {QStringLiteral("tickets"), QStringLiteral("map.png")});
    const QString archive = scratch.filePath(QStringLiteral("Holiday 2024.zip"));
    run7zAdd(archive, source,
             {QStringLiteral("photos"), QStringLiteral("notes"), QStringLiteral("budget.csv"),
              QStringLiteral("README.md"), QStringLiteral(".DS_Store"),
              QStringLiteral("bookings.zip")});

    // The settings file lives in the scratch folder and is removed with it.
    Settings shared(scratch.filePath(QStringLiteral("shared.conf")));
    // The controller receives this object by pointer. Because it is declared before the
    // controller, it is destroyed after the controller.
    Decompression decompression(Resources::sevenZipProgram());
    PreviewWindowController::Dependencies deps;
    deps.sevenZipProgram = Resources::sevenZipProgram();
    deps.sharedSettings = &shared;
    deps.temporaryRoot = scratch.filePath(QStringLiteral("tmp"));
    deps.decompression = &decompression;
    PreviewWindowController controller(deps);
    controller.window()->resize(1180, 600);
    controller.window()->show();
    bool shown = false;
    bool handled = false;
    // Each signal only sets a flag, and waitFor() turns that flag back into a wait.
    QObject::connect(&controller, &PreviewWindowController::treeShown, [&shown] { shown = true; });
    QObject::connect(&controller, &PreviewWindowController::singleExtractionHandled,
                     [&handled] { handled = true; });
    controller.openWindowOfPreview();
    controller.previewCompressedFile(archive);
    waitFor(shown);
    // Runs ten rounds of event handling with 30 ms pauses (about 300 ms) so late repaints and
    // previews land before the whole window is grabbed.
    auto save = [&](const QString &name) {
        QCoreApplication::processEvents();
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(30);
        }
        controller.window()->grab().save(folder + QLatin1Char('/') + name);
        out << "saved " << folder << '/' << name << '\n';
    };
    // Selects the entry's whole row, replacing any earlier selection, and scrolls to it. After
    // each call the code waits for singleExtractionHandled before saving a picture.
    auto select = [&](const QString &key) {
        const QModelIndex index = controller.model()->indexForPath(key);
        controller.outlineView()->selectionModel()->select(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        controller.outlineView()->scrollTo(index);
    };
    QDir().mkpath(folder);
    // The first picture shows size order with the Image filter. Afterwards the filter goes back to
    // All and the sort back to Name, so the later selections find their rows.
    controller.didClickTableColumn(ArchiveTreeModel::SizeColumn);
    controller.didClickFilter(QStringLiteral("Image"));
    save(QStringLiteral("browser.png"));
    controller.didClickFilter(QStringLiteral("All"));
    controller.didClickTableColumn(ArchiveTreeModel::NameColumn);
    select(QStringLiteral("/photos/beach.jpg"));
    waitFor(handled);
    save(QStringLiteral("preview-image.png"));
    select(QStringLiteral("/notes/itinerary.txt"));
    waitFor(handled);
    save(QStringLiteral("preview-text.png"));
    // Expanding the nested zip is also followed by a wait for singleExtractionHandled before its
    // folders can be opened.
    controller.outlineView()->expand(
        controller.model()->indexForPath(QStringLiteral("/bookings.zip")));
    waitFor(handled);
    controller.outlineView()->expand(
        controller.model()->indexForPath(QStringLiteral("/bookings.zip/tickets")));
    select(QStringLiteral("/bookings.zip/map.png"));
    waitFor(handled);
    save(QStringLiteral("nested.png"));
    // Returns 0 whatever happened; a wait that ran out after 20 s just yields a picture of the
    // state at that moment.
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    // Without a display, the offscreen platform is chosen. This has to happen before QApplication
    // is constructed.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // --make needs at least the zip path. A missing ENTRIES or FOLDERS falls back to its default,
    // and a non-numeric value becomes 0 through toInt().
    if (args.size() >= 3 && args.at(1) == QLatin1String("--make"))
        return makeZip(args.at(2), args.value(3, QStringLiteral("250000")).toInt(),
                       args.value(4, QStringLiteral("2000")).toInt());
    if (args.size() == 3 && args.at(1) == QLatin1String("--shots"))
        return takeShots(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("--listing")) {
        // The listing step alone, for profiling it (perf record).
        GetAllFilesInfoInArchive lister(Resources::sevenZipProgram());
        Clock timer;
        // A QElapsedTimer must be started before restart() is used, hence start() followed by
        // restart().
        timer.wall.start();
        timer.restart();
        const auto listing = lister.getAllInfoFromArchiveFile(args.at(2), QStringLiteral("/"));
        out << QStringLiteral("listing alone:         %1 (%2 records)\n")
                   .arg(timer.text())
                   .arg(listing ? listing->size() : 0);
        return 0;
    }
    // Every other form of the command line takes exactly one argument, the archive.
    if (args.size() != 2) {
        out << "usage: browse-bench ARCHIVE | browse-bench --make ZIP [ENTRIES] [FOLDERS]\n";
        return 2;
    }
    const QString archive = args.at(1);
    const QString program = Resources::sevenZipProgram();

    Clock timer;
    timer.wall.start();
    timer.restart();
    QProcess list;
    // The baseline runs 7-Zip's list command and keeps only the size of its output. Once the child
    // has been waited for, its CPU time is counted by cpuMs().
    list.start(program, {QStringLiteral("l"), archive, QStringLiteral("-p")});
    list.waitForFinished(-1);
    const qint64 listBytes = list.readAllStandardOutput().size();
    // This baseline is the divisor for the ratio reported in the "tree shown" line.
    const double baselineCpu = timer.cpuElapsed();
    out << QStringLiteral("7zz l alone:           %1 (%2 bytes of output)\n")
               .arg(timer.text())
               .arg(listBytes);

    {
        // The listing step alone (7-Zip table, zip names, records), for
        // telling listing time from tree time.
        GetAllFilesInfoInArchive lister(program);
        // The hidden-file list is passed by pointer, so it is kept inside this block together with
        // the lister that uses it.
        QStringList hidden;
        lister.setHiddenFileList(&hidden);
        timer.restart();
        const auto listing = lister.getAllInfoFromArchiveFile(archive, QStringLiteral("/"));
        out << QStringLiteral("listing alone:         %1 (%2 records)\n")
                   .arg(timer.text())
                   .arg(listing ? listing->size() : 0);
    }

    // The scratch folder holds the settings file and the temporary root, and it is deleted when
    // main returns.
    QTemporaryDir scratch;
    Settings shared(scratch.filePath(QStringLiteral("shared.conf")));
    PreviewWindowController::Dependencies deps;
    deps.sevenZipProgram = program;
    deps.sharedSettings = &shared;
    deps.temporaryRoot = scratch.filePath(QStringLiteral("tmp"));
    PreviewWindowController controller(deps);
    controller.window()->resize(1200, 800);
    controller.window()->show();
    QCoreApplication::processEvents();
    // Memory is read after the empty window has been shown and its events handled, so "memory
    // added" covers only the archive's tree, sorts and filters.
    const qint64 memoryBefore = residentKiB();

    bool shown = false;
    QObject::connect(&controller, &PreviewWindowController::treeShown, [&shown] { shown = true; });
    timer.restart();
    controller.openWindowOfPreview();
    controller.previewCompressedFile(archive);
    // Waits for treeShown with no time limit, unlike waitFor().
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle(controller);
    // A reference into the controller, so reading ascending and browserListing later gives the
    // state after each click.
    const BrowserState &state = controller.state();
    // The ratio is the tree's CPU time over the list command's. For example, 300 ms against a 120
    // ms baseline prints 2.50x.
    out << QStringLiteral(
               "tree shown:            %1 (%2x the list command's CPU; %3 entries, %4 rows)\n")
               .arg(timer.text())
               .arg(timer.cpuElapsed() / baselineCpu, 0, 'f', 2)
               .arg(state.browserListing.size())
               .arg(controller.model()->rowCount());

    // The deepest folder.
    QString deep;
    // Depth is the number of slashes in a key, so "/top4/mid34/leaf1234" has depth 3. The strict >
    // keeps the first folder found at the greatest depth.
    int deepest = -1;
    for (auto it = state.browserListing.cbegin(); it != state.browserListing.cend(); ++it) {
        if (!it->isDir)
            continue;
        // Only folder entries are counted toward depth.
        const int depth = int(it.key().count(QLatin1Char('/')));
        if (depth > deepest) {
            deepest = depth;
            deep = it.key();
        }
    }
    if (!deep.isEmpty()) {
        MyOutlineView *view = controller.outlineView();
        timer.restart();
        // Open the way down, then the folder itself.
        QStringList chain;
        // Cuts the path at its last slash for as long as it still contains one: "/a/b/c" yields
        // "/a/b/c", "/a/b" and "/a", then "" stops the loop. Prepending each one orders the list
        // so parents are expanded before their children.
        for (QString path = deep; path.count(QLatin1Char('/')) >= 1;
             path.truncate(path.lastIndexOf(QLatin1Char('/'))))
            chain.prepend(path);
        for (const QString &path : chain)
            view->expand(controller.model()->indexForPath(path));
        settle(controller);
        out << QStringLiteral("expand %1: %2\n").arg(deep, timer.text());
    }

    // The column index selects its name here. The order 1, 2, 3, 0 ends on Name. Each column is
    // clicked twice, and the direction each click leaves in state.ascending is printed.
    static const char *const columns[] = {"Name", "Size", "Date", "Type"};
    for (int column : {1, 2, 3, 0}) {
        for (int click = 0; click < 2; ++click) {
            timer.restart();
            controller.didClickTableColumn(column);
            settle(controller);
            out << QStringLiteral("sort by %1 %2: %3\n")
                       .arg(QString::fromLatin1(columns[column]).leftJustified(4))
                       .arg(state.ascending ? QStringLiteral("ascending ")
                                            : QStringLiteral("descending"))
                       .arg(timer.text());
        }
    }
    // Each filter is timed twice: once for filteredKeys() alone, then for the full click including
    // repaint. "All" comes last so the full list is shown at the end.
    for (const char *filter : {"Image", "Documentation", "Video", "All"}) {
        timer.restart();
        const qsizetype matches = controller.filteredKeys(QString::fromLatin1(filter)).size();
        const QString matching = timer.text();
        timer.restart();
        controller.didClickFilter(QString::fromLatin1(filter));
        settle(controller);
        out << QStringLiteral("filter %1: %2 (%3 rows; matching alone %4)\n")
                   .arg(QString::fromLatin1(filter).leftJustified(13))
                   .arg(timer.text())
                   .arg(controller.model()->rowCount())
                   .arg(matching);
        // The count is only there so the matching work is not skipped; Q_UNUSED silences the
        // unused-variable warning.
        Q_UNUSED(matches);
    }
    // The difference spans from before the archive was opened to after the last filter.
    const qint64 memoryAfter = residentKiB();
    out << QStringLiteral("memory added:          %1 MB\n")
               .arg((memoryAfter - memoryBefore) / 1024.0, 0, 'f', 1);
    return 0;
}
