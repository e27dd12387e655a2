#pragma once

// Every fuzz target defines LLVMFuzzerTestOneInput (and may define
// LLVMFuzzerInitialize). Built with -fsanitize=fuzzer, libFuzzer drives it;
// in the normal build the replay driver (ReplayMain.cpp) feeds it its
// corpus, its regression inputs and mutations of them.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);

// Stops the run the way a sanitizer would, so that both drivers see a crash.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            __builtin_printf("FUZZ_CHECK failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);  \
            __builtin_trap();                                                                   \
        }                                                                                       \
    } while (0)
