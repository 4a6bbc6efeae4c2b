#pragma once
// A fresh temporary folder per test, removed afterwards, and whole-file reads and writes for tests that check
// what landed on disk.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testfs {

namespace fs = std::filesystem;

class TempDir {
public:
    // The folder is named brontal-<tag>-XXXXXX under the system's temporary folder.
    explicit TempDir(const std::string& tag) {
        std::string pattern = (fs::temp_directory_path() / ("brontal-" + tag + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Replaces the file with exactly these bytes, making its folder first when it is missing.
inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testfs
