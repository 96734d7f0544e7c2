#include "platform/web/page.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/frame_clock.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "platform/soft/painter.h"
#include "platform/web/canvas_window.h"
#include "platform/web/device_habits.h"
#include "platform/web/stb_fonts.h"

namespace plat::web {
namespace {

// The glue's side (page.js): one frame at the next repaint, or a wake-up after `ms`.
EM_JS(void, request_frame, (), { Module.spadePage.requestFrame(); });
EM_JS(void, wake_after, (double ms), { Module.spadePage.wakeAfter(ms); });
EM_JS(void, page_started, (), { Module.spadePage.started(); });
EM_JS(void, console_line, (const char* line), { console.log(UTF8ToString(line)); });
EM_JS(void, scene_shown, (int index), { Module.spadePage.sceneShown(index); });

double wall_seconds() { return emscripten_get_now() / 1000.0; }

// JSON's string, for the test API's answers.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

class Page {
 public:
  Page(plat::App& app, PageOptions options) : app_(app), options_(std::move(options)), clock_(app) {
    fonts_.load(options_.regular_font, options_.bold_font);
    auto window = std::make_unique<CanvasWindow>();
    window_ = window.get();
    soft::PainterOptions painting;
    painting.threads = false;
    painter_ = std::make_unique<soft::Painter>(soft::software_device(std::move(window)), fonts_, painting);
    app_.log().set_sink([this](std::string_view line) {
      if (log_.size() < kLogLines) log_.emplace_back(line);
      if (options_.log_to_console) console_line(std::string(line).c_str());
    });
    app_.set_renderer([this](plat::Scene& s) {
      painter_->draw(s);
      drew_ = true;
    });
  }

  void start() {
    clock_.start(wall_seconds());
    want_frame_ = true;
    page_started();
    schedule();
  }

  // The repaint the page asked for.
  void frame() {
    frame_asked_ = false;
    if (hidden_) return;
    drew_ = false;
    clock_.frame(wall_seconds());
    if (!drew_) painter_->clear();
    painter_->present();
    if (drew_) ++drawn_;
    if (app_.scene_index() != shown_scene_) scene_shown(shown_scene_ = app_.scene_index());
    if (drew_ && first_frame_ms_ < 0) first_frame_ms_ = emscripten_get_now();
    want_frame_ = drew_ && painter_->settling();
    if (options_.after_frame) options_.after_frame(false);
    schedule();
  }

  void wake() { schedule(); }

  // Whether a frame is due now; else a wake-up at the next timed thing.
  void schedule() {
    if (hidden_) return;
    if (options_.before_frame && options_.before_frame()) want_frame_ = true;
    if (want_frame_ || clock_.frame_needed(wall_seconds())) {
      if (!frame_asked_) request_frame();
      frame_asked_ = true;
      return;
    }
    const double wait = clock_.until_due(wall_seconds());
    wake_after(std::isinf(wait) ? -1 : std::ceil(wait * 1000));
  }

  // A pointer in the canvas's CSS pixels.
  void pointer(int type, double x, double y) {
    const auto kind = type == 0 ? plat::PointerEvent::Type::down
                      : type == 1 ? plat::PointerEvent::Type::up
                                  : plat::PointerEvent::Type::move;
    const float px = static_cast<float>(x * ratio_), py = static_cast<float>(y * ratio_);
    app_.input().push({kind, px, py});
    want_frame_ = true;
    schedule();
  }

  // The browser's back, as Escape: whether the game answered it.
  bool back() {
    want_frame_ = true;
    const bool answered = app_.back();
    schedule();
    return answered;
  }

  void key(const std::string& name, bool shift) {
    using plat::Key;
    want_frame_ = true;
    if (name == "Escape") app_.back();
    else if (name == "ArrowLeft") app_.input().push_key({Key::left});
    else if (name == "ArrowRight") app_.input().push_key({Key::right});
    else if (name == "ArrowUp") app_.input().push_key({Key::up});
    else if (name == "ArrowDown") app_.input().push_key({Key::down});
    else if (name == "Enter") app_.input().push_key({Key::enter});
    else if (name == " ") app_.input().push_key({Key::space});
    else if (name == "Tab") app_.input().push_key({shift ? Key::back_tab : Key::tab});
    else if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') app_.input().push_key({Key::character, name[0]});
    else if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
      app_.key(static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))));
    else want_frame_ = false;
    schedule();
  }

  // The canvas's CSS size and its backing store's pixels per CSS pixel.
  void resize(int css_w, int css_h, double ratio) {
    ratio_ = ratio;
    window_->resize(std::max(1, static_cast<int>(std::lround(css_w * ratio))),
                    std::max(1, static_cast<int>(std::lround(css_h * ratio))));
    painter_->sync(app_.input().camera);
    // A finger's target: 44 CSS pixels a side at the least, whatever size the view draws a control.
    app_.input().target_side = static_cast<float>(kFingerCss * ratio_ / app_.input().camera.pixels_per_unit());
    painter_->exposed();
    want_frame_ = true;
    schedule();
  }

  // Page hide and show: the platform's pause and focus; the store saves before the page may go.
  void visible(bool shown) {
    if (shown == !hidden_) return;
    hidden_ = !shown;
    app_.set_focus(shown);
    app_.set_paused(!shown);
    if (!shown) {
      if (options_.after_frame) options_.after_frame(true);
      return;
    }
    painter_->exposed();
    want_frame_ = true;
    schedule();
  }

  // ---- the test API ----
  int scene() const { return app_.scene_index(); }
  double frames() const { return static_cast<double>(drawn_); }
  double first_frame_ms() const { return first_frame_ms_; }

  // The CSS-pixel box (in the canvas) that takes taps for the named card or control while it
  // shows and can be pressed; false when there is none. Found as the engine finds a tap's target,
  // over a grid of the object's box a CSS pixel apart.
  bool rect(const std::string& name, double out[4]) const {
    plat::Scene* s = app_.scene();
    const plat::Object* o = s ? s->find_object(name) : nullptr;
    if (!o || !plat::Scene::shown(*o)) return false;
    const plat::Camera& cam = app_.input().camera;
    float w = 0, h = 0;
    if (!extent(*o, w, h)) return false;
    float x0, y0, x1, y1;
    cam.world_to_screen(o->to_world({-w / 2, h / 2, 0}), x0, y0);
    cam.world_to_screen(o->to_world({w / 2, -h / 2, 0}), x1, y1);
    // A control may take taps beyond where it is drawn (a finger's target): the search reaches that far.
    const double grow = o->get<plat::Control>() ? kFingerCss / 2 : 0;
    const double left = std::min(x0, x1) / ratio_ - grow, right = std::max(x0, x1) / ratio_ + grow;
    const double top = std::min(y0, y1) / ratio_ - grow, bottom = std::max(y0, y1) / ratio_ + grow;
    const auto* control = o->get<plat::Control>();
    double bx0 = 1e9, by0 = 1e9, bx1 = -1e9, by1 = -1e9;
    for (double y = std::floor(top) + 0.5; y < bottom; y += 1)
      for (double x = std::floor(left) + 0.5; x < right; x += 1) {
        const plat::Vec3 at = cam.screen_to_world(static_cast<float>(x * ratio_), static_cast<float>(y * ratio_));
        const bool takes = control ? s->control_at(at, app_.input().target_side) == control : s->hit_test(at) == o;
        if (!takes) continue;
        bx0 = std::min(bx0, x - 0.5);
        by0 = std::min(by0, y - 0.5);
        bx1 = std::max(bx1, x + 0.5);
        by1 = std::max(by1, y + 0.5);
      }
    if (bx1 < bx0) return false;
    out[0] = bx0;
    out[1] = by0;
    out[2] = bx1 - bx0;
    out[3] = by1 - by0;
    return true;
  }

  std::string playable() const {
    std::string out = "[";
    if (options_.playable)
      for (const std::string& code : options_.playable()) out += (out.size() > 1 ? "," : "") + quoted(code);
    return out + "]";
  }

  std::string log() const {
    std::string out = "[";
    for (const std::string& line : log_) out += (out.size() > 1 ? "," : "") + quoted(line);
    return out + "]";
  }

 private:
  static constexpr std::size_t kLogLines = 100000;
  static constexpr double kFingerCss = 44;

  // A control's box, or a collider's: in the object's own units.
  static bool extent(const plat::Object& o, float& w, float& h) {
    if (const auto* c = o.get<plat::Control>()) {
      w = c->width;
      h = c->height;
      return true;
    }
    if (const auto* c = o.get<plat::Collider>()) {
      w = c->width;
      h = c->height;
      return true;
    }
    return false;
  }

  plat::App& app_;
  PageOptions options_;
  plat::FrameClock clock_;
  StbFonts fonts_;
  CanvasWindow* window_ = nullptr;  // the painter's device owns it
  std::unique_ptr<soft::Painter> painter_;
  std::vector<std::string> log_;
  double ratio_ = 1;
  bool want_frame_ = false, frame_asked_ = false, drew_ = false, hidden_ = false;
  double first_frame_ms_ = -1;
  std::int64_t drawn_ = 0;
  int shown_scene_ = -1;
};

Page* the_page = nullptr;
std::string answer;  // the last string the test API gave, alive until the next

}  // namespace

void run_page(plat::App& app, PageOptions options) {
  static std::unique_ptr<Page> page;
  page = std::make_unique<Page>(app, std::move(options));
  the_page = page.get();
  the_page->start();
  take_back_button([] { return the_page && the_page->back(); });
}

}  // namespace plat::web

// Called by page.js.
extern "C" {
using plat::web::the_page;
EMSCRIPTEN_KEEPALIVE void spade_frame() {
  if (the_page) the_page->frame();
}
EMSCRIPTEN_KEEPALIVE void spade_wake() {
  if (the_page) the_page->wake();
}
EMSCRIPTEN_KEEPALIVE void spade_pointer(int type, double x, double y) {
  if (the_page) the_page->pointer(type, x, y);
}
EMSCRIPTEN_KEEPALIVE void spade_key(const char* name, int shift) {
  if (the_page) the_page->key(name, shift != 0);
}
EMSCRIPTEN_KEEPALIVE void spade_resize(int css_w, int css_h, double ratio) {
  if (the_page) the_page->resize(css_w, css_h, ratio);
}
EMSCRIPTEN_KEEPALIVE void spade_visible(int shown) {
  if (the_page) the_page->visible(shown != 0);
}
EMSCRIPTEN_KEEPALIVE int spade_scene() { return the_page ? the_page->scene() : -1; }
EMSCRIPTEN_KEEPALIVE double spade_frames() { return the_page ? the_page->frames() : 0; }
EMSCRIPTEN_KEEPALIVE double spade_first_frame_ms() { return the_page ? the_page->first_frame_ms() : -1; }
EMSCRIPTEN_KEEPALIVE const double* spade_rect(const char* name) {
  static double box[4];
  return the_page && the_page->rect(name, box) ? box : nullptr;
}
EMSCRIPTEN_KEEPALIVE const char* spade_playable() {
  plat::web::answer = the_page ? the_page->playable() : "[]";
  return plat::web::answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* spade_log() {
  plat::web::answer = the_page ? the_page->log() : "[]";
  return plat::web::answer.c_str();
}
}
