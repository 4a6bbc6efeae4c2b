#include "game/ads/AdController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

AdController::AdController() {
    RegisterInvokable("LoadMenuWithDelay", &AdController::LoadMenuWithDelay);
}

void AdController::Start() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    Invoke("LoadMenuWithDelay", kMenuDelay);
}

void AdController::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void AdController::LoadMenuWithDelay() {
    engine::Engine::Current().scenes().LoadScene(kMenuScene);
}
