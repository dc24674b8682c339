// The editor's entry point. For now it only answers "-v" with the version
// report; the start-up of the editor window comes with the editor shell.
#include <cstdio>
#include <cstring>

namespace {

const char kVersion[] = "2.0";
const char kLevel[] = "961216";

// "MMDD" of the build date; __DATE__ reads "Mmm dd yyyy".
void compilationDate(char out[5])
{
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    int month = 1;
    for (int i = 0; i < 12; ++i) {
        if (std::strncmp(months + 3 * i, date, 3) == 0) {
            month = i + 1;
            break;
        }
    }
    int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    out[0] = static_cast<char>('0' + month / 10);
    out[1] = static_cast<char>('0' + month % 10);
    out[2] = static_cast<char>('0' + day / 10);
    out[3] = static_cast<char>('0' + day % 10);
    out[4] = '\0';
}

int writeVersion(const char* target)
{
    FILE* out = stdout;
    if (target && *target && std::strcmp(target, "-") != 0) {
        out = std::fopen(target, "w");
        if (!out) {
            std::fprintf(stderr, "qm: cannot write the version report to %s\n", target);
            return 1;
        }
    }
    char date[5];
    compilationDate(date);
    std::fprintf(out, "version: %s\nlevel: %s\ncompilationDate: %s\nostype: %s\n",
                 kVersion, kLevel, date, "OS/2");
    if (out != stdout)
        std::fclose(out);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0)
            return writeVersion(i + 1 < argc ? argv[i + 1] : "-");
    }
    std::fprintf(stderr, "qm: the editor window is not built yet; use -v\n");
    return writeVersion("-");
}
