/*
 * Builds one mono sound in a float buffer, from notes, bells, thumps and noise that are added on
 * top of each other. Notes and bursts go through AddAt, which wraps them round in a loop and cuts
 * them off otherwise; noise beds and Add cover the whole buffer. The noise calls share one random
 * state, so their order is part of the sound. Finish comes last: it sets the level and moves the
 * buffer out.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530718f;

// Rounds off the corners of square and saw waves so their high harmonics do not fold back as whistles.
float PolyBlep(float t, float dt) {
    // t is the phase from 0 to 1 and dt its step per sample; only the sample on either side of the
    // jump is changed. Just after it the result rises from -1 to 0, just before it from 0 to 1.
    // With dt 0.01 and t 0.005 it is -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Rises in a line to 1, then falls towards sustain, with decay as the time constant: attack 0.01,
// decay 0.1 and sustain 0.5 give about 0.68 at t = 0.11. After duration a straight release brings
// it to 0. An attack of 0 skips the division and starts at full level.
float EnvelopeAt(const Synth::Envelope& e, float duration, float t) {
    float level = t < e.attack ? t / e.attack : e.sustain + (1.0f - e.sustain) * std::exp(-(t - e.attack) / e.decay);
    if (t > duration) level *= std::max(0.0f, 1.0f - (t - duration) / e.release);
    return level;
}

// A second-order filter section (low-pass, high-pass or band-pass), coefficients after the audio cookbook forms.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The last two inputs and outputs. They belong to one signal, so each sound needs a filter of
    // its own.
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // hz must stay below half the rate and q above 0: past half the rate alpha turns negative and
    // the output grows without end.
    static Biquad Make(int kind, float hz, float q, float rate) {
        const float w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        Biquad f;
        float a0 = 1.0f + alpha;
        if (kind == 0) {  // low-pass
            f.b0 = f.b2 = (1.0f - c) / 2.0f;
            f.b1 = 1.0f - c;
        } else if (kind == 1) {  // high-pass
            f.b0 = f.b2 = (1.0f + c) / 2.0f;
            f.b1 = -(1.0f + c);
        } else {  // band-pass, unit peak
            f.b0 = alpha;
            f.b1 = 0.0f;
            f.b2 = -alpha;
        }
        f.a1 = -2.0f * c;
        f.a2 = 1.0f - alpha;
        // Dividing by a0 here saves Run a division on every sample.
        f.b0 /= a0, f.b1 /= a0, f.b2 /= a0, f.a1 /= a0, f.a2 /= a0;
        return f;
    }
    float Run(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values must move first, or x1 and y1 would be lost before they are copied.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};
}  // namespace

// Seed 0 becomes 1, because xorshift never leaves 0 and the noise would be a constant -1.
Synth::Synth(int frequency, float seconds, bool loop, uint32_t seed)
    : rate_(frequency), loop_(loop), state_(seed ? seed : 1u), buffer_(SampleCount(frequency, seconds), 0.0f) {}

size_t Synth::SampleCount(int frequency, float seconds) {
    return static_cast<size_t>(std::lround(seconds * frequency));
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz. Fractions give pitches
// between the keys.
float Synth::MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

float Synth::Noise() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

int64_t Synth::IndexOf(float seconds) const {
    return static_cast<int64_t>(std::lround(seconds * rate_));
}

void Synth::AddAt(int64_t index, float v) {
    const int64_t n = static_cast<int64_t>(buffer_.size());
    if (n == 0) return;
    if (loop_) {
        // The second modulo brings negative places into range: with 100 samples, 105 lands on 5
        // and -3 on 97.
        buffer_[static_cast<size_t>(((index % n) + n) % n)] += v;
    } else if (index >= 0 && index < n) {
        buffer_[static_cast<size_t>(index)] += v;
    }
}

void Synth::Tone(float start, float duration, float hz, Wave wave, float amp, const Envelope& env) {
    const int64_t first = IndexOf(start);
    // The release comes after duration, so the note takes up more time than its nominal length.
    const int64_t count = IndexOf(duration + env.release);
    const float dt = hz / rate_;
    float phase = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate_;
        float v = 0.0f;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                // Runs from -1 at phase 0 up to 1 at phase 0.5 and back.
                v = 1.0f - 4.0f * std::fabs(phase - 0.5f);
                break;
            case Wave::Saw:
                v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
                break;
            case Wave::Square: {
                v = phase < 0.5f ? 1.0f : -1.0f;
                v += PolyBlep(phase, dt);
                // A square jumps twice in a cycle, up at 0 and down at 0.5, so the second jump is
                // smoothed with the phase moved by half and the sign reversed.
                v -= PolyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
                break;
            }
        }
        AddAt(first + i, amp * EnvelopeAt(env, duration, t) * v);
        phase += dt;
        // One subtraction is enough while hz is below the sample rate; PolyBlep relies on a phase
        // under 1.
        if (phase >= 1.0f) phase -= 1.0f;
    }
}

void Synth::Bell(float start, float hz, const std::vector<float>& ratios, const std::vector<float>& amps, float amp,
                 float decay) {
    const int64_t first = IndexOf(start);
    const int64_t count = IndexOf(decay * 7.0f);  // until it has faded below a thousandth
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate_;
        float v = 0.0f;
        // Higher partials fade sooner: the third (k = 2) decays 2.2 times as fast as the first.
        // amps needs at least as many entries as ratios.
        for (size_t k = 0; k < ratios.size(); ++k)
            v += amps[k] * std::sin(kTwoPi * hz * ratios[k] * t) * std::exp(-t * (1.0f + 0.6f * k) / decay);
        // A 2 ms ramp keeps the start from clicking.
        const float attack = std::min(1.0f, t / 0.002f);
        AddAt(first + i, amp * attack * v);
    }
}

void Synth::Thump(float start, float hz0, float hz1, float slide, float amp, float decay) {
    const int64_t first = IndexOf(start);
    const int64_t count = IndexOf(decay * 7.0f);
    float phase = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate_;
        // After slide seconds under 1% of the way is left: from 150 to 50 Hz it has reached about
        // 50.7 Hz.
        const float hz = hz1 + (hz0 - hz1) * std::exp(-t * 5.0f / slide);
        const float attack = std::min(1.0f, t / 0.001f);
        AddAt(first + i, amp * attack * std::exp(-t / decay) * std::sin(kTwoPi * phase));
        // The phase is summed step by step because the pitch changes; hz times t would bend the
        // wave wrongly.
        phase += hz / rate_;
        phase -= std::floor(phase);
    }
}

void Synth::NoiseBurst(float start, float amp, float decay, float lowHz, float highHz) {
    // A limit of 0 or less means open on that side: 20 Hz below, 0.45 of the rate above, which
    // stays under the half that Make allows.
    Biquad hp = Biquad::Make(1, lowHz > 0 ? lowHz : 20.0f, 0.707f, float(rate_));
    Biquad lp = Biquad::Make(0, highHz > 0 ? highHz : rate_ * 0.45f, 0.707f, float(rate_));
    const int64_t first = IndexOf(start);
    const int64_t count = IndexOf(decay * 7.0f);
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate_;
        const float attack = std::min(1.0f, t / 0.0005f);
        AddAt(first + i, amp * attack * std::exp(-t / decay) * lp.Run(hp.Run(Noise())));
    }
}

void Synth::Filtered(float amp, float lowHz, float highHz, const std::function<float(float)>& gain, bool band,
                     float centreHz, float q) {
    const size_t n = buffer_.size();
    if (n == 0) return;
    // The noise is kept so that both passes of a loop run over the same samples.
    std::vector<float> white(n);
    for (float& w : white) w = Noise();
    Biquad hp = Biquad::Make(1, lowHz > 0 ? lowHz : 20.0f, 0.707f, float(rate_));
    Biquad lp = Biquad::Make(0, highHz > 0 ? highHz : rate_ * 0.45f, 0.707f, float(rate_));
    // Built even when band is false; the stand-by values keep Make from dividing by a q of 0.
    Biquad bp = Biquad::Make(2, centreHz > 0 ? centreHz : 1000.0f, q > 0 ? q : 1.0f, float(rate_));
    auto run = [&](float x) { return band ? bp.Run(x) : lp.Run(hp.Run(x)); };
    // In a loop the filters first run once round the noise, so they enter the kept pass in the state they
    // will leave it in: the end of the clip then continues into its start.
    if (loop_)
        for (size_t i = 0; i < n; ++i) run(white[i]);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / rate_;
        buffer_[i] += amp * (gain ? gain(t) : 1.0f) * run(white[i]);
    }
}

void Synth::NoiseBed(float amp, float lowHz, float highHz, const std::function<float(float)>& gain) {
    Filtered(amp, lowHz, highHz, gain, false, 0.0f, 0.0f);
}

void Synth::BandNoise(float amp, float centreHz, float q) {
    Filtered(amp, 0.0f, 0.0f, {}, true, centreHz, q);
}

void Synth::Add(const std::function<float(float)>& value) {
    // Nothing wraps here, so in a loop the function must itself end where it began.
    for (size_t i = 0; i < buffer_.size(); ++i) buffer_[i] += value(static_cast<float>(i) / rate_);
}

std::vector<float> Synth::Finish(float peak) {
    float top = 0.0f;
    for (float v : buffer_) top = std::max(top, std::fabs(v));
    // Scales the loudest sample to peak: a top of 2.5 and a peak of 0.8 multiply everything by
    // 0.32. Silence stays as it is, which avoids dividing by 0.
    if (top > 0.0f)
        for (float& v : buffer_) v *= peak / top;
    if (!loop_) {
        // 88 samples at 44100 Hz, and no more than half the clip, so the two fades never overlap.
        // Loops get none, since it would leave a gap at the seam.
        const size_t fade = std::min(buffer_.size() / 2, static_cast<size_t>(rate_ / 500));  // 2 ms
        for (size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / fade;
            buffer_[i] *= g;
            buffer_[buffer_.size() - 1 - i] *= g;
        }
    }
    return std::move(buffer_);
}

}  // namespace engine
