// A temporary directory for tests, removed with everything in it when the
// object goes.
#ifndef QLM_TESTS_SUPPORT_TEMPDIR_H
#define QLM_TESTS_SUPPORT_TEMPDIR_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

private:
    std::string path_;
};

} // namespace qlmtest

#endif
