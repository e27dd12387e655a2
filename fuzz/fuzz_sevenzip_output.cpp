// The 7-Zip runner's readers of progress (standard output) and of errors
// (standard error, read in pieces across chunks): arbitrary chunks, cut at
// arbitrary places, never crash them. The error stream is read the way the
// runners read it: the accumulated text from its first "ERROR:" on.
#include "FuzzTarget.h"

#include "compression/SevenZipOutputReader.h"
#include "compression/SevenZipText.h"

#include <QByteArray>
#include <cmath>

using namespace SevenZipOutputReader;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int cut = data[0];
    const QByteArray all(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const OutputReport whole = readStandardOutput(all);
    if (whole.progress)
        FUZZ_CHECK(!std::isnan(*whole.progress));

    // The error stream in chunks of `cut` bytes (at least one).
    const qsizetype step = qMax(1, cut);
    ErrorLines lines;
    bool permission = false, wrong = false;
    for (qsizetype at = 0; at < all.size(); at += step) {
        const QByteArray text = lines.add(all.mid(at, step));
        (void)readStandardOutput(all.mid(at, step));
        const qsizetype error = text.indexOf("ERROR:");
        const bool p = reportsPermissionDenied(text);
        const bool w = error >= 0 && reportsWrongPassword(text.mid(error));
        permission = permission || p;
        wrong = wrong || w;
        if (p || w)
            lines.clear();
    }
    // Within the history the reader keeps (1 KiB), the cuts do not matter.
    // (Across more than that they may: "ERROR:" and "Wrong password" far
    // apart are not one message.)
    if (all.size() <= 1024 && !permission) {
        const qsizetype error = all.indexOf("ERROR:");
        if (error >= 0 && reportsWrongPassword(all.mid(error)))
            FUZZ_CHECK(wrong);
    }

    // The program's text round trip.
    (void)SevenZipText::decode(all);
    (void)SevenZipText::hasRawBytes(SevenZipText::decode(all));
    return 0;
}
