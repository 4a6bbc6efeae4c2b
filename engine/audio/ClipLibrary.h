#pragma once
// ClipLibrary: every sound the game plays, made in code (no sound files), each the first time it is played or read.
// The same clip always has the same samples. Names:
//   loops     "engine"        engine note at pitch 1 (≈50 Hz firing, rich harmonics and a little noise);
//                             the car raises the pitch with its revs
//             "nitro"         hissing roar of the nitro
//             "skid"          tyre squeal: filtered noise with a wavering tone
//   one-shots "crash1" .. "crash3"  thumps with noise (light knock, metal hit, heavy impact)
//             "countdown"     countdown beep;  "go"  the higher start tone
//             "checkpoint"    two-note chime;  "speedtrap"  three rising notes
//             "click"         button click;    "pickup"  rising blip for a collected item
//   music     "music_menu"    cheerful menu loop        "music_race"      race piece: F major, 140 bpm
//             "music_race2"   race piece: A minor, 118 bpm, half-time   "music_race3"  race piece: D major, 160 bpm
//             "music_complete" level-complete fanfare   "music_fail"      falling phrase for a failed level
//             "music_end"     calm loop for the end of a race
// The music clips are built as loops (their tails wrap round), so any of them can be set to loop.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend;

class ClipLibrary {
public:
    static constexpr int kFrequency = 44100;

    // The clip of this name; an unknown name logs one error (once per name) and gives null.
    static Ref<AudioClip> Get(std::string_view name);
    static const std::vector<std::string>& Names();
    // Makes every clip now (start-up), so the first race does not pay for it.
    static void Build();
    // Gives every clip to the sound device ahead of its first play (its samples go once the device has them).
    static void Preload(AudioBackend& backend);

    // A fresh clip made from its recipe (for checking the recipes; the library keeps its own copies).
    static std::unique_ptr<AudioClip> Synthesize(std::string_view name);
    // Whether the clip is made to loop.
    static bool IsLoop(std::string_view name);
};

}  // namespace engine
