#pragma once
// The services tests' temporary folder and file writer.
#include "TempDir.h"

namespace services_test {

namespace fs = std::filesystem;

class TempDir : public testfs::TempDir {
public:
    TempDir() : testfs::TempDir("services") {}
};

inline void WriteFile(const fs::path& file, const std::string& bytes) {
    testfs::WriteBytes(file, bytes);
}
inline std::string ReadFile(const fs::path& file) {
    return testfs::ReadBytes(file);
}

}  // namespace services_test
