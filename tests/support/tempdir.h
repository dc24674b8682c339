// A temporary directory for tests, removed with everything in it when the
// object goes.
#ifndef QLM_TESTS_SUPPORT_TEMPDIR_H
#define QLM_TESTS_SUPPORT_TEMPDIR_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <dirent.h>

namespace qlmtest {

class TempDir {
public:
    explicit TempDir(const char* prefix = "qlm")
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (mkdtemp(&pattern[0]))
            path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The path of a file below the directory.
    std::string file(const char* name) const { return path_ + "/" + name; }
    // Writes a file below the directory.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path_ + "/" + name) << text; }
    // The whole of a file below the directory; "" when it cannot be read.
    std::string read(const std::string& name) const
    {
        std::ifstream in(path_ + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in the directory or a folder below it, as the file system
    // holds them, without those that begin with ".".
    std::set<std::string> names(const std::string& folder = "") const
    {
        std::set<std::string> out;
        if (DIR* d = opendir((folder.empty() ? path_ : path_ + "/" + folder).c_str())) {
            while (const dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    out.insert(e->d_name);
            closedir(d);
        }
        return out;
    }

private:
    std::string path_;
};

} // namespace qlmtest

#endif
