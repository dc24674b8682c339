// The editor's entry point. For now it only answers "-v" with the version
// report; the start-up of the editor window comes with the editor shell.
#include "cmd/qm/Version.h"

#include <cstdio>
#include <cstring>

namespace {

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
                 kProgramVersion, kProgramLevel, date, "OS/2");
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
