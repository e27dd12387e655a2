// Mounts and unmounts reach the extension's served folders 2 s later. The
// test mounts a tmpfs inside a private mount namespace of its own, so
// nothing outside this process sees it; without the right to make one it
// skips.
#include "FinderSync.h"
#include "VexnaConfig.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>

class tst_VolumeEvents : public QObject
{
    Q_OBJECT
private slots:
    void mountAndUnmount();
};

void tst_VolumeEvents::mountAndUnmount()
{
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP("no private mount namespace for this user");
    QTemporaryDir dir;
    const QString volume = dir.filePath("Volume");
    QVERIFY(QDir().mkpath(volume));
    SharedSettings shared(dir.filePath("shared.conf"));
    DistributedNotificationCenter center;
    FinderSync finderSync(VEXNA_EXTENSION_ID, shared, center);
    QSignalSpy changed(&finderSync, &FinderSync::directoriesChanged);
    const QUrl url = QUrl::fromLocalFile(volume);
    QVERIFY(!finderSync.directories().contains(url));

    QVERIFY(::mount("vexna-test", volume.toUtf8().constData(), "tmpfs", 0, "size=1m") == 0);
    QElapsedTimer clock;
    clock.start();
    // Wait for the folder itself, not the first signal: a volume already
    // mounted under /mnt or /media when the extension started announces
    // itself through the same signal 2 s after start.
    QTRY_VERIFY_WITH_TIMEOUT(finderSync.directories().contains(url), 6000);
    QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!changed.isEmpty());
    // The volume itself now gets no menu.
    QVERIFY(FinderSync::mountedVolumeRoots().contains(volume));

    changed.clear();
    QVERIFY(::umount(volume.toUtf8().constData()) == 0);
    clock.restart();
    QTRY_VERIFY_WITH_TIMEOUT(!finderSync.directories().contains(url), 6000);
    QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!changed.isEmpty());
    QVERIFY(!FinderSync::mountedVolumeRoots().contains(volume));
}

QTEST_GUILESS_MAIN(tst_VolumeEvents)
#include "tst_VolumeEvents.moc"
