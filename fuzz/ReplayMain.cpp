// The fuzz targets' driver in the normal build (and under the sanitizer
// build): every file given (or found in the folders given) is run once, then
// a fixed number of inputs made from them by random cuts, flips, inserts and
// splices. Deterministic for a given seed, so a failure can be repeated:
//
//   fuzz_<target>_replay [--runs N] [--seed S] FILE|FOLDER...
#include "FuzzTarget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Returns the whole file as bytes. A file that cannot be read gives an empty input.
static Bytes readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies one seed chosen at random, or starts empty when there are none, then applies 1 to 8
// edits, each of one of seven kinds.
static Bytes mutate(const std::vector<Bytes> &seeds, std::mt19937 &random)
{
    // pick(n) returns a value in [0, n). For n = 0 it returns 0 without taking a modulo by zero.
    auto pick = [&](size_t n) { return n ? size_t(random() % n) : size_t(0); };
    Bytes data = seeds.empty() ? Bytes() : seeds[pick(seeds.size())];
    const int steps = 1 + int(random() % 8);
    for (int i = 0; i < steps; ++i) {
        switch (random() % 7) {
        case 0: // flip a bit
            if (!data.empty())
                data[pick(data.size())] ^= uint8_t(1u << (random() % 8));
            break;
        case 1: // a byte that parsers like
        {
            static const uint8_t special[] = {0, 0xff, 0x7f, 0x80, '\n', '\r', ' ', '-', ':',
                                              '%', '|', '/', '.', '0', '9'};
            if (!data.empty())
                data[pick(data.size())] = special[pick(sizeof special)];
            break;
        }
        case 2: // cut
            // The new length is anywhere from 0 to the current size, inclusive.
            data.resize(pick(data.size() + 1));
            break;
        case 3: // remove a run
            if (!data.empty()) {
                const size_t at = pick(data.size());
                // The run length of 1 to 64 is clamped to the end of the data. With a size of 10
                // and at = 8, at most 2 bytes go.
                const size_t n = std::min(data.size() - at, 1 + pick(64));
                data.erase(data.begin() + long(at), data.begin() + long(at + n));
            }
            break;
        case 4: // insert random bytes
        {
            const size_t at = pick(data.size() + 1);
            Bytes more(1 + pick(32));
            for (auto &b : more)
                b = uint8_t(random());
            data.insert(data.begin() + long(at), more.begin(), more.end());
            break;
        }
        case 5: // duplicate a run
            // Duplication only happens below 1 MiB, so repeated steps cannot grow an input without
            // bound.
            if (!data.empty() && data.size() < (1u << 20)) {
                const size_t at = pick(data.size());
                const size_t n = std::min(data.size() - at, 1 + pick(256));
                Bytes run(data.begin() + long(at), data.begin() + long(at + n));
                data.insert(data.begin() + long(pick(data.size() + 1)), run.begin(), run.end());
            }
            break;
        case 6: // splice with another seed
            if (!seeds.empty()) {
                const Bytes &other = seeds[pick(seeds.size())];
                // Keeps a prefix of the data and appends a suffix of another seed, starting at
                // from. Either part may be empty.
                const size_t keep = pick(data.size() + 1);
                const size_t from = pick(other.size() + 1);
                data.resize(keep);
                data.insert(data.end(), other.begin() + long(from), other.end());
            }
            break;
        }
    }
    return data;
}

int main(int argc, char **argv)
{
    long runs = 2000;
    unsigned seed = 1;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        // --runs and --seed only take the next argument when one exists. Arguments that are
        // neither a folder nor an existing path are skipped.
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::atol(argv[++i]);
        } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::filesystem::is_directory(argv[i])) {
            for (const auto &entry : std::filesystem::recursive_directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else if (std::filesystem::exists(argv[i])) {
            files.emplace_back(argv[i]);
        }
    }
    // Sorting fixes the order in which files are read whatever order the directory listing gives,
    // so the seed index that pick() chooses means the same file on every run.
    std::sort(files.begin(), files.end());
    // The initialiser runs once before any input.
    LLVMFuzzerInitialize(&argc, &argv);

    std::vector<Bytes> seeds;
    for (const auto &file : files) {
        // Each file is run once unchanged before any mutations.
        seeds.push_back(readFile(file));
        LLVMFuzzerTestOneInput(seeds.back().data(), seeds.back().size());
    }
    // One generator serves all runs, so the same seed and the same files repeat the whole sequence
    // of inputs.
    std::mt19937 random(seed);
    for (long i = 0; i < runs; ++i) {
        const Bytes data = mutate(seeds, random);
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("%zu files and %ld mutated inputs ran (seed %u)\n", files.size(), runs, seed);
    return 0;
}
