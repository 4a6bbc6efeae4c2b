#pragma once
// SdlLibrary: SDL2, opened when a window or the desktop's input devices are first asked for. A run that opens
// neither (every headless run) never loads it, nor the fifty-odd libraries it brings along (X11, Wayland,
// PulseAudio, D-Bus, ...), whose loading cost every such process about 11 ms.
//
// The engine calls SDL through these pointers, named as SDL names its functions: sdl::SDL_PollEvent(&e).
#include <SDL.h>

#include <string>

namespace engine::sdl {

// Opens the library and finds every function below; false, with the reason in `error`, when it cannot (then
// none of them may be called). Later calls answer at once.
bool Load(std::string& error);

// clang-format off
#define BR_SDL_FUNCTIONS(X) \
    X(SDL_CreateWindow) \
    X(SDL_DestroyWindow) \
    X(SDL_DisableScreenSaver) \
    X(SDL_EnableScreenSaver) \
    X(SDL_GL_CreateContext) \
    X(SDL_GL_DeleteContext) \
    X(SDL_GL_GetDrawableSize) \
    X(SDL_GL_MakeCurrent) \
    X(SDL_GL_ResetAttributes) \
    X(SDL_GL_SetAttribute) \
    X(SDL_GL_SetSwapInterval) \
    X(SDL_GL_SwapWindow) \
    X(SDL_GameControllerClose) \
    X(SDL_GameControllerGetAxis) \
    X(SDL_GameControllerGetButton) \
    X(SDL_GameControllerGetJoystick) \
    X(SDL_GameControllerGetSensorData) \
    X(SDL_GameControllerHasSensor) \
    X(SDL_GameControllerIsSensorEnabled) \
    X(SDL_GameControllerName) \
    X(SDL_GameControllerOpen) \
    X(SDL_GameControllerSetSensorEnabled) \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_GetDisplayOrientation) \
    X(SDL_GetError) \
    X(SDL_GetNumTouchDevices) \
    X(SDL_GetTouchDevice) \
    X(SDL_GetTouchDeviceType) \
    X(SDL_GetWindowFlags) \
    X(SDL_GetWindowFromID) \
    X(SDL_GetWindowSize) \
    X(SDL_HasScreenKeyboardSupport) \
    X(SDL_InitSubSystem) \
    X(SDL_IsTextInputActive) \
    X(SDL_JoystickGetDeviceInstanceID) \
    X(SDL_JoystickInstanceID) \
    X(SDL_NumSensors) \
    X(SDL_PollEvent) \
    X(SDL_QuitSubSystem) \
    X(SDL_SensorClose) \
    X(SDL_SensorGetData) \
    X(SDL_SensorGetDeviceType) \
    X(SDL_SensorOpen) \
    X(SDL_SetHint) \
    X(SDL_SetWindowFullscreen) \
    X(SDL_SetWindowTitle) \
    X(SDL_StartTextInput) \
    X(SDL_StopTextInput)
// clang-format on

#define BR_SDL_DECLARE(name) extern decltype(&::name) name;
BR_SDL_FUNCTIONS(BR_SDL_DECLARE)
#undef BR_SDL_DECLARE

}  // namespace engine::sdl
