#pragma once
// LevelChoice: `--level N`. Chooses career level N as its button on the level page does — a page with the
// career's level table and the one button is put up, the button is pressed — so the level's race settings, game
// type, number and reward reach the race scene the way they do from the menu, and its race scene starts loading.
// A level the saved progress has not opened yet is opened for this run only (the store is not changed).
#include <memory>
#include <optional>
#include <string>

namespace engine {
struct AsyncOperation;
}

namespace app {

struct Options;

struct LevelChoice {
    int level = 0;
    std::string track;  // the level's race scene
    std::string name;
    std::shared_ptr<engine::AsyncOperation> loading;
};

// The chosen level, or the exit status when it cannot be raced: 1 for an unusable level table (its one message
// is printed), 2 for a level number outside the career.
struct LevelChoiceResult {
    std::optional<LevelChoice> choice;
    int exitStatus = 0;
};

LevelChoiceResult ChooseLevel(const Options& o);

}  // namespace app
