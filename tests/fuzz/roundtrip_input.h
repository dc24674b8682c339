// What the round-trip fuzz targets share: the input's first byte chooses
// how the rest is read (bit 0: code page 932, else the single-byte page;
// the target gives the other bits their meaning), and a failed check
// shows the two texts it compared before it stops the run.
#ifndef QLM_TESTS_FUZZ_ROUNDTRIP_INPUT_H
#define QLM_TESTS_FUZZ_ROUNDTRIP_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "os2nls.h"

namespace fuzzround {

// The mode byte, or -1 for an empty input; *text gets the rest up to a
// NUL (the readers take C strings: a NUL ends the text as it ends a file's).
// Sets the process code page the mode names.
inline int readInput(const uint8_t* data, size_t size, std::string* text)
{
    if (size < 1)
        return -1;
    text->assign(reinterpret_cast<const char*>(data + 1), size - 1);
    text->resize(text->find('\0') == std::string::npos ? text->size() : text->find('\0'));
    qlmSetCodePage(data[0] & 1 ? QLM_CP_SJIS : QLM_CP_SBCS);
    return data[0];
}

[[noreturn]] inline void fail(const char* what, const std::string& a, const std::string& b)
{
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, a.c_str(), b.c_str());
    __builtin_trap();
}

} // namespace fuzzround

#endif
