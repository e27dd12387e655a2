/*
 * Reads archives through libarchive. probe first tries every known format and then the raw format,
 * to catch a lone compressed file; it either returns a ready backend or sends the caller to the
 * SevenZip path. list gathers the headers and then decodes the non-UTF-8 names together, using one
 * encoding guess. extract streams each entry into a SafeWriter and reports progress and per-entry
 * results to the delegate. Each of these opens its own archive handle through openArchive.
 * Passwords reach libarchive through passphraseCallback, which offers each candidate once per
 * entry.
 */
#include "archive/LibarchiveBackend.h"

#include "archive/ArchiveDelegate.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/SafeWriter.h"
#include "archive/UndecodableName.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <clocale>
#include <locale.h>

namespace
{
// libarchive converts names through the thread's locale; a UTF-8 one keeps
// Unicode names (7z, RAR, Joliet, flagged zip) intact whatever the user's
// locale, while legacy-encoded names still come through as raw bytes.
class Utf8Locale
{
public:
    // Switches only this thread's LC_CTYPE to UTF-8 for the life of the object; the destructor
    // switches it back.
    Utf8Locale()
    {
        // Created once and shared by every instance, and never freed. If neither locale exists,
        // utf8 is null and the thread's locale is left alone.
        static locale_t utf8 = [] {
            locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
            if (!l)
                l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(nullptr));
            return l;
        }();
        if (utf8)
            m_previous = uselocale(utf8);
    }
    ~Utf8Locale()
    {
        if (m_previous)
            uselocale(m_previous);
    }

private:
    // Whatever uselocale returned; while it is null, the destructor restores nothing.
    locale_t m_previous = locale_t(nullptr);
};

// Progress for a file is reported after at least 65536 more bytes have been written, or after 50
// ms since the last report.
constexpr qint64 ProgressBytes = 64 * 1024;
constexpr qint64 ProgressMs = 50;

// The base format gives the first part of the name. Then the filter names are appended after dots,
// starting from index count - 2, so the final filter index is never named. Example: a tar with one
// gzip filter has two filters, and the loop adds only index 0, giving "tar.gzip".
QString formatNameOf(struct archive *a, bool raw)
{
    QString name;
    switch (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP:
        name = QStringLiteral("zip");
        break;
    case ARCHIVE_FORMAT_7ZIP:
        name = QStringLiteral("7z");
        break;
    case ARCHIVE_FORMAT_RAR:
        name = QStringLiteral("rar");
        break;
    case ARCHIVE_FORMAT_RAR_V5:
        name = QStringLiteral("rar5");
        break;
    case ARCHIVE_FORMAT_TAR:
        name = QStringLiteral("tar");
        break;
    case ARCHIVE_FORMAT_ISO9660:
        name = QStringLiteral("iso9660");
        break;
    case ARCHIVE_FORMAT_CPIO:
        name = QStringLiteral("cpio");
        break;
    case ARCHIVE_FORMAT_AR:
        name = QStringLiteral("ar");
        break;
    case ARCHIVE_FORMAT_CAB:
        name = QStringLiteral("cab");
        break;
    case ARCHIVE_FORMAT_LHA:
        name = QStringLiteral("lha");
        break;
    case ARCHIVE_FORMAT_XAR:
        name = QStringLiteral("xar");
        break;
    case ARCHIVE_FORMAT_WARC:
        name = QStringLiteral("warc");
        break;
    default:
        // In raw mode the format's own name is dropped, so a lone compressed file is named by its
        // filters alone.
        name = raw ? QString() : QString::fromUtf8(archive_format_name(a));
        break;
    }
    for (int i = archive_filter_count(a) - 2; i >= 0; --i) {
        const QString filter = QString::fromUtf8(archive_filter_name(a, i));
        name = name.isEmpty() ? filter : name + QLatin1Char('.') + filter;
    }
    return name;
}

bool isValidUtf8(const QByteArray &bytes)
{
    // Only a byte with the high bit set can be invalid; then the whole array is decoded, because
    // hasError reports only after decoding.
    for (const char c : bytes)
        if (c & 0x80) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = decoder(bytes);
            return !decoder.hasError();
        }
    return true; // plain ASCII, the common case
}

// The name a single compressed file extracts to: its own name without the
// compression extension.
QString rawEntryName(const QString &archivePath)
{
    const QFileInfo info(archivePath);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name + QStringLiteral(".out");
}
} // namespace

LibarchiveBackend::~LibarchiveBackend() = default;

// Opens a new handle on every call, with all volumes given as one null-terminated list so they
// read as a single stream in 256 KiB blocks. On failure it sets *error (falling back to
// OpenError), records the message, frees the handle and returns null. Otherwise the caller must
// free the handle.
struct archive *LibarchiveBackend::openArchive(int *error)
{
    struct archive *a = archive_read_new();
    archive_read_support_filter_all(a);
    // The raw format presents the whole decompressed stream as a single entry.
    if (m_raw)
        archive_read_support_format_raw(a);
    else
        archive_read_support_format_all(a);
    archive_read_set_passphrase_callback(a, this, &LibarchiveBackend::passphraseCallback);
    const QStringList files = volumes();
    QList<QByteArray> encoded;
    // encoded has to outlive names, whose pointers point into its byte arrays.
    for (const QString &f : files)
        encoded.append(QFile::encodeName(f));
    std::vector<const char *> names;
    for (const QByteArray &e : encoded)
        names.push_back(e.constData());
    names.push_back(nullptr);
    if (archive_read_open_filenames(a, names.data(), 256 * 1024) != ARCHIVE_OK) {
        *error = errorCode(a, ArchiveError::OpenError);
        setLastError(QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : ""));
        archive_read_free(a);
        return nullptr;
    }
    return a;
}

// Attempt 0 uses the known formats and attempt 1 the raw format. *outcome starts as Unreadable, so
// each early return that sets only *error keeps that outcome.
std::unique_ptr<LibarchiveBackend> LibarchiveBackend::probe(ArchiveReader &reader,
                                                            bool preferSevenZipFor7z,
                                                            Probe *outcome, int *error)
{
    Utf8Locale locale;
    std::unique_ptr<LibarchiveBackend> backend(new LibarchiveBackend(reader));
    *outcome = Probe::Unreadable;
    // The running sum is stored on each step, so m_totalSize ends as the combined size of all
    // volumes.
    for (qint64 size = 0; const QString &f : backend->volumes())
        backend->m_totalSize = (size += QFileInfo(f).size());

    for (int attempt = 0; attempt < 2; ++attempt) {
        backend->m_raw = attempt == 1;
        int err = 0;
        struct archive *a = backend->openArchive(&err);
        if (!a) {
            // libarchive picks the format while opening: a readable file it
            // fails on is one whose format it does not know.
            const QFileInfo first(backend->volumes().value(0));
            // A readable file that fails to open gets a raw retry on attempt 0; on attempt 1 it is
            // reported as an unknown format. Any other failure, such as a missing file, is
            // returned as it is.
            if (err == ArchiveError::OpenError && first.isReadable()) {
                if (attempt == 0)
                    continue; // maybe a compressed file that holds no archive
                *outcome = Probe::TrySevenZip;
                *error = ArchiveError::UnknownFormat;
                return nullptr;
            }
            *error = err;
            return nullptr;
        }
        struct archive_entry *header = nullptr;
        const int r = archive_read_next_header(a, &header);
        const int format = archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
        const bool filtered = archive_filter_count(a) > 1;
        // Any file opens in raw mode; only a filter count above one, meaning a real decompressor,
        // makes it a compressed file. Without one, control falls to the final UnknownFormat
        // result.
        if (r >= ARCHIVE_WARN && backend->m_raw && !filtered) {
            // Anything reads as "raw"; only a compressed stream is a file.
            archive_read_free(a);
            break;
        }
        if (r >= ARCHIVE_WARN) {
            backend->m_format = format;
            backend->m_formatName = formatNameOf(a, backend->m_raw);
            // A streamed archive can only be read by decoding in order; extract uses this to drain
            // skipped entries block by block.
            backend->m_streamed = filtered || backend->m_raw;
            // ARCHIVE_EOF means there is no first entry, so header is not inspected.
            bool encrypted = r != ARCHIVE_EOF && archive_entry_is_encrypted(header);
            if (format == ARCHIVE_FORMAT_7ZIP) {
                // The headers are in memory already; look at all of them.
                struct archive_entry *next = nullptr;
                int rr = ARCHIVE_OK;
                // Stops at the first encrypted entry, at EOF, or at an error; rr keeps the last
                // result for the check below.
                while (!encrypted && ((rr = archive_read_next_header(a, &next)) == ARCHIVE_OK ||
                                      rr == ARCHIVE_WARN))
                    encrypted = archive_entry_is_encrypted(next);
                // A header libarchive cannot read (a link whose target is in
                // encrypted data, say) is the 7-Zip program's to read too.
                encrypted = encrypted || (rr != ARCHIVE_EOF && rr < ARCHIVE_WARN);
            }
            archive_read_free(a);
            // A 7z archive that is encrypted, or that the caller wants handled by SevenZip, is
            // handed over, and this backend is dropped.
            if ((encrypted || preferSevenZipFor7z) && format == ARCHIVE_FORMAT_7ZIP) {
                *outcome = Probe::SevenZipFormat;
                return nullptr;
            }
            // Outcome stays Unreadable, so the caller does not try another backend.
            if (encrypted && (format == ARCHIVE_FORMAT_RAR || format == ARCHIVE_FORMAT_RAR_V5)) {
                // Neither libarchive nor this system's 7-Zip can decrypt RAR.
                *error = ArchiveError::Unsupported;
                return nullptr;
            }
            *outcome = Probe::Readable;
            return backend;
        }
        // The first header could not be read; the message is kept as the last error before the
        // handle is freed.
        const QString message =
            QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : "");
        backend->setLastError(message);
        archive_read_free(a);
        if (format == ARCHIVE_FORMAT_7ZIP) {
            // Encrypted headers and methods libarchive lacks.
            *outcome = Probe::SevenZipFormat;
            return nullptr;
        }
        // "ncrypt" matches both "Encrypted" and "encrypted"; any other RAR failure counts as
        // damage.
        if (format == ARCHIVE_FORMAT_RAR || format == ARCHIVE_FORMAT_RAR_V5) {
            *error = message.contains(QLatin1String("ncrypt")) ? ArchiveError::Unsupported
                                                               : ArchiveError::DamagedData;
            return nullptr;
        }
        // A nonzero format means libarchive recognised the file during attempt 0.
        if (format != 0 && !backend->m_raw) {
            // A format libarchive knows, damaged or using something it lacks.
            *outcome = Probe::TrySevenZip;
            *error = ArchiveError::DamagedData;
            return nullptr;
        }
        // An unrecognised, unfiltered file, or any failure in raw mode, ends probing. A filtered
        // stream in attempt 0 goes on to the raw attempt.
        if (!filtered || backend->m_raw)
            break;
        // A compressed stream that holds no archive: one compressed file.
    }
    *outcome = Probe::TrySevenZip;
    *error = ArchiveError::UnknownFormat;
    return nullptr;
}

bool LibarchiveBackend::caresAboutPasswordEncoding() const
{
    // Only for zip is the byte encoding of the password treated as mattering; nextPassphrase
    // encodes the password with passwordEncoding when one is set.
    return m_format == ARCHIVE_FORMAT_ZIP;
}

QString LibarchiveBackend::currentFilename() const
{
    // Names the archive after its first volume, or after an empty path when there are no volumes.
    return QFileInfo(volumes().value(0)).fileName();
}

const char *LibarchiveBackend::passphraseCallback(struct archive *, void *self)
{
    // self is the backend registered in openArchive.
    return static_cast<LibarchiveBackend *>(self)->nextPassphrase();
}

// Round 0 offers the remembered password if it has not yet been tried for this entry; otherwise it
// asks the delegate. Round 1 offers whatever is then stored. Example: "x" fails, and the user
// types "x" again; it is already in m_triedForEntry, so null is returned and libarchive stops
// asking.
const char *LibarchiveBackend::nextPassphrase()
{
    // libarchive asks again after every wrong answer; each password is tried
    // once per entry, and the delegate is asked once per request, so a
    // remembered password that does not fit cannot loop forever.
    for (int round = 0; round < 2; ++round) {
        if (hasPassword()) {
            QByteArray bytes;
            // If encoding to the chosen code page fails, the UTF-8 bytes are used instead.
            if (!passwordEncoding().isEmpty())
                bytes = ArchiveEncodings::encode(password(), passwordEncoding())
                            .value_or(password().toUtf8());
            else
                bytes = password().toUtf8();
            if (!m_triedForEntry.contains(bytes)) {
                m_triedForEntry.insert(bytes);
                // The bytes are kept in a member so the returned pointer stays valid after this
                // function returns.
                m_passphrase = bytes;
                // Tells errorCode that a failure could be a wrong password rather than a missing
                // one.
                m_passwordGiven = true;
                return m_passphrase.constData();
            }
        }
        if (round == 0) {
            if (shouldStop())
                return nullptr;
            askPassword();
            if (shouldStop())
                return nullptr;
        }
    }
    return nullptr;
}

// The order of the checks matters: ENOMEM first, passphrase before checksum, and messages before
// errno. Each substring drops its first letter so that both capitalised and lower-case messages
// match, for example "runcated" for "Truncated" and "truncated".
int LibarchiveBackend::errorCode(struct archive *a, int fallback) const
{
    const int err = archive_errno(a);
    const QString message =
        QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : "");
    if (err == ENOMEM)
        return ArchiveError::OutOfMemory;
    if (message.contains(QLatin1String("assphrase"))) {
        return m_passwordGiven ? ArchiveError::WrongPassword : ArchiveError::PasswordMissing;
    }
    if (message.contains(QLatin1String("ncrypt")) ||
        message.contains(QLatin1String("nsupported")) ||
        message.contains(QLatin1String("not supported")))
        return ArchiveError::Unsupported;
    // With a password given, a bad checksum is taken to mean that the password was wrong.
    if (message.contains(QLatin1String("CRC"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("checksum"), Qt::CaseInsensitive))
        return m_passwordGiven ? ArchiveError::WrongPassword : ArchiveError::ChecksumError;
    if (message.contains(QLatin1String("runcated")) ||
        message.contains(QLatin1String("remature")) || message.contains(QLatin1String("amaged")) ||
        message.contains(QLatin1String("orrupt")) || message.contains(QLatin1String("nvalid")) ||
        message.contains(QLatin1String("ad ")))
        return ArchiveError::DamagedData;
    // Reached only when no message pattern matched.
    if (err == ENOENT || err == EACCES)
        return ArchiveError::OpenError;
    return fallback;
}

ArchiveEncodings::Guess LibarchiveBackend::guessEncoding(const QList<QByteArray> &samples) const
{
    const ArchiveEncodings::Guess guess = ArchiveEncodings::detect(samples);
    // For zip, the detector's guess is passed through preferDosCodePage along with the samples.
    return m_format == ARCHIVE_FORMAT_ZIP ? ArchiveEncodings::preferDosCodePage(samples, guess)
                                          : guess;
}

// Runs at most once, because the flag is set before any work; a failed pass is not retried. It
// reads all headers through a separate handle.
int LibarchiveBackend::ensureGuess()
{
    if (m_guessDone)
        return ArchiveError::NoError;
    m_guessDone = true;
    // All undecodable names of the archive together give the detector enough
    // text to be sure; one short name alone never does.
    int err = 0;
    struct archive *a = openArchive(&err);
    if (!a)
        return err;
    QList<QByteArray> samples;
    QSet<QByteArray> seen;
    struct archive_entry *header = nullptr;
    // Ends at EOF or at the first error; entries after an error are not sampled.
    for (int r; (r = archive_read_next_header(a, &header)) == ARCHIVE_OK || r == ARCHIVE_WARN;) {
        const char *p = archive_entry_pathname(header);
        if (!p)
            continue;
        const QByteArray raw(p);
        // Each distinct invalid name is sampled once.
        if (!isValidUtf8(raw) && !seen.contains(raw)) {
            seen.insert(raw);
            samples.append(raw);
        }
        if (shouldStop())
            break;
    }
    archive_read_free(a);
    m_guess = guessEncoding(samples);
    return shouldStop() ? ArchiveError::Break : ArchiveError::NoError;
}

// Results are cached by raw bytes, so the delegate is asked once per distinct name. An empty
// answer from the delegate, or a stop request, cancels with Break.
int LibarchiveBackend::decodeUndecodable(const QByteArray &raw, QString *text)
{
    const auto cached = m_decoded.constFind(raw);
    if (cached != m_decoded.constEnd()) {
        *text = cached.value();
        return ArchiveError::NoError;
    }
    const int guessed = ensureGuess();
    if (guessed != ArchiveError::NoError)
        return guessed;
    const UndecodableName name(raw, m_guess.encoding, m_guess.confidence);
    QString encoding = m_guess.encoding;
    if (delegate()) {
        encoding = delegate()->encodingNameForUndecodableName(name);
        if (encoding.isEmpty() || shouldStop())
            return ArchiveError::Break;
    }
    // ISO-8859-1 maps every byte to a character, so the fallback always yields text.
    if (encoding.isEmpty() || !ArchiveEncodings::isKnownEncoding(encoding))
        encoding = QStringLiteral("ISO-8859-1");
    *text = ArchiveEncodings::decode(raw, encoding);
    m_decoded.insert(raw, *text);
    return ArchiveError::NoError;
}

// unsafeName gets the name as stored, before the leading and trailing slashes are stripped, so
// that SafeWriter can judge it. With decode false, an undecodable name is shown as Latin-1 for
// now, and the return value is always NoError.
int LibarchiveBackend::describe(struct archive_entry *header, int index, ArchiveEntry *entry,
                                QString *unsafeName, bool decode)
{
    entry->index = index;
    QString text;
    if (m_raw) {
        // In raw mode the name comes from the archive's own file name, not from the header.
        text = rawEntryName(path());
        entry->rawName = text.toUtf8();
    } else if (const char *p = archive_entry_pathname(header)) {
        entry->rawName = QByteArray(p);
        if (isValidUtf8(entry->rawName)) {
            text = QString::fromUtf8(entry->rawName);
        } else {
            entry->nameWasUndecodable = true;
            if (decode) {
                const int result = decodeUndecodable(entry->rawName, &text);
                if (result != ArchiveError::NoError)
                    return result;
            } else {
                text = QString::fromLatin1(entry->rawName);
            }
        }
    } else if (const wchar_t *w = archive_entry_pathname_w(header)) {
        text = QString::fromWCharArray(w);
        entry->rawName = text.toUtf8();
    } else if (const char *u = archive_entry_pathname_utf8(header)) {
        text = QString::fromUtf8(u);
        entry->rawName = text.toUtf8();
    }
    *unsafeName = text;
    // The listing form: no leading "/" or "./", no trailing "/".
    QString name = text;
    while (name.startsWith(QLatin1String("./")))
        name.remove(0, 2);
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (name == QLatin1String("."))
        name.clear();
    entry->name = name;

    const mode_t type = archive_entry_filetype(header);
    entry->isDir = type == AE_IFDIR;
    entry->isSymlink = type == AE_IFLNK;
    if (const char *hard = archive_entry_hardlink(header)) {
        entry->isHardLink = true;
        entry->linkTarget = QString::fromUtf8(hard);
    } else if (entry->isSymlink) {
        const char *target = archive_entry_symlink(header);
        entry->linkTarget = target ? QString::fromUtf8(target) : QString();
    }
    // In raw mode the size is always reported as unknown; directories always get 0.
    entry->size = archive_entry_size_is_set(header) && !m_raw ? qint64(archive_entry_size(header))
                                                              : ArchiveEntry::UnknownSize;
    if (entry->isDir)
        entry->size = 0;
    entry->isEncrypted = archive_entry_is_encrypted(header);
    if (archive_entry_mtime_is_set(header))
        entry->modificationDate =
            QDateTime::fromMSecsSinceEpoch(qint64(archive_entry_mtime(header)) * 1000 +
                                           archive_entry_mtime_nsec(header) / 1000000);
    entry->permissions = archive_entry_perm(header);
    return ArchiveError::NoError;
}

// index counts every header, including the skipped root, so that indices match those extract
// counts and settings.selected holds.
int LibarchiveBackend::list(QList<ArchiveEntry> &entries)
{
    Utf8Locale locale;
    int err = 0;
    struct archive *a = openArchive(&err);
    if (!a)
        return err;
    // Collect every header first so that undecodable names are guessed
    // together before the delegate is asked about any of them.
    QList<ArchiveEntry> raw;
    QList<QByteArray> samples;
    QSet<QByteArray> seen;
    int result = ArchiveError::NoError;
    struct archive_entry *header = nullptr;
    for (int index = 0;; ++index) {
        if (shouldStop()) {
            result = ArchiveError::Break;
            break;
        }
        const int r = archive_read_next_header(a, &header);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN) {
            setLastError(QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : ""));
            // A non-fatal failure that still produced a header is listed; a fatal one, or one with
            // no header, ends the listing.
            if (r == ARCHIVE_FATAL || !header) {
                result = errorCode(a, ArchiveError::ReadError);
                break;
            }
        }
        ArchiveEntry entry;
        entry.index = index;
        if (!m_raw) {
            if (const char *p = archive_entry_pathname(header)) {
                const QByteArray bytes(p);
                if (!isValidUtf8(bytes) && !seen.contains(bytes)) {
                    seen.insert(bytes);
                    samples.append(bytes);
                }
            }
        }
        QString unused;
        // decode false never fails, so the result is ignored; names are decoded in the second
        // pass.
        describe(header, index, &entry, &unused, false);
        // The root folder itself ("." in ISO images) is no entry of its own.
        if (!entry.name.isEmpty() || entry.nameWasUndecodable)
            raw.append(entry);
    }
    archive_read_free(a);
    if (result == ArchiveError::Break)
        return result;

    m_guess = guessEncoding(samples);
    // Marking the guess done keeps decodeUndecodable from reopening the archive through
    // ensureGuess.
    m_guessDone = true;
    for (ArchiveEntry &entry : raw) {
        if (!entry.nameWasUndecodable)
            continue;
        QString text;
        const int decoded = decodeUndecodable(entry.rawName, &text);
        if (decoded != ArchiveError::NoError)
            return decoded;
        while (text.startsWith(QLatin1String("./")))
            text.remove(0, 2);
        while (text.startsWith(QLatin1Char('/')))
            text.remove(0, 1);
        while (text.endsWith(QLatin1Char('/')))
            text.chop(1);
        entry.name = text;
    }
    // After a read error, the entries read so far are still delivered along with the error. After
    // Break or a decoding failure, entries is left untouched.
    entries = raw;
    return result;
}

// The writer's root is opened before the archive. For each entry, the password state is reset,
// unselected entries are skipped, the name is decoded and split, the entry is written by its type,
// and the delegate judges the result.
int LibarchiveBackend::extract(const QString &folder, const ExtractionSettings &settings)
{
    Utf8Locale locale;
    SafeWriter writer;
    int result = writer.openRoot(folder);
    if (result != ArchiveError::NoError)
        return result;
    writer.setRestorePermissions(settings.propagateMetadata);
    writer.setRenameOnConflict(settings.renameOnConflict);

    int err = 0;
    struct archive *a = openArchive(&err);
    if (!a)
        return err;

    QElapsedTimer clock;
    clock.start();
    qint64 lastReportBytes = 0;
    qint64 lastReportMs = 0;
    std::vector<char> zeros;

    // Counts bytes read by the final filter, which is the file data, capped at m_totalSize so
    // overall progress never passes the total.
    auto totalDone = [&] { return qMin<qint64>(archive_filter_bytes(a, -1), m_totalSize); };

    int firstEntryError = ArchiveError::NoError;
    struct archive_entry *header = nullptr;
    for (int index = 0;; ++index) {
        if (shouldStop()) {
            result = ArchiveError::Break;
            break;
        }
        // Each password may be offered again for the new entry, and errorCode judges each entry by
        // its own password use.
        m_triedForEntry.clear();
        m_passwordGiven = false;
        const int r = archive_read_next_header(a, &header);
        if (r == ARCHIVE_EOF)
            break;
        // A non-fatal header failure skips the entry, but index still advances so later indices
        // stay aligned with list.
        if (r < ARCHIVE_WARN) {
            setLastError(QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : ""));
            if (r == ARCHIVE_FATAL) {
                result = errorCode(a, ArchiveError::ReadError);
                break;
            }
            continue;
        }
        if (settings.onlySelected && !settings.selected.contains(index)) {
            // Passing over a compressed stream means decompressing it; do it
            // block by block so that a stop request is heard at once.
            if (m_streamed) {
                const void *buffer = nullptr;
                size_t size = 0;
                la_int64_t offset = 0;
                int rr;
                while (!shouldStop() &&
                       (rr = archive_read_data_block(a, &buffer, &size, &offset)) == ARCHIVE_OK) {
                }
            }
            continue;
        }

        ArchiveEntry entry;
        QString unsafeName;
        // Fails only when the encoding guess fails or the delegate cancels the choice of an
        // encoding; either ends extraction.
        const int described = describe(header, index, &entry, &unsafeName, true);
        if (described != ArchiveError::NoError) {
            result = described;
            break;
        }

        QString written;
        QString detail;
        int entryError = ArchiveError::NoError;
        QStringList components;
        entryError = SafeWriter::splitPath(unsafeName, &components);
        const mode_t type = archive_entry_filetype(header);
        // Names such as "/" or "." split into no components; only a directory may have none (the
        // root itself).
        if (entryError == ArchiveError::NoError && components.isEmpty() && type != AE_IFDIR)
            entryError = ArchiveError::UnsafePath;
        if (entryError != ArchiveError::NoError) {
            detail = unsafeName;
        } else if (entry.isHardLink) {
            QStringList target;
            // Any rejection of the hard link's target is reported as UnsafeLink.
            entryError = SafeWriter::splitPath(entry.linkTarget, &target);
            if (entryError != ArchiveError::NoError)
                entryError = ArchiveError::UnsafeLink;
            else
                entryError = writer.makeHardLink(components, target, &written);
            detail = entryError ? writer.lastDetail() + QLatin1String(" -> ") + entry.linkTarget
                                : QString();
        } else if (type == AE_IFDIR) {
            entryError =
                writer.makeDirectory(components, entry.permissions, entry.modificationDate);
            written = writer.pathOf(components);
            detail = entryError ? writer.lastDetail() : QString();
        } else if (type == AE_IFLNK) {
            entryError =
                writer.makeSymlink(components, entry.linkTarget, entry.modificationDate, &written);
            detail = entryError ? entry.linkTarget : QString();
        } else if (type != AE_IFREG && !m_raw && type != 0) {
            entryError = ArchiveError::SpecialFile;
            detail = unsafeName;
        } else {
            entryError = writer.beginFile(components);
            qint64 position = 0;
            qint64 entryDone = 0;
            const qint64 entrySize = entry.size;
            while (entryError == ArchiveError::NoError) {
                if (shouldStop()) {
                    entryError = ArchiveError::Break;
                    break;
                }
                const void *buffer = nullptr;
                size_t size = 0;
                la_int64_t offset = 0;
                const int rr = archive_read_data_block(a, &buffer, &size, &offset);
                if (rr == ARCHIVE_EOF)
                    break;
                // A warning here is damaged data ("ZIP bad CRC"): the file
                // is not delivered as if it were whole.
                if (rr <= ARCHIVE_WARN) {
                    entryError = errorCode(a, ArchiveError::ReadError);
                    detail =
                        QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : "");
                    if (rr == ARCHIVE_FATAL)
                        result = entryError;
                    break;
                }
                // A gap in offsets is a sparse hole. Example: 4096 bytes at 0, then a block at
                // 8192, makes the writer seek to 8192.
                if (offset != position) {
                    entryError = writer.seek(offset);
                    position = offset;
                }
                if (entryError == ArchiveError::NoError && size > 0)
                    entryError = writer.write(static_cast<const char *>(buffer), size);
                position += qint64(size);
                entryDone += qint64(size);
                if (entryError != ArchiveError::NoError) {
                    detail = writer.lastDetail();
                    break;
                }
                const qint64 now = clock.elapsed();
                // entryDone < lastReportBytes makes a report fire as soon as a new entry starts
                // below the previous mark. lastReportMs is shared across entries, so the time
                // limit spans them.
                if (delegate() &&
                    (entryDone - lastReportBytes >= ProgressBytes ||
                     now - lastReportMs >= ProgressMs || entryDone < lastReportBytes)) {
                    lastReportBytes = entryDone;
                    lastReportMs = now;
                    delegate()->progress(entry, entryDone, entrySize, totalDone(), m_totalSize);
                }
            }
            // Only a sparse file may end in a hole its data does not cover;
            // data that stops short of any other entry's size is damaged (or
            // a small archive claiming terabytes).
            if (entryError == ArchiveError::NoError && entrySize != ArchiveEntry::UnknownSize &&
                position < entrySize) {
                // A sparse file's trailing hole is covered by growing the file to its declared
                // size. Example: data ending at 600 of 1000 bytes without sparse regions gives
                // "600 of 1000 bytes".
                if (archive_entry_sparse_count(header) > 0) {
                    entryError = writer.setSize(entrySize);
                } else {
                    entryError = ArchiveError::ReadError;
                    detail = QStringLiteral("%1 of %2 bytes").arg(position).arg(entrySize);
                }
            }
            // Only a file read and written without error is committed; any failure aborts it
            // instead.
            if (entryError == ArchiveError::NoError) {
                entryError = writer.commitFile(entry.permissions, entry.modificationDate, &written);
                if (entryError != ArchiveError::NoError)
                    detail = writer.lastDetail();
            } else {
                writer.abortFile();
            }
            // Resets the byte mark so the next file's first reports are measured from zero.
            lastReportBytes = 0;
        }

        if (entryError == ArchiveError::Break) {
            result = ArchiveError::Break;
            break;
        }
        // When the writer names nothing, the delegate is still told the intended path.
        if (written.isEmpty())
            written = writer.pathOf(components);
        if (delegate()) {
            // Marks the entry complete before its result; an unknown size is shown as 0 of
            // unknown.
            delegate()->progress(entry, entry.size == ArchiveEntry::UnknownSize ? 0 : entry.size,
                                 entry.size, totalDone(), m_totalSize);
            const bool goOn = delegate()->entryResult(entry, written, entryError, detail);
            if (!goOn || shouldStop()) {
                result = ArchiveError::Break;
                break;
            }
        }
        // At this point, result is set only by a fatal data read, after the delegate has been told
        // about the entry.
        if (result != ArchiveError::NoError)
            break; // the archive itself cannot be read further
        if (entryError != ArchiveError::NoError && firstEntryError == ArchiveError::NoError)
            firstEntryError = entryError;
    }
    // Entry failures were the delegate's to judge; a chosen set of entries
    // reports its first failure to its caller as well.
    if (result == ArchiveError::NoError && settings.onlySelected)
        result = firstEntryError;
    archive_read_free(a);
    writer.finish();
    return result;
}
