/*
 * Checks how Resources turns an asset name into text or a path, which names it refuses and what it
 * logs when a load fails. Before each test the fixture writes a small assets folder into a
 * temporary directory and points Resources at it; afterwards it puts the earlier folder back. That
 * setting is static and outlives a test, so a test may change it midway and leave the restoring to
 * the fixture. Log captures count the errors each call produces.
 */
#include <gtest/gtest.h>

#include "ServicesTestDir.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

using engine::LogLevel;
using engine::Resources;
using services_test::WriteFile;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // Must be read before the folder is replaced below, or TearDown would restore the
        // temporary one.
        saved_ = Resources::AssetsDirectory();
        assets_ = root_.path() / "assets";
        WriteFile(assets_ / "RacerNames.txt", "Ada\nBo\n");
        WriteFile(assets_ / "Both.txt", "text wins");
        WriteFile(assets_ / "Both.json", "{\"json\": true}");
        WriteFile(assets_ / "Level.json", "{\"laps\": 3}");
        WriteFile(assets_ / "tracks/Oval.txt", "oval");
        WriteFile(assets_ / "ui/menu.layout", "layout");
        // The first three bytes are a UTF-8 byte order mark; the load test expects the text back
        // without them.
        WriteFile(assets_ / "Marked.txt", "\xEF\xBB\xBFMarked");
        WriteFile(assets_ / "a..b.txt", "dots inside a name are fine");
        // A real file one level above the assets, so "../secret" would have something to find if
        // it were let through.
        WriteFile(root_.path() / "secret.txt", "outside the assets folder");
        Resources::SetAssetsDirectory(assets_);
    }
    void TearDown() override { Resources::SetAssetsDirectory(saved_); }

    services_test::TempDir root_;
    std::filesystem::path assets_;
    std::filesystem::path saved_;
};

TEST_F(ResourcesTest, LoadsTextByNameWithTxtThenAsGivenThenJson) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"RacerNames", "Ada\nBo\n"},
        {"RacerNames.txt", "Ada\nBo\n"},
        {"Both", "text wins"},
        {"Level", "{\"laps\": 3}"},
        {"Level.json", "{\"laps\": 3}"},
        {"tracks/Oval", "oval"},
        {"ui/menu.layout", "layout"},
        {"Marked", "Marked"},
        {"a..b", "dots inside a name are fine"},
    };
    engine::LogCapture log;
    for (const auto& c : cases) {
        auto text = Resources::LoadText(c.name);
        // Stops here on an empty result, since the next line dereferences it.
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_EQ(*text, c.text) << c.name;
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ResourcesTest, NamesReachingOutsideTheAssetsFolderAreRefusedWithOneError) {
    const std::string outside = (root_.path() / "secret").string();
    // The explicit length 11 keeps the zero byte inside the last name; without it the string would
    // end at "Racer".
    const std::string refused[] = {"../secret", "tracks/../../secret",    "..", "/etc/passwd",
                                   outside,     "tracks\\..\\..\\secret", "",   std::string("Racer\0Names", 11)};
    for (const auto& name : refused) {
        engine::LogCapture log;
        EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
        ASSERT_EQ(log.entries().size(), 1u) << name;
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        // Searching backwards from position 0 can match only at the start, so 0 means the message
        // begins with this text.
        EXPECT_EQ(log.entries()[0].text.rfind("Refused asset name", 0), 0u) << log.entries()[0].text;

        EXPECT_TRUE(Resources::AssetPath(name).empty()) << name;
    }
}

TEST_F(ResourcesTest, MissingResourceLogsOneErrorNamingIt) {
    engine::LogCapture log;
    EXPECT_FALSE(Resources::LoadText("NoSuchThing").has_value());
    EXPECT_FALSE(Resources::LoadText("tracks").has_value()) << "a folder is not a text resource";
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Text resource \"NoSuchThing\" not found in " + assets_.string() + "."));
}

TEST_F(ResourcesTest, AssetPathJoinsTheAssetsFolder) {
    EXPECT_EQ(Resources::AssetPath("tracks/Oval.txt"), assets_ / "tracks/Oval.txt");
    // This folder is never created: joining a path doesn't need it, and the load below must not
    // fall back to the old folder.
    Resources::SetAssetsDirectory(root_.path() / "elsewhere");
    EXPECT_EQ(Resources::AssetPath("x.png"), root_.path() / "elsewhere" / "x.png");
    EXPECT_FALSE(Resources::LoadText("RacerNames").has_value()) << "loads follow the folder that was set";
}

}  // namespace
