#pragma once
// A fresh temporary folder per test, removed afterwards, plus small file helpers for the store tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace store_test {

namespace fs = std::filesystem;

class TempDir : public testfs::TempDir {
public:
    TempDir() : testfs::TempDir("store") {}
};

using testfs::ReadBytes;
using testfs::WriteBytes;

// Files in dir whose names start with prefix, sorted.
inline std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace store_test
