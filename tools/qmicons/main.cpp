// Draws the editor's pictures and writes them as GIF files into
// <directory>/icon (the large set) and <directory>/icon18 (the small set).
// The committed pictures are this program's output:
//   qmicons src/cmd/qm
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "Icons.h"

namespace {

bool writeOne(const Icon& icon, const std::string& dir, int width, int height)
{
    Picture picture(width, height, double(width) / icon.width);
    icon.draw(picture);
    const std::string path = dir + "/" + icon.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || picture.writeGif(out) != 0) {
        std::fprintf(stderr, "qmicons: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qmicons directory\n");
        return 2;
    }
    const std::string large = std::string(argv[1]) + "/icon";
    const std::string small = large + "18";
    for (const std::string& dir : {large, small}) {
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "qmicons: cannot make %s\n", dir.c_str());
            return 1;
        }
    }
    bool ok = true;
    for (const Icon& icon : allIcons()) {
        ok = writeOne(icon, large, icon.width, icon.height) && ok;
        ok = writeOne(icon, small, icon.smallWidth, icon.smallHeight) && ok;
    }
    return ok ? 0 : 1;
}
