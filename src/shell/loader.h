#pragma once
// Scene navigation: the menu operations bound to buttons, and a two-step loader that passes
// through the loading scene before it loads the scene asked for.
#include <functional>

#include "platform/core/app.h"
#include "platform/core/object.h"

class Loader {
 public:
  enum class Scene { MainMenu = 0, LoadingScene = 1, SampleScene = 2 };

  // Static so that it survives the change of scene between the two steps of Load.
  static inline std::function<void()> onLoaderCallback;

  // Loads the loading scene now and leaves the load of `scene` pending for LoaderCallback.
  static void Load(plat::App& app, Scene scene);
  // Runs the pending action, if any, in `app`, and clears it.
  static void LoaderCallback(plat::App& app);

  static const char* name(Scene scene);

 private:
  // Set only while LoaderCallback runs, so it never outlives the app it points to.
  static inline plat::App* running_in_ = nullptr;
};

// Requests the loading scene at its start and fires the loader's pending action on its first
// frame. It must not sit in the loading scene itself, which it would load again and again.
class LoaderCallback : public plat::Component {
 public:
  bool isFirstUpdate = true;

  void start() override;
  void update() override;
};

class LoadGameScene : public plat::Component {
 public:
  void loadScene();
  void exitGame();
  void loadHelpScene();
  void loadSettingsScene();
  void loadMainmenuScene();
};
