#pragma once
// Synth: a small sample renderer for the clips the game makes at start-up. Everything is added into one buffer;
// in a loop anything that runs past the end wraps round to the start, and noise is filtered round the loop, so
// the last sample flows into the first with no click. The noise comes from a seeded generator: the same recipe
// always gives the same samples.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Synth {
public:
    enum class Wave { Sine, Triangle, Square, Saw };
    // Attack (linear), then an exponential fall to the sustain level with time constant `decay`, held until the
    // note's duration ends, then a linear release. Times in seconds.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 0.6f;
        float release = 0.05f;
    };

    Synth(int frequency, float seconds, bool loop, uint32_t seed);
    // How many samples a synth of this length makes.
    static size_t SampleCount(int frequency, float seconds);

    int frequency() const { return rate_; }
    int length() const { return static_cast<int>(buffer_.size()); }
    float seconds() const { return static_cast<float>(buffer_.size()) / rate_; }

    // A note from `start` for `duration` seconds (plus its release).
    void Tone(float start, float duration, float hz, Wave wave, float amp, const Envelope& env);
    // Partials at multiples of `hz` (amplitude per partial), each decaying with time constant `decay`: bells.
    void Bell(float start, float hz, const std::vector<float>& ratios, const std::vector<float>& amps, float amp,
              float decay);
    // A sine sliding exponentially from hz0 to hz1 over `slide` seconds, decaying with time constant `decay`: thumps.
    void Thump(float start, float hz0, float hz1, float slide, float amp, float decay);
    // A burst of band-limited noise decaying with time constant `decay`.
    void NoiseBurst(float start, float amp, float decay, float lowHz, float highHz);
    // Band-limited noise over the whole clip, times gain(t) (t in seconds); round the loop when looping.
    // lowHz / highHz: high-pass and low-pass corners (0 leaves that side open).
    void NoiseBed(float amp, float lowHz, float highHz, const std::function<float(float)>& gain = {});
    // Noise through a resonant band-pass at `centreHz`: hiss with a pitch (tyre squeal, wind).
    void BandNoise(float amp, float centreHz, float q);
    // Any periodic signal: value(t) added over the whole clip.
    void Add(const std::function<float(float)>& value);

    // Scales to this peak; also fades the first and last milliseconds of a one-shot so it starts and ends silent.
    std::vector<float> Finish(float peak);

    // The generator's next value in -1 .. 1.
    float Noise();

    static float MidiToHz(float note);

private:
    void AddAt(int64_t index, float v);
    int64_t IndexOf(float seconds) const;
    void Filtered(float amp, float lowHz, float highHz, const std::function<float(float)>& gain, bool band,
                  float centreHz, float q);

    int rate_;
    bool loop_;
    uint32_t state_;
    std::vector<float> buffer_;
};

}  // namespace engine
