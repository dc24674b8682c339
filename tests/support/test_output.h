// Where tests leave pictures for a person to look at: <build>/test-output.
#ifndef QLM_TESTS_SUPPORT_TEST_OUTPUT_H
#define QLM_TESTS_SUPPORT_TEST_OUTPUT_H

#include <sys/stat.h>

#include <string>

namespace qlmtest {

// The path of a file of that name in the output directory, made if needed.
inline std::string testOutputPath(const char* name)
{
    const std::string dir = std::string(QLM_BINARY_DIR) + "/test-output";
    mkdir(dir.c_str(), 0755);
    return dir + "/" + name;
}

} // namespace qlmtest

#endif
