#include "archive/SimpleArchiveExtractor.h"

#include "archive/ArchiveError.h"

#include <QFileInfo>

SimpleArchiveExtractor::~SimpleArchiveExtractor() = default;

std::unique_ptr<SimpleArchiveExtractor>
SimpleArchiveExtractor::create(const QString &path, const QString &sevenZipProgram, int *error)
{
    auto reader = ArchiveReader::open(path, nullptr, sevenZipProgram, error);
    if (!reader)
        return nullptr;
    std::unique_ptr<SimpleArchiveExtractor> extractor(new SimpleArchiveExtractor);
    extractor->m_reader = std::move(reader);
    extractor->m_enclosingName = defaultEnclosingFolderName(path);
    return extractor;
}

void SimpleArchiveExtractor::setDelegate(ArchiveDelegate *delegate)
{
    m_reader->setDelegate(delegate);
}

QString SimpleArchiveExtractor::defaultEnclosingFolderName(const QString &archivePath)
{
    return QFileInfo(archivePath).completeBaseName();
}

int SimpleArchiveExtractor::parse() { return m_reader->parse(); }

int SimpleArchiveExtractor::unarchive() { return ArchiveError::Unsupported; }
