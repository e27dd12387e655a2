/*
 * Copies a shell script into a fresh temporary folder as an executable named vexna, so a test can
 * hand program() to the code under test in its place. The setters write canned replies (output,
 * error text, exit code, delay) as small files in that folder before a run. The getters read the
 * per-run files back afterwards and return empty results where a file is absent.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Sets up the replaying stand-in for the 7-Zip program in a folder of its
// own and reads back what each run received.
class FakeSevenZip
{
public:
    FakeSevenZip()
    {
        // VEXNA_FIXTURES is a build-time path, and the script sits beside it in the support
        // folder; the owner-only permissions make the copy executable.
        const QString script = QStringLiteral(VEXNA_FIXTURES "/../support/fake7z.sh");
        QFile::copy(script, program());
        QFile(program()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString program() const { return m_dir.filePath(QStringLiteral("vexna")); }
    QString folder() const { return m_dir.path(); }
    void setStandardOutput(const QByteArray &bytes, int run = 0)
    {
        write(name("stdout", run), bytes);
    }
    void setStandardError(const QByteArray &bytes, int run = 0)
    {
        write(name("stderr", run), bytes);
    }
    void setExitCode(int code) { write(QStringLiteral("exitcode"), QByteArray::number(code)); }
    void setSleep(double seconds) { write(QStringLiteral("sleep"), QByteArray::number(seconds)); }
    int runCount() const { return read(QStringLiteral("count")).trimmed().toInt(); }
    QStringList arguments(int run) const
    {
        // Arguments are stored NUL-separated with a trailing NUL, so "a\0b\0" becomes {"a", "b"}
        // once the last NUL is chopped; a run with no recorded file gives an empty list.
        QByteArray all = read(QStringLiteral("argv.%1").arg(run));
        if (all.endsWith('\0'))
            all.chop(1);
        QStringList list;
        for (const QByteArray &part : all.split('\0'))
            list << QString::fromUtf8(part);
        return all.isEmpty() && !QFile::exists(m_dir.filePath(QStringLiteral("argv.%1").arg(run)))
                   ? QStringList{}
                   : list;
    }
    QByteArray standardInput(int run) const { return read(QStringLiteral("stdin.%1").arg(run)); }

private:
    static QString name(const char *base, int run)
    {
        // Run 0 names the plain file, e.g. "stdout"; run 2 names "stdout.2".
        return run ? QStringLiteral("%1.%2").arg(QLatin1String(base)).arg(run)
                   : QString::fromLatin1(base);
    }
    void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(file));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray read(const QString &file) const
    {
        QFile f(m_dir.filePath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray{};
    }
    QTemporaryDir m_dir;
};
