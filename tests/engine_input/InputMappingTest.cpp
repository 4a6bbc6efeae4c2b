// The mapping file: the shipped one matches the built-in table; a wrong one is named, field and all, and the
// built-in table is used instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputMapping.h"

using namespace engine;

// Checks how the input mapping is read from JSON. Parse turns text into entries, or returns
// nothing and fills in an error that starts with the file name and the path of the field; LoadFile
// does the same for a file on disk, but on failure logs that error and hands back the built-in
// table. The tests take a good file, good text, a table of faulty texts, files that are broken or
// gone, the key names, and a changed assets folder.
TEST(InputMapping, ShippedFileIsTheBuiltInTable) {
    LogCapture log;
    InputMapping file = InputMapping::LoadFile(InputMapping::DefaultPath());
    // Has to be checked along with the entries: a file that failed to load would give the built-in
    // table, and the comparison below would then pass by itself.
    EXPECT_TRUE(log.entries().empty());
    // Stops the test on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(file.entries.size(), InputMapping::Defaults().entries.size());
    for (size_t i = 0; i < file.entries.size(); ++i)
        EXPECT_EQ(file.entries[i], InputMapping::Defaults().entries[i]) << "entry " << i << " " << file.entries[i].name;
}

TEST(InputMapping, ReadsEveryKindOfEntry) {
    // Stays empty unless Parse fails; the name given to Parse only labels messages, and no such
    // file is opened.
    std::string error;
    auto m = InputMapping::Parse(R"({"inputs": [
        {"name": "Steer", "negative": "a", "positive": "D", "gravity": 2, "sensitivity": 4, "snap": true},
        {"name": "Look", "type": "gamepadAxis", "axis": "RightY", "deadZone": 0.25, "curve": 2, "invert": true},
        {"name": "Zoom", "type": "mouseMovement", "axis": "ScrollWheel"}]})",
                                 "test.json", error);
    // Ends the test before the result is dereferenced, and prints why parsing failed.
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->entries.size(), 3u);
    const AxisSource& steer = m->entries[0];
    EXPECT_EQ(steer.negative, Key::A);  // key names ignore case
    EXPECT_EQ(steer.positive, Key::D);
    EXPECT_EQ(steer.gravity, 2.0f);
    EXPECT_EQ(steer.sensitivity, 4.0f);
    EXPECT_TRUE(steer.snap);
    const AxisSource& look = m->entries[1];
    EXPECT_EQ(look.type, AxisSourceType::GamepadAxis);
    EXPECT_EQ(look.gamepadAxis, GamepadAxis::RightY);
    EXPECT_FLOAT_EQ(look.deadZone, 0.25f);
    EXPECT_EQ(look.curve, 2.0f);
    EXPECT_EQ(steer.curve, 1.0f);  // straight unless asked
    EXPECT_TRUE(look.invert);
    EXPECT_EQ(look.sensitivity, 1.0f);  // a stick's default scale
    EXPECT_EQ(m->entries[2].mouseAxis, MouseAxis::ScrollWheel);
    // The entry gives no sensitivity, so this is the default for mouse movement, a tenth of a
    // stick's.
    EXPECT_FLOAT_EQ(m->entries[2].sensitivity, 0.1f);
}

TEST(InputMapping, FaultsNameTheFileAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The expected texts are only the beginnings of the messages, so some break off before the
    // list of allowed values or the upper limit. The index in a path counts from 0: in the list
    // with "H" and "V" the fault lies in the second entry, inputs[1].
    const Case cases[] = {
        {R"({"inputs": [)", "bad.json: not valid JSON: parse error at line 1, column 13"},
        {R"([1, 2])", "bad.json: (top level): expected an object"},
        {R"({"input": []})", "bad.json: input: unknown field"},
        {R"({"inputs": {}})", "bad.json: inputs: expected a list of entries"},
        {R"({"inputs": [{"positive": "Space"}]})", "bad.json: inputs[0].name: missing"},
        {R"({"inputs": [{"name": "Jump", "positive": "Spacebar"}]})",
         "bad.json: inputs[0].positive: unknown key \"Spacebar\""},
        {R"({"inputs": [{"name": "H"}, {"name": "V", "gravity": "fast"}]})",
         "bad.json: inputs[1].gravity: expected a number, got \"fast\""},
        {R"({"inputs": [{"name": "V", "deadZone": 1.5}]})",
         "bad.json: inputs[0].deadZone: expected a number from 0 to"},
        {R"({"inputs": [{"name": "V", "sensitivty": 3}]})", "bad.json: inputs[0].sensitivty: unknown field"},
        {R"({"inputs": [{"name": "V", "type": "joystick"}]})", "bad.json: inputs[0].type: expected \"keys\""},
        {R"({"inputs": [{"name": "V", "type": "gamepadAxis"}]})", "bad.json: inputs[0].axis: missing"},
        {R"({"inputs": [{"name": "V", "type": "gamepadAxis", "axis": "LeftZ"}]})",
         "bad.json: inputs[0].axis: expected one of \"LeftX\""},
        {R"({"inputs": [{"name": "V", "snap": 1}]})", "bad.json: inputs[0].snap: expected true or false, got 1"},
        {R"({"inputs": [{"name": "V", "curve": 2}]})", "bad.json: inputs[0].curve: only gamepadAxis entries take"},
        {R"({"inputs": [{"name": "V", "type": "gamepadAxis", "axis": "LeftX", "curve": 0}]})",
         "bad.json: inputs[0].curve: expected a number from 0.2 to 5"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputMapping::Parse(c.text, "bad.json", error)) << c.text;
        // rfind from position 0 can match only at the very start, so this tests for a prefix and
        // gives 0 when the message begins as expected.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "text: " << c.text << "\nerror: " << error;
    }
}

TEST(InputMapping, BadOrMissingFileLogsOneErrorAndUsesTheBuiltInTable) {
    const std::string path = ::testing::TempDir() + "input_bad.json";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // LoadFile opens it.
    std::ofstream(path) << R"({"inputs": [{"name": "Jump", "positive": "Spcae"}]})";
    {
        // A capture of its own for either half, so the count of one error isn't mixed up with the
        // other's.
        LogCapture log;
        InputMapping m = InputMapping::LoadFile(path);
        EXPECT_EQ(m, InputMapping::Defaults());
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log.entries()[0].text,
                  path + ": inputs[0].positive: unknown key \"Spcae\"; using the built-in input mapping");
    }
    // With the file gone, the same path now serves as the case of a missing file.
    std::remove(path.c_str());
    {
        LogCapture log;
        EXPECT_EQ(InputMapping::LoadFile(path), InputMapping::Defaults());
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, path + ": cannot open the input mapping; using the built-in one"));
    }
}

TEST(Key, NamesRoundTrip) {
    // Walks the enum by number, which needs the keys to run from 0 to kKeyCount - 1 without gaps.
    // A new key without a name, or with a name another key already has, fails here.
    for (int i = 0; i < kKeyCount; ++i) {
        auto k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_EQ(KeyFromName("leftshift"), Key::LeftShift);
    // A part of a name isn't enough: it must be the whole name, such as "LeftShift", whatever its
    // case.
    EXPECT_FALSE(KeyFromName("Shift"));
    EXPECT_EQ(KeyName(Key::Count), "");
}

// The mapping follows the game's assets folder (--assets), like every other data file.
TEST(InputMapping, TheFileComesFromTheAssetsFolderInUse) {
    // The folder is a setting shared by the whole process, so the old one is kept to be put back.
    const std::filesystem::path before = Resources::AssetsDirectory();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "br_input_assets";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "input.json") << R"({"inputs": [{"name": "Only", "positive": "X"}]})";
    // Must come before DefaultPath is called, which builds its path from the folder in use at that
    // moment.
    Resources::SetAssetsDirectory(dir);
    const InputMapping m = InputMapping::LoadFile(InputMapping::DefaultPath());
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // later tests would look in a deleted folder. The mapping is already loaded, so the files can
    // go as well.
    Resources::SetAssetsDirectory(before);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0].name, "Only");
}
