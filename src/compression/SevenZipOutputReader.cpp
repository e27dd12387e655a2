#include "compression/SevenZipOutputReader.h"

#include <QStringList>

namespace SevenZipOutputReader
{

namespace
{

// Leading blanks allowed; reading stops at the first character that cannot
// continue a number; nothing readable gives 0.
float leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    bool dot = false;
    while (i < text.size() && (text.at(i).isDigit() || (!dot && text.at(i) == u'.'))) {
        if (text.at(i) == u'.')
            dot = true;
        ++i;
    }
    bool ok = false;
    const float value = text.mid(start, i - start).toFloat(&ok);
    return ok ? value : 0.0f;
}

} // namespace

OutputReport readStandardOutput(const QByteArray &chunk)
{
    OutputReport report;
    if (chunk.isEmpty())
        return report;
    const QString text = QString::fromUtf8(chunk);
    if (text.contains(QLatin1String(" bytes ("))) {
        const QString last = text.split(QStringLiteral(", ")).constLast();
        report.archiveFileSize = leadingNumber(last.split(QStringLiteral(" bytes (")).constFirst());
        return report;
    }
    if (!text.startsWith(u'\n') && text.contains(u'%')) {
        const QString before = text.left(text.indexOf(u'%'));
        // Fewer than two characters before "%": read what there is.
        report.progress = leadingNumber(QStringView(before).right(2));
    }
    return report;
}

bool reportsPermissionDenied(const QByteArray &errorChunk)
{
    const QString text = QString::fromUtf8(errorChunk);
    if (text.contains(QLatin1String("WARNING: Permission denied")))
        return true;
    const qsizetype warning = text.indexOf(QLatin1String("WARNING: errno="));
    if (warning < 0)
        return false;
    const qsizetype end = text.indexOf(u'\n', warning);
    const QStringView line = QStringView(text).mid(warning, end < 0 ? -1 : end - warning);
    return line.contains(QLatin1String("Permission denied"));
}

bool reportsWrongPassword(const QByteArray &errorChunk)
{
    const QString text = QString::fromUtf8(errorChunk);
    // The program may start a chunk with a line feed before "ERROR:".
    const QString trimmed = text.trimmed();
    return trimmed.startsWith(QLatin1String("ERROR:")) &&
           trimmed.contains(QLatin1String("Wrong password"));
}

QByteArray ErrorLines::add(const QByteArray &chunk)
{
    const QByteArray text = m_tail + chunk;
    // Enough of the past for a message split over several chunks.
    m_tail = text.right(1024);
    return text;
}

} // namespace SevenZipOutputReader
