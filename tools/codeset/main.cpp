// codeset [-g | -j | -s | -e] [file]: the editor's Japanese code-set
// detection and conversion on a file (or standard input), for a person to
// compare with other tools. -g prints the detected set under the names nkf
// uses; -j, -s and -e write the text converted to JIS, Shift-JIS or EUC-JP
// to standard output (a text whose set is not detected, or already the
// target, is written as it is).
#include "cmd/qm/Codeset.h"
#include "cmd/qm/Kanji.h"
#include "tez/base/FileText.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: codeset [-g | -j | -s | -e] [file]\n", stderr);
    return 2;
}

const char* detectedName(int detected)
{
    switch (detected) {
    case kKanjiEnd:
    case kKanjiUndecided: return "ASCII";
    case kKanjiJis: return "ISO-2022-JP";
    case kKanjiSjis: return "Shift_JIS";
    case kKanjiEuc: return "EUC-JP";
    case kKanjiKana: return "undecided: half-width katakana first";
    case kKanjiJisKana: return "undecided: JIS katakana escape first";
    case kKanjiEucKana: return "undecided: EUC-JP katakana first";
    default: return "undecided: JIS single-byte escape first";
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || std::strlen(argv[1]) != 2 || argv[1][0] != '-')
        return usage();
    int target = 0;
    switch (argv[1][1]) {
    case 'g': break;
    case 'j': target = kCodesetJis; break;
    case 's': target = kCodesetSjis; break;
    case 'e': target = kCodesetEuc; break;
    default: return usage();
    }

    std::string text;
    bool read = argc == 3 ? readFileText(argv[2], &text) : readStreamText(stdin, &text);
    if (!read) {
        std::fprintf(stderr, "codeset: cannot read %s\n", argc == 3 ? argv[2] : "the standard input");
        return 1;
    }
    if (target == 0) {
        std::printf("%s\n", detectedName(kanjiDetect(nullptr, text.c_str())));
        return 0;
    }
    int detected = 0;
    char* result = convertCodeset(&text[0], target, &detected);
    std::fwrite(result, 1, std::strlen(result), stdout);
    if (result != text.c_str())
        delete[] result;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
