#pragma once
// The app: the scene registry, the clock and the frame loop. One frame runs, in order:
// input → fixed steps → update() → due sequences → tweens → draw → end-of-frame waits →
// prefs commit → pending scene load.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/trace.h"
#include "platform/core/ui.h"

namespace plat {

class Button;

struct AppConfig {
  std::shared_ptr<PrefBackend> prefs;  // memory when null
  StoreStatus store_status;            // what opening the store found
  std::shared_ptr<Audio> audio;        // silent when null
  Services services;                   // offline when empty
  std::optional<std::uint64_t> seed;
  double fixed_step = 0.02;  // 50 Hz
  double max_delta = 0.1;    // a long stall is not replayed as many fixed steps
  Trace* trace = nullptr;    // must outlive the app
};

using SceneBuilder = std::function<void(Scene&)>;

class App {
 public:
  explicit App(AppConfig config = {});
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  void register_scene(int index, std::string name, SceneBuilder build);
  // The current scene is replaced at the end of the frame (at once before the first frame).
  void load(int index);
  void load(std::string_view name);
  void quit() { quit_ = true; }
  bool quit_requested() const { return quit_; }

  void frame(double dt);

  Scene* scene() { return scene_.get(); }
  int scene_index() const { return scene_ ? scene_->index() : -1; }
  std::optional<int> pending_load() const { return pending_; }

  double now() const { return clock_.now; }
  std::int64_t frame_count() const { return clock_.frame; }
  double delta() const { return delta_; }
  double fixed_delta() const { return fixed_step_; }
  // Inside a fixed step, the length of that step; otherwise the frame's delta.
  double step_delta() const { return in_fixed_ ? fixed_step_ : delta_; }
  const SequenceClock& clock() const { return clock_; }

  Log& log() { return log_; }
  Random& random() { return random_; }
  Prefs& prefs() { return *prefs_; }
  Audio& audio() { return *audio_; }
  Input& input() { return input_; }
  // The button the keyboard's focus is on, or null (at the table the cards have it then).
  Button* focused_button() const { return focused_; }
  void focus(Button* b);
  // Focuses the first button Tab reaches.
  void focus_first_button();
  // The buttons Tab and Shift-Tab go through, in the order they are seen: top to bottom, left to
  // right. Only those a press could reach, and of the top dialog's only its own.
  std::vector<Button*> tab_order() const;
  Services& services() { return services_; }
  Trace* trace() const { return trace_; }

  void set_paused(bool paused);
  void set_focus(bool focused);
  // The platform's back key (Escape, a phone's back): told to every started component of the
  // scene. False where it leaves the game instead, told to none, so the platform's own back applies.
  bool back();
  // A letter key pressed: told to every started component of the scene, like back; `seen` as an
  // input's stamp (input.h).
  void key(char letter, std::int64_t seen = kSeenNow);
  void set_renderer(std::function<void(Scene&)> draw) { draw_ = std::move(draw); }
  // Asked by a renderer at every frame, so a changed setting shows at once.
  PictureStyle picture_style() const { return picture_style_ ? picture_style_() : PictureStyle{}; }
  void set_picture_style(std::function<PictureStyle()> style) { picture_style_ = std::move(style); }
  // Told at the very end of every frame, its prefs committed and any scene load done: for checks
  // that must see every frame, however the loop runs them.
  void set_frame_watch(std::function<void()> watch) { frame_watch_ = std::move(watch); }

  // Whether the next frame has work that must run frame by frame (tweens, frame waits, input).
  bool busy() const;
  // Game time of the next timed wait, or infinity.
  double next_due() const;
  // Lets `frames` frames of `dt` pass that would have nothing to do (call only while !busy()):
  // the clock, the frame count and the fixed-step phase move exactly as if they had run.
  void pass_idle_frames(std::int64_t frames, double dt);

 private:
  void process_input();
  void switch_scene();
  // What a key or a press made while `seen` showed may reach: a dialog in front takes keys once it
  // has shown open (not while it grows), and presses once it has shown at all; what is under it
  // takes neither.
  bool key_counts(std::int64_t seen) const;
  bool press_counts(const PointerEvent& e, Vec3 world) const;
  std::int64_t stamped(std::int64_t seen) const { return seen == kSeenNow ? shown_frame_ : seen; }
  // Notes the top dialog as the frame just drawn shows it, passing over one that closes.
  void note_front_dialog();
  struct FrontDialog {
    std::uint64_t id = 0;  // none
    std::int64_t shown_since = 0, open_since = -1;  // frames; -1 while it grows
  };
  FrontDialog front_;
  std::int64_t shown_frame_ = 0;  // the last frame run, so the one on the screen
  struct Registered {
    int index;
    std::string name;
    SceneBuilder build;
  };
  std::vector<Registered> registry_;
  std::unique_ptr<Scene> scene_;
  bool undrawn_ = false;  // the current scene has had no frame yet
  std::optional<int> pending_;
  SequenceClock clock_;
  double delta_ = 0;
  double fixed_step_;
  double max_delta_;
  double accumulator_ = 0;
  bool in_fixed_ = false;
  bool quit_ = false;
  Trace* trace_;
  Log log_;
  Random random_;
  std::unique_ptr<Prefs> prefs_;
  int seen_store_reports_ = 0;  // the prefs' reports when the last frame began
  std::shared_ptr<Audio> audio_;
  Services services_;
  Input input_;
  Control* captured_ = nullptr;
  Button* focused_ = nullptr;
  void take_key(KeyPress k);
  // Every button a press could reach now.
  std::vector<Button*> reachable() const;
  Button* enter_target() const;
  // The focused button shows as such only while Tab could reach it.
  void show_focus();
  std::function<void(Scene&)> draw_;
  std::function<PictureStyle()> picture_style_;
  std::function<void()> frame_watch_;
};

}  // namespace plat
