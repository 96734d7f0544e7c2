/*
 * Scene changes happen here, either at once by build index or in two steps. Loader::Load requests
 * the loading scene and parks the real target in a static callback. A LoaderCallback component
 * hands its own app to that callback on its first update, and the target is loaded there.
 */
#include "shell/loader.h"

#include <string>

#include "shell/scene_ids.h"

void Loader::Load(plat::App& app, Scene scene) {
  app.load(name(Scene::LoadingScene));
  // The target's name is copied and the app is not captured, so the load goes to whichever app
  // runs the action.
  onLoaderCallback = [target = std::string(name(scene))] {
    if (running_in_) running_in_->load(target);
  };
}

void Loader::LoaderCallback(plat::App& app) {
  if (!onLoaderCallback) return;
  // Cleared before it runs, so an action that asks for another two-step load keeps that one.
  const std::function<void()> action = std::move(onLoaderCallback);
  onLoaderCallback = nullptr;
  // Saved and put back instead of set to null, so a nested call leaves the outer call's app in
  // place.
  plat::App* const outer = running_in_;
  running_in_ = &app;
  action();
  running_in_ = outer;
}

const char* Loader::name(Scene scene) {
  switch (scene) {
    case Scene::MainMenu:
      return "MainMenu";
    case Scene::LoadingScene:
      return "LoadingScene";
    case Scene::SampleScene:
      return "SampleScene";
  }
  return "MainMenu";
}

void LoaderCallback::start() { app().load(static_cast<int>(Loader::Scene::LoadingScene)); }

void LoaderCallback::update() {
  if (!isFirstUpdate) return;
  isFirstUpdate = false;
  Loader::LoaderCallback(app());
}

void LoadGameScene::loadScene() { app().load(scenes::kGame); }

void LoadGameScene::exitGame() { app().quit(); }

void LoadGameScene::loadHelpScene() {
  app().log().write("Help");
  app().load(scenes::kHelp);
}

void LoadGameScene::loadSettingsScene() { app().load(scenes::kSettings); }

void LoadGameScene::loadMainmenuScene() { app().load(scenes::kMainMenu); }
