// A program that records the arguments it was started with, for the tests
// of starting outside programs: each argument after the program's name,
// each ended by a NUL, into the file that QLM_ARGV_FILE names. The file is
// written under another name and renamed, so that a reader never sees half.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* out = std::getenv("QLM_ARGV_FILE");
    if (!out || !*out)
        return 2;
    const std::string partial = std::string(out) + ".part";
    FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::string(argv[i]).size() + 1, f);
    if (std::fclose(f) != 0)
        return 1;
    return std::rename(partial.c_str(), out) == 0 ? 0 : 1;
}
