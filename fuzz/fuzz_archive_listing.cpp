// The archive-reading library opening and listing arbitrary bytes as an
// archive (libarchive; the 7-Zip program is left out so that every input
// costs microseconds, not a process).
#include "FuzzTarget.h"
#include "MemoryFile.h"

#include "archive/ArchiveDelegate.h"
#include "archive/ArchiveReader.h"
#include "archive/UndecodableName.h"

#include <QCoreApplication>
#include <QString>

namespace
{
// Set once by LLVMFuzzerInitialize; every input is held through it, so inputs must not run before
// initialisation.
MemoryFile *memoryFile = nullptr;

class Delegate : public ArchiveDelegate
{
public:
    // Counts both kinds of callback together, starting from zero for each input because each input
    // builds a fresh Delegate.
    int questions = 0;
    QString encodingNameForUndecodableName(const UndecodableName &name) override
    {
        ++questions;
        (void)name.decodes(QStringLiteral("windows-1252"));
        // The first, third and later odd-numbered calls answer GB18030 and the even ones an empty
        // string, so both answers are exercised.
        return questions & 1 ? QStringLiteral("GB18030") : QString();
    }
    void passwordNeeded(ArchiveReader &reader) override
    {
        // The counter is shared with name questions: a password is set only while the combined
        // count stays below three.
        if (++questions < 3)
            reader.setPassword(QStringLiteral("secret"));
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, so one application object is built once and outlives every input.
    static QCoreApplication app(*argc, *argv);
    static MemoryFile file("fuzz-archive");
    memoryFile = &file;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = memoryFile->hold(data, size);
    Delegate delegate;
    int error = 0;
    auto reader = ArchiveReader::open(path, &delegate, QStringLiteral("/nonexistent/7zz"), &error);
    if (!reader)
        return 0;
    reader->parse();
    const int count = reader->numberOfEntries();
    // The cap of 10000 bounds the work for an input whose count is huge.
    for (int i = 0; i < count && i < 10000; ++i)
        (void)reader->entry(i);
    return 0;
}
