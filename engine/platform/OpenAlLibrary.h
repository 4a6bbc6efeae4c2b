#pragma once
// OpenAlLibrary: OpenAL, opened when a sound device is first asked for. A run that plays through the silent back
// end (every headless run) never loads it, nor the sound-server libraries it brings along.
//
// The engine calls OpenAL through these pointers, named as OpenAL names its functions: al::alSourcePlay(source).
#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace engine::al {

// Opens the library and finds every function below; false, with the reason in `error`, when it cannot (then
// none of them may be called). Later calls answer at once.
bool Load(std::string& error);

// clang-format off
#define BR_AL_FUNCTIONS(X) \
    X(alBufferData) \
    X(alDeleteBuffers) \
    X(alDeleteSources) \
    X(alDistanceModel) \
    X(alGenBuffers) \
    X(alGenSources) \
    X(alGetError) \
    X(alGetSourcef) \
    X(alGetSourcei) \
    X(alListenerf) \
    X(alSource3f) \
    X(alSourcePause) \
    X(alSourcePlay) \
    X(alSourceStop) \
    X(alSourcef) \
    X(alSourcei) \
    X(alcCloseDevice) \
    X(alcCreateContext) \
    X(alcDestroyContext) \
    X(alcGetProcAddress) \
    X(alcIsExtensionPresent) \
    X(alcMakeContextCurrent) \
    X(alcOpenDevice)
// clang-format on

#define BR_AL_DECLARE(name) extern decltype(&::name) name;
BR_AL_FUNCTIONS(BR_AL_DECLARE)
#undef BR_AL_DECLARE

}  // namespace engine::al
