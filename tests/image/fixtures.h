// The patterns of the image fixtures (tests/data/images/README.md) and small
// helpers to read fixtures and to write scratch files (support/tempdir.h
// gives each test a directory for them).
#ifndef QLM_TESTS_IMAGE_FIXTURES_H
#define QLM_TESTS_IMAGE_FIXTURES_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixture_patterns.h"
#include "support/tempdir.h"

using Bytes = std::vector<unsigned char>;

inline std::string fixture(const char* name)
{
    return std::string(QLM_TEST_DATA_DIR) + "/images/" + name;
}

inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

#endif
