#pragma once
// SceneAudio: the sound of a scene — its sound manager (cues, named sounds, the background playlist) and its
// audio manager (numbered music for the results and the end of a race, obeying the music switch).
//
// Music numbers of the race's audio manager: 1 level complete (fanfare), 2 failure (falling phrase), 3 the
// race's end (calm loop). The race playlist is three pieces, played in order from the countdown on.
#include "engine/core/Scene.h"

namespace Trelvik {
class SoundManager;
}  // namespace Trelvik

namespace content {

class SceneAudio {
public:
    // The playlist's level: about 10 dB under the player's engine note (the pieces are mixed to an RMS of about 0.1).
    static constexpr float kRaceMusicVolume = 0.6f;
    static constexpr float kMenuMusicVolume = 0.8f;

    // Every button of the race's screens clicks.
    static Trelvik::SoundManager& BuildRace(engine::Scene& scene);
    // The menu: its one looping piece and the click its buttons ask for by name.
    static Trelvik::SoundManager& BuildMenu(engine::Scene& scene);
};

}  // namespace content
