#pragma once

#include "archive/ArchiveBackend.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>

// Reads archives with the 7-Zip program, started directly (no shell). A
// password goes to the program on its standard input, never on its command
// line, which every local user can read. The program extracts into a private
// staging folder; entries are then checked and moved into place with the
// same rules as the libarchive back end. Internal to the library.
class SevenZipBackend : public ArchiveBackend
{
public:
    // knownSevenZip: the content is already known to be 7z (libarchive
    // recognised it but cannot decrypt it), so the program is not asked.
    static std::unique_ptr<SevenZipBackend> probe(ArchiveReader &reader, const QString &program,
                                                  bool knownSevenZip, int *error);

    QString formatName() const override { return m_format; }
    bool usesSevenZip() const override { return true; }
    bool caresAboutPasswordEncoding() const override { return m_format == QLatin1String("zip"); }
    QString currentFilename() const override;
    int list(QList<ArchiveEntry> &entries) override;
    int extract(const QString &folder, const ExtractionSettings &settings) override;

    struct Run {
        bool started = false;
        bool stopped = false;
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // Runs the program; input is written to its standard input, which is
    // then closed. onOutput sees each chunk of standard output; onTick is
    // called every 50 ms while the program runs.
    Run run(const QStringList &arguments, const QByteArray &input,
            const std::function<void(const QByteArray &)> &onOutput = {},
            const std::function<void()> &onTick = {}) const;

private:
    SevenZipBackend(ArchiveReader &reader, const QString &program)
        : ArchiveBackend(reader), m_program(program)
    {
    }
    QByteArray passwordInput() const;
    int listOnce(QList<ArchiveEntry> &entries, bool *needsPassword);

    QString m_program;
    QString m_format;
    QList<ArchiveEntry> m_entries;
    bool m_listed = false;
};
