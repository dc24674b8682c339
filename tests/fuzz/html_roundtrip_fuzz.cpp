// Any text read as a page and written, then read and written again, gives
// the same text, and the first write keeps the words a reader of the input
// sees. The first byte chooses how it is read: bit 0 code page 932 (else
// the single-byte page), bit 1 as a fragment (else a document), bit 2 with
// unknown tags kept.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "os2nls.h"
#include "roundtrip_input.h"
#include "support/round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input;
    const int mode = fuzzround::readInput(data, size, &input);
    if (mode < 0)
        return 0;
    qlmtest::KeepUnknownTags keep(mode & 4 ? 1 : 0);
    const bool fragment = (mode & 2) != 0;

    const std::string first = qlmtest::writeParsed(input, fragment);
    const std::string second = qlmtest::writeParsed(first, fragment);
    if (second != first)
        fuzzround::fail("written again, the page changed", first, second);
    const std::vector<std::string> words = qlmtest::visibleWords(input, fragment);
    const std::vector<std::string> kept = qlmtest::visibleWords(first, fragment);
    if (kept != words) {
        std::string a, b;
        for (const std::string& w : words)
            a += w + "|";
        for (const std::string& w : kept)
            b += w + "|";
        std::fprintf(stderr, "words of the input: %s\nwords written:      %s\n", a.c_str(), b.c_str());
        fuzzround::fail("the first write lost or changed words", input, first);
    }
    return 0;
}
