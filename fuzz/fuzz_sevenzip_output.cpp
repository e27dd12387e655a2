// The 7-Zip runner's readers of progress (standard output) and of errors
// (standard error, read in pieces across chunks): arbitrary chunks, cut at
// arbitrary places, never crash them, and a message split over chunks is
// recognised as when it comes whole.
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
        const bool p = reportsPermissionDenied(text);
        const bool w = reportsWrongPassword(text);
        permission = permission || p;
        wrong = wrong || w;
        if (p || w)
            lines.clear();
    }
    // A message that is there whole is found whatever the cuts (unless an
    // earlier message was recognised and cleared the lines first).
    if (reportsWrongPassword(all) && !permission)
        FUZZ_CHECK(wrong);

    // The program's text round trip.
    (void)SevenZipText::decode(all);
    (void)SevenZipText::hasRawBytes(SevenZipText::decode(all));
    return 0;
}
