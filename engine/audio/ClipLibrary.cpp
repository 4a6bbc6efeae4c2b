#include "engine/audio/ClipLibrary.h"

#include <cmath>
#include <functional>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
using Wave = Synth::Wave;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = ClipLibrary::kFrequency;

// ---- loops ---------------------------------------------------------------------------------------------------

// A four-cylinder note: 50 Hz with its half (the crank's rumble) and a stack of harmonics, every one a whole
// number of cycles in the one-second loop, plus combustion noise pulsing twice per cycle.
std::vector<float> Engine() {
    Synth s(kRate, 1.0f, true, 101);
    constexpr double f0 = 50.0;
    struct Partial {
        double ratio, amp, phase;
    };
    const Partial partials[] = {{0.5, 0.35, 0.3}, {1, 1.0, 0.0},  {2, 0.8, 1.1},  {3, 0.45, 2.0},  {4, 0.5, 0.7},
                                {5, 0.2, 2.9},    {6, 0.25, 1.6}, {8, 0.12, 0.4}, {10, 0.06, 2.2}, {12, 0.04, 1.3}};
    s.Add([&](float t) {
        double v = 0.0;
        for (const Partial& p : partials) v += p.amp * std::sin(kTwoPi * f0 * p.ratio * t + p.phase);
        return static_cast<float>(v * (1.0 + 0.15 * std::sin(kTwoPi * 25.0 * t)));
    });
    s.NoiseBed(1.2f, 60.0f, 800.0f, [](float t) {
        const double pulse = 0.5 + 0.5 * std::cos(kTwoPi * 100.0 * t);
        return static_cast<float>(0.1 + std::pow(pulse, 6.0));
    });
    return s.Finish(0.7f);
}

// High hiss over a low roar that surges four times a second.
std::vector<float> Nitro() {
    Synth s(kRate, 1.5f, true, 202);
    s.NoiseBed(1.0f, 1500.0f, 9000.0f);
    s.NoiseBed(2.5f, 40.0f, 250.0f, [](float t) { return static_cast<float>(1.0 + 0.3 * std::sin(kTwoPi * 4.0 * t)); });
    return s.Finish(0.6f);
}

// Rubber on asphalt: noise through a narrow band near 1.1 kHz and a squeal that wavers six times a second.
std::vector<float> Skid() {
    Synth s(kRate, 1.0f, true, 303);
    s.BandNoise(1.0f, 1100.0f, 4.0f);
    s.Add([](float t) {
        const double phase = kTwoPi * 900.0 * t + 3.0 * std::sin(kTwoPi * 6.0 * t);
        return static_cast<float>(0.12 * std::sin(phase) + 0.03 * std::sin(2.0 * phase));
    });
    return s.Finish(0.6f);
}

// ---- one-shots -----------------------------------------------------------------------------------------------

std::vector<float> Crash(int kind) {
    const float seconds[] = {0.45f, 0.6f, 0.9f};
    Synth s(kRate, seconds[kind], false, 400 + kind);
    switch (kind) {
        case 0:  // a knock: body thump and a short scrape
            s.Thump(0.0f, 110.0f, 40.0f, 0.15f, 1.0f, 0.09f);
            s.NoiseBurst(0.0f, 0.6f, 0.05f, 200.0f, 2500.0f);
            break;
        case 1:  // a metal hit: thump, bright noise and panel ring
            s.Thump(0.0f, 130.0f, 45.0f, 0.12f, 0.9f, 0.1f);
            s.NoiseBurst(0.0f, 0.7f, 0.07f, 800.0f, 6000.0f);
            s.Bell(0.0f, 420.0f, {1.0f, 2.69f, 4.45f}, {1.0f, 0.6f, 0.35f}, 0.25f, 0.09f);
            break;
        default:  // a heavy impact with rattling bits after it
            s.Thump(0.0f, 85.0f, 30.0f, 0.25f, 1.0f, 0.16f);
            s.NoiseBurst(0.0f, 0.8f, 0.1f, 100.0f, 3500.0f);
            for (float t : {0.07f, 0.15f, 0.24f, 0.31f}) s.NoiseBurst(t, 0.25f, 0.02f, 1500.0f, 7000.0f);
            break;
    }
    return s.Finish(0.9f);
}

std::vector<float> Beep(float hz, float seconds, float hold) {
    Synth s(kRate, seconds, false, 500);
    const Synth::Envelope env{0.004f, 0.08f, 0.55f, seconds - hold - 0.01f};
    s.Tone(0.0f, hold, hz, Wave::Sine, 1.0f, env);
    s.Tone(0.0f, hold, hz * 2.0f, Wave::Sine, 0.25f, env);
    s.Tone(0.0f, hold, hz, Wave::Square, 0.08f, env);
    return s.Finish(0.6f);
}

std::vector<float> Checkpoint() {
    Synth s(kRate, 0.8f, false, 600);
    const std::vector<float> ratios{1.0f, 2.0f, 2.76f}, amps{1.0f, 0.4f, 0.25f};
    s.Bell(0.0f, Synth::MidiToHz(84), ratios, amps, 1.0f, 0.11f);   // C6
    s.Bell(0.09f, Synth::MidiToHz(91), ratios, amps, 1.0f, 0.11f);  // G6
    return s.Finish(0.6f);
}

std::vector<float> SpeedTrap() {
    Synth s(kRate, 0.55f, false, 700);
    const Synth::Envelope env{0.003f, 0.05f, 0.5f, 0.05f};
    const int notes[] = {88, 92, 95};  // E6 G#6 B6
    for (int i = 0; i < 3; ++i)
        s.Tone(0.07f * i, i == 2 ? 0.25f : 0.06f, Synth::MidiToHz(notes[i]), Wave::Square, 0.3f, env);
    return s.Finish(0.5f);
}

std::vector<float> Click() {
    Synth s(kRate, 0.04f, false, 800);
    s.Bell(0.0f, 1800.0f, {1.0f}, {1.0f}, 1.0f, 0.004f);
    s.NoiseBurst(0.0f, 0.5f, 0.002f, 2000.0f, 0.0f);
    return s.Finish(0.5f);
}

std::vector<float> Pickup() {
    Synth s(kRate, 0.4f, false, 900);
    const Synth::Envelope env{0.003f, 0.04f, 0.4f, 0.05f};
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) s.Tone(0.05f * i, 0.07f, Synth::MidiToHz(notes[i]), Wave::Triangle, 0.5f, env);
    return s.Finish(0.6f);
}

// ---- music ---------------------------------------------------------------------------------------------------

struct Note {
    float beat, beats;
    int midi;
};
struct Chord {
    int root;  // bass octave, e.g. 48 = C3
    bool minor;
};

// Songs last a whole number of beats.
float SongSeconds(float bpm, int beats) {
    return static_cast<float>(beats) * (60.0f / bpm);
}

class Song {
public:
    Song(float bpm, int beats, uint32_t seed) : spb_(60.0f / bpm), synth_(kRate, SongSeconds(bpm, beats), true, seed) {}

    void Melody(const std::vector<Note>& notes, Wave wave, float amp, const Synth::Envelope& env) {
        for (const Note& n : notes)
            synth_.Tone(n.beat * spb_, n.beats * spb_ * 0.9f, Synth::MidiToHz(n.midi), wave, amp, env);
    }
    // One chord per bar: a bass line from `pattern` (beat, semitones above the root) and an arpeggio in eighths.
    void Chords(const std::vector<Chord>& bars, const std::vector<std::pair<float, int>>& pattern, float bassAmp,
                float arpAmp) {
        const Synth::Envelope pluck{0.005f, 0.12f, 0.3f, 0.06f};
        const Synth::Envelope soft{0.01f, 0.15f, 0.4f, 0.08f};
        for (size_t b = 0; b < bars.size(); ++b) {
            const float bar = 4.0f * b;
            const Chord c = bars[b];
            for (auto [beat, step] : pattern)
                synth_.Tone((bar + beat) * spb_, 0.4f * spb_, Synth::MidiToHz(c.root + step), Wave::Triangle, bassAmp,
                            pluck);
            const int tones[] = {0, c.minor ? 3 : 4, 7, 12, 7, c.minor ? 3 : 4, 0, 7};
            if (arpAmp > 0.0f)
                for (int i = 0; i < 8; ++i)
                    synth_.Tone((bar + 0.5f * i) * spb_, 0.45f * spb_, Synth::MidiToHz(c.root + 24 + tones[i]),
                                Wave::Sine, arpAmp, soft);
        }
    }
    void Kick(float beat) { synth_.Thump(beat * spb_, 150.0f, 45.0f, 0.08f, 0.8f, 0.1f); }
    void Snare(float beat) {
        synth_.NoiseBurst(beat * spb_, 0.45f, 0.05f, 1500.0f, 8000.0f);
        synth_.Thump(beat * spb_, 230.0f, 180.0f, 0.05f, 0.25f, 0.04f);
    }
    void Hat(float beat, float amp) { synth_.NoiseBurst(beat * spb_, amp, 0.012f, 6000.0f, 0.0f); }
    void Cymbal(float beat) { synth_.NoiseBurst(beat * spb_, 0.3f, 0.4f, 3000.0f, 12000.0f); }
    void Pad(float beat, float beats, const std::vector<int>& notes, float amp) {
        const Synth::Envelope env{0.05f, 0.5f, 0.7f, 0.3f};
        for (int n : notes) synth_.Tone(beat * spb_, beats * spb_, Synth::MidiToHz(n), Wave::Triangle, amp, env);
    }
    std::vector<float> Finish() { return synth_.Finish(0.7f); }

private:
    float spb_;
    Synth synth_;
};

const Synth::Envelope kLead{0.01f, 0.15f, 0.6f, 0.08f};

std::vector<float> MusicMenu() {
    Song s(110.0f, 16, 1001);
    s.Chords({{48, false}, {43, false}, {45, true}, {41, false}}, {{0, 0}, {1.5f, 7}, {2, 0}, {3.5f, 12}}, 0.35f,
             0.08f);
    s.Melody({{0, 1, 76},
              {1, 0.5f, 79},
              {1.5f, 0.5f, 81},
              {2, 1, 79},
              {3, 1, 76},
              {4, 1, 74},
              {5, 0.5f, 76},
              {5.5f, 0.5f, 79},
              {6, 2, 74},
              {8, 1, 72},
              {9, 0.5f, 76},
              {9.5f, 0.5f, 81},
              {10, 1, 79},
              {11, 1, 76},
              {12, 1, 77},
              {13, 1, 81},
              {14, 1.5f, 79},
              {15.5f, 0.5f, 76}},
             Wave::Square, 0.14f, kLead);
    for (int bar = 0; bar < 4; ++bar) {
        const float b = 4.0f * bar;
        s.Kick(b), s.Kick(b + 2), s.Snare(b + 1), s.Snare(b + 3);
        for (int i = 0; i < 8; ++i) s.Hat(b + 0.5f * i, 0.08f);
    }
    return s.Finish();
}

std::vector<float> MusicRace() {
    Song s(140.0f, 32, 1002);
    s.Chords({{41, false}, {38, true}, {46, false}, {48, false}, {41, false}, {38, true}, {46, false}, {48, false}},
             {{0, 0}, {0.5f, 12}, {1, 0}, {1.5f, 12}, {2, 0}, {2.5f, 12}, {3, 7}, {3.5f, 12}}, 0.3f, 0.05f);
    const std::vector<Note> tune{
        {0, 0.5f, 81},     {0.5f, 0.5f, 84}, {1, 0.5f, 81},    {1.5f, 0.5f, 77},  {2, 1, 79},  {3, 1, 81},
        {4, 0.5f, 77},     {4.5f, 0.5f, 81}, {5, 1, 86},       {6, 1, 84},        {7, 1, 81},  {8, 0.5f, 86},
        {8.5f, 0.5f, 84},  {9, 0.5f, 82},    {9.5f, 0.5f, 81}, {10, 1, 79},       {11, 1, 77}, {12, 0.5f, 76},
        {12.5f, 0.5f, 79}, {13, 1, 84},      {14, 0.5f, 82},   {14.5f, 0.5f, 81}, {15, 1, 79}};
    s.Melody(tune, Wave::Square, 0.13f, kLead);
    // The second time round the tune is doubled an octave down on a saw.
    std::vector<Note> again;
    for (const Note& n : tune)
        again.push_back({n.beat + 16.0f, n.beats, n.midi}), again.push_back({n.beat + 16.0f, n.beats, n.midi - 12});
    s.Melody(again, Wave::Saw, 0.07f, kLead);
    for (int bar = 0; bar < 8; ++bar) {
        const float b = 4.0f * bar;
        for (int i = 0; i < 4; ++i) s.Kick(b + i);
        s.Snare(b + 1), s.Snare(b + 3);
        for (int i = 0; i < 16; ++i) s.Hat(b + 0.25f * i, i % 2 ? 0.04f : 0.07f);
    }
    return s.Finish();
}

// A tune from a motif over a chord progression: each bar plays the motif's steps on the scale, counted from the
// bar's chord root, so one short idea runs through the whole piece and follows the harmony.
struct MotifNote {
    float beat, beats;
    int step;  // scale steps above the chord's root
};
std::vector<Note> FromMotif(const std::vector<MotifNote>& motif, const std::vector<int>& roots,
                            const std::vector<int>& scale, int tonic, float barOffset = 0.0f) {
    std::vector<Note> out;
    const int n = static_cast<int>(scale.size());
    for (size_t bar = 0; bar < roots.size(); ++bar)
        for (const MotifNote& m : motif) {
            const int degree = roots[bar] + m.step;
            const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
            const int midi = tonic + 12 * octave + scale[static_cast<size_t>(degree - octave * n)];
            out.push_back({barOffset + 4.0f * bar + m.beat, m.beats, midi});
        }
    return out;
}

const std::vector<int> kMinor{0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kMajor{0, 2, 4, 5, 7, 9, 11};

// Second race piece: 118 bpm in A minor, half-time drums with a shuffle on the hats, a saw lead and a sub bass
// that walks in eighths. Eight bars: the motif, then its answer an octave lower with a counter-line.
std::vector<float> MusicRace2() {
    Song s(118.0f, 32, 1006);
    const std::vector<Chord> bars{{45, true}, {41, false}, {48, false}, {43, false},
                                  {45, true}, {41, false}, {43, false}, {40, false}};
    s.Chords(bars, {{0, 0}, {0.5f, 0}, {1, 12}, {1.5f, 0}, {2, 7}, {2.5f, 0}, {3, 12}, {3.5f, 7}}, 0.28f, 0.0f);
    // Chord roots as scale degrees of A minor: Am F C G | Am F G E.
    const std::vector<int> roots{0, 5, 2, 6, 0, 5, 6, 4};
    const std::vector<MotifNote> call{{0, 0.75f, 4}, {0.75f, 0.75f, 2}, {1.5f, 0.5f, 0}, {2, 1.5f, 2}, {3.5f, 0.5f, 4}};
    const std::vector<MotifNote> answer{{0, 1.0f, 7}, {1, 0.5f, 6}, {1.5f, 0.5f, 4}, {2, 2.0f, 2}};
    const std::vector<int> first(roots.begin(), roots.begin() + 4), second(roots.begin() + 4, roots.end());
    const Synth::Envelope lead{0.02f, 0.2f, 0.55f, 0.12f};
    s.Melody(FromMotif(call, first, kMinor, 69), Wave::Saw, 0.09f, lead);
    s.Melody(FromMotif(answer, second, kMinor, 57, 16.0f), Wave::Saw, 0.1f, lead);
    s.Melody(FromMotif({{0, 4, 2}}, second, kMinor, 69, 16.0f), Wave::Sine, 0.08f, lead);
    for (int bar = 0; bar < 8; ++bar) {
        const float b = 4.0f * bar;
        s.Kick(b), s.Kick(b + 1.5f), s.Snare(b + 2);
        if (bar % 4 == 3) s.Snare(b + 3.5f);
        for (int i = 0; i < 4; ++i) s.Hat(b + i, 0.07f), s.Hat(b + i + 0.67f, 0.04f);
    }
    s.Cymbal(0);
    return s.Finish();
}

// Third race piece: 160 bpm in D major, a pushing off-beat bass, a square arpeggio and a bright triangle lead
// over a snare on two and four with a fill into the top. Eight bars.
std::vector<float> MusicRace3() {
    Song s(160.0f, 32, 1007);
    const std::vector<Chord> bars{{38, false}, {43, false}, {45, false}, {47, true},
                                  {38, false}, {43, false}, {45, false}, {45, false}};
    s.Chords(bars, {{0.5f, 0}, {1.5f, 12}, {2.5f, 0}, {3, 7}, {3.5f, 12}}, 0.3f, 0.0f);
    // D G A Bm | D G A A as degrees of D major.
    const std::vector<int> roots{0, 3, 4, 5, 0, 3, 4, 4};
    const std::vector<MotifNote> riff{{0, 0.5f, 0}, {0.5f, 0.5f, 2}, {1, 0.5f, 4}, {1.5f, 0.5f, 7},
                                      {2, 0.5f, 4}, {2.5f, 0.5f, 2}, {3, 0.5f, 4}, {3.5f, 0.5f, 2}};
    s.Melody(FromMotif(riff, roots, kMajor, 62), Wave::Square, 0.045f, Synth::Envelope{0.003f, 0.06f, 0.3f, 0.04f});
    const std::vector<MotifNote> tune{{0, 1.5f, 4}, {1.5f, 0.5f, 5}, {2, 1.0f, 7}, {3, 1.0f, 5}};
    s.Melody(FromMotif(tune, roots, kMajor, 74), Wave::Triangle, 0.2f, Synth::Envelope{0.01f, 0.15f, 0.7f, 0.08f});
    for (int bar = 0; bar < 8; ++bar) {
        const float b = 4.0f * bar;
        s.Kick(b), s.Kick(b + 2), s.Kick(b + 2.5f);
        s.Snare(b + 1), s.Snare(b + 3);
        for (int i = 0; i < 8; ++i) s.Hat(b + 0.5f * i, i % 2 ? 0.08f : 0.04f);
    }
    for (float f : {30.0f, 30.5f, 31.0f, 31.25f, 31.5f, 31.75f}) s.Snare(f);
    s.Cymbal(0);
    return s.Finish();
}

std::vector<float> MusicComplete() {
    Song s(120.0f, 8, 1003);
    const Synth::Envelope brass{0.02f, 0.2f, 0.7f, 0.1f};
    s.Melody({{0, 0.33f, 67},
              {0.33f, 0.33f, 72},
              {0.67f, 0.33f, 76},
              {1, 1.5f, 79},
              {2.5f, 0.5f, 76},
              {3, 1, 79},
              {4, 3, 84}},
             Wave::Saw, 0.16f, brass);
    s.Melody({{0, 1, 48}, {1, 1, 55}, {2, 1, 52}, {3, 1, 55}, {4, 3, 48}}, Wave::Triangle, 0.35f, brass);
    s.Pad(4, 3, {60, 64, 67, 72}, 0.08f);
    s.Kick(0), s.Kick(1), s.Kick(2), s.Kick(4);
    for (float b : {3.0f, 3.25f, 3.5f, 3.75f}) s.Snare(b);
    s.Cymbal(4);
    return s.Finish();
}

std::vector<float> MusicFail() {
    Song s(80.0f, 8, 1004);
    const Synth::Envelope horn{0.03f, 0.3f, 0.8f, 0.15f};
    // Three steps down a semitone each, then the long low note: the game's "oh no".
    s.Melody({{0, 1, 67}, {1, 1, 66}, {2, 1, 65}, {3, 4, 64}}, Wave::Saw, 0.15f, horn);
    s.Melody({{0, 1, 43}, {1, 1, 42}, {2, 1, 41}, {3, 4, 40}}, Wave::Triangle, 0.3f, horn);
    s.Pad(3, 4, {52, 55, 59}, 0.06f);
    s.Kick(3);
    return s.Finish();
}

std::vector<float> MusicEnd() {
    Song s(100.0f, 16, 1005);
    s.Chords({{45, true}, {41, false}, {48, false}, {43, false}}, {{0, 0}, {2, 7}}, 0.3f, 0.07f);
    s.Melody({{0, 2, 69},
              {2, 1, 72},
              {3, 1, 76},
              {4, 2, 77},
              {6, 1, 76},
              {7, 1, 72},
              {8, 2, 76},
              {10, 1, 74},
              {11, 1, 72},
              {12, 2, 74},
              {14, 2, 71}},
             Wave::Sine, 0.25f, Synth::Envelope{0.03f, 0.3f, 0.6f, 0.2f});
    for (int bar = 0; bar < 4; ++bar) s.Kick(4.0f * bar);
    return s.Finish();
}

struct Recipe {
    const char* name;
    bool loop;
    float seconds;  // the length its synth is made with, so a clip's length is known before it is made
    std::function<std::vector<float>()> make;
};

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"engine", true, 1.0f, Engine},
        {"nitro", true, 1.5f, Nitro},
        {"skid", true, 1.0f, Skid},
        {"crash1", false, 0.45f, [] { return Crash(0); }},
        {"crash2", false, 0.6f, [] { return Crash(1); }},
        {"crash3", false, 0.9f, [] { return Crash(2); }},
        {"countdown", false, 0.25f, [] { return Beep(880.0f, 0.25f, 0.12f); }},
        {"go", false, 0.7f, [] { return Beep(1760.0f, 0.7f, 0.45f); }},
        {"checkpoint", false, 0.8f, Checkpoint},
        {"speedtrap", false, 0.55f, SpeedTrap},
        {"click", false, 0.04f, Click},
        {"pickup", false, 0.4f, Pickup},
        {"music_menu", true, SongSeconds(110.0f, 16), MusicMenu},
        {"music_race", true, SongSeconds(140.0f, 32), MusicRace},
        {"music_race2", true, SongSeconds(118.0f, 32), MusicRace2},
        {"music_race3", true, SongSeconds(160.0f, 32), MusicRace3},
        {"music_complete", true, SongSeconds(120.0f, 8), MusicComplete},
        {"music_fail", true, SongSeconds(80.0f, 8), MusicFail},
        {"music_end", true, SongSeconds(100.0f, 16), MusicEnd},
    };
    return recipes;
}

int SampleCount(const Recipe& r) {
    return static_cast<int>(Synth::SampleCount(kRate, r.seconds));
}

const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : Recipes())
        if (name == r.name) return &r;
    return nullptr;
}

// The made clips. Built inside this object's constructor, so the object registry the clips live in is set up
// first and outlives them at exit.
struct Store {
    std::vector<std::unique_ptr<AudioClip>> clips;
    std::vector<std::string> names;
    std::unordered_set<std::string> reported;
    Store() {
        for (const Recipe& r : Recipes()) {
            names.emplace_back(r.name);
            clips.push_back(std::make_unique<AudioClip>(r.name, r.make, kRate, SampleCount(r)));
        }
    }
};

Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

Ref<AudioClip> ClipLibrary::Get(std::string_view name) {
    Store& s = TheStore();
    for (auto& clip : s.clips)
        if (clip->name() == name) return Ref<AudioClip>(clip.get());
    if (s.reported.emplace(name).second) Log::Error("Audio: there is no sound named \"" + std::string(name) + "\"");
    return nullptr;
}

const std::vector<std::string>& ClipLibrary::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Recipe& r : Recipes()) n.emplace_back(r.name);
        return n;
    }();
    return names;
}

void ClipLibrary::Build() {
    for (auto& clip : TheStore().clips) clip->data();
}

void ClipLibrary::Preload(AudioBackend& backend) {
    for (auto& clip : TheStore().clips) backend.Preload(*clip);
}

std::unique_ptr<AudioClip> ClipLibrary::Synthesize(std::string_view name) {
    const Recipe* r = FindRecipe(name);
    if (!r) return nullptr;
    return std::make_unique<AudioClip>(r->name, r->make(), kRate);
}

bool ClipLibrary::IsLoop(std::string_view name) {
    const Recipe* r = FindRecipe(name);
    return r && r->loop;
}

}  // namespace engine
