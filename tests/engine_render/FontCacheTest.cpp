// The baked-atlas cache: a second run reads what the first baked, and a damaged, cut-short, foreign or stale
// file is baked again (same pixels) and rewritten, never trusted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Font.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The face both tests load. Where it is not installed they skip rather than fail, since the atlas
// can only be baked from a real font file.
const fs::path kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::vector<uint8_t> Pixels(const Font& font) {
    const auto& p = font.atlas()->pixels();
    return std::vector<uint8_t>(p.begin(), p.end());
}

// Directory order is unspecified, so comparing this list with an expected one is only sound while
// at most one file is expected.
std::vector<fs::path> AtlasFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
    return files;
}

// Font's cache directory is a process-wide setting, so this guard sets it for one test and clears
// it afterwards, even when an ASSERT returns early. The process id in the name keeps parallel runs
// apart, and the folder is emptied first in case an earlier run left files behind.
struct CacheDir {
    fs::path dir = fs::temp_directory_path() / ("br-font-cache-" + std::to_string(::getpid()));
    CacheDir() {
        fs::remove_all(dir);
        Font::SetCacheDirectory(dir);
    }
    ~CacheDir() {
        Font::SetCacheDirectory({});
        fs::remove_all(dir);
    }
};
}  // namespace

TEST(FontCacheTest, SecondLoadReadsTheBakedAtlasAndABadFileIsBakedAgain) {
    if (!fs::exists(kFace)) GTEST_SKIP() << "DejaVu fonts not installed";
    CacheDir cache;
    const auto first = Font::Load(kFace);
    ASSERT_TRUE(first);
    const std::vector<uint8_t> baked = Pixels(*first);
    EXPECT_FALSE(first->atlasFromCache());
    ASSERT_EQ(AtlasFiles(cache.dir).size(), 1u);
    const fs::path file = AtlasFiles(cache.dir).front();

    const auto again = Font::Load(kFace);
    EXPECT_TRUE(again->atlasFromCache());
    EXPECT_EQ(Pixels(*again), baked);

    // Read inside a lambda so that the stream is closed before the same file is overwritten below.
    const std::string good = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> apply;
    };
    // Each entry takes its string by value, so the good bytes stay intact and every round damages
    // a fresh copy.
    const Damage damages[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"header only", [](std::string s) { return s.substr(0, 32); }},
        {"one pixel changed",
         [](std::string s) {
             // Flips a single bit and leaves the length alone, so a check of the file's size could
             // not notice it.
             s[s.size() / 2] ^= 0x40;
             return s;
         }},
        {"a byte too many", [](std::string s) { return s + 'x'; }},
        {"other key",
         [](std::string s) {
             s[9] ^= 1;
             return s;
         }},
        {"not an atlas",
         [](std::string s) {
             s[0] = 'X';
             return s;
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        {
            // The inner scope closes the stream, which flushes the damaged bytes to disk before
            // the load reads them.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << d.apply(good);
        }
        const auto font = Font::Load(kFace);
        EXPECT_FALSE(font->atlasFromCache());
        EXPECT_EQ(Pixels(*font), baked);
        // Rewritten whole: the next load reads it.
        EXPECT_TRUE(Font::Load(kFace)->atlasFromCache());
    }

    // An atlas of the face baked another way (an older file) goes when the new one is written.
    fs::path stale = file;
    // Same face name, different suffix. Once the original is removed, this copy is the only file
    // there, so the load must bake, write the original name again and delete this one.
    stale.replace_filename("DejaVuSansMono-0123456789abcdef.atlas");
    fs::copy_file(file, stale);
    fs::remove(file);
    EXPECT_FALSE(Font::Load(kFace)->atlasFromCache());
    EXPECT_EQ(AtlasFiles(cache.dir), std::vector<fs::path>{file});
}

TEST(FontCacheTest, AFolderThatCannotBeWrittenOnlyMeansBakingEachTime) {
    if (!fs::exists(kFace)) GTEST_SKIP() << "DejaVu fonts not installed";
    // A plain file stands where the parent folder should be, so "cache" cannot be created under
    // it. Unlike removed write permission, this also stops a test run as root.
    const fs::path blocker = fs::temp_directory_path() / ("br-font-blocker-" + std::to_string(::getpid()));
    { std::ofstream(blocker) << "a file where the folder should be"; }
    Font::SetCacheDirectory(blocker / "cache");
    const auto font = Font::Load(kFace);
    EXPECT_FALSE(font->atlasFromCache());
    EXPECT_GT(font->atlas()->width(), 1);
    // No CacheDir guard here, so the setting is cleared by hand; otherwise later tests in this
    // process would inherit the blocked path.
    Font::SetCacheDirectory({});
    fs::remove(blocker);
}
