#pragma once
// OneLapRace: a track loaded as `--race TRACK --laps 1 --opponents 0` loads it (seed 12345), up to the race's
// first frame, with a watcher that has seen the race come up — so a test's times since the race came up are the
// times a `--script` of the same lap plays at.
#include <gtest/gtest.h>

#include <string>

#include "content/RaceScene.h"
#include "content/RaceWatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace testsupport {

inline void LoadOneLapRace(engine::Engine& engine, const std::string& track, content::RaceWatcher& watcher) {
    content::RaceScene::Overrides overrides;
    overrides.seed = 12345;
    overrides.laps = 1;
    overrides.opponents = 0;
    content::RaceScene::RegisterShippedTracks(engine.scenes(), overrides);
    const auto loading = engine.scenes().LoadSceneAsync(track);
    while (!loading->isDone) engine.Step();
    watcher.Observe();
    ASSERT_TRUE(watcher.sawRace());
    engine.Step();  // the racers come onto the grid in the race's first frame
    watcher.Observe();
}

}  // namespace testsupport
