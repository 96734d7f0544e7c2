/*
 * Builds the objects that scenes are made of: a builder creates an object, places it, attaches a
 * text, image, picture or button component with its size, colour and drawing order, and returns
 * the object so the caller can go on wiring it. The builders share a few helpers; a button is one
 * object holding the press area and its face, with the label on a child. The small components near
 * the end act later, when their scene starts, pauses or receives a letter key.
 */
#include "scenes/widgets.h"

#include "platform/core/app.h"
#include "platform/core/input.h"

namespace scenes {

namespace {

// A root made with interface_root false stays out of the interface layer; table_text relies on
// this to sit among the cards.
plat::Object& make_object(plat::Scene& s, const std::string& name, plat::Vec3 at, plat::Object* parent,
                          bool interface_root) {
  plat::Object& o = s.create(name, parent);
  // Children inherit the layer, so only roots need the flag.
  if (interface_root && !parent) o.ui = true;
  o.transform.position = at;
  return o;
}

plat::Text& add_text(plat::Object& o, const std::string& text, const TextStyle& style) {
  auto& t = o.add<plat::Text>();
  t.text = text;
  t.size = style.size;
  t.color = style.color;
  t.bold = style.bold;
  t.align = style.align;
  t.order = style.order;
  return t;
}

plat::Image& add_image(plat::Object& o, const std::string& image, float w, float h, plat::Color color, int order) {
  auto& img = o.add<plat::Image>();
  img.image = image;
  img.width = w;
  img.height = h;
  img.color = color;
  img.order = order;
  return img;
}

// A button's face and its label on a child.
plat::Object& add_button(plat::Scene& s, plat::Object& o, float w, float h, std::function<void()> on_click,
                         plat::Color face, int order, const std::string& label, const TextStyle& caption) {
  auto& button = o.add<plat::Button>();
  button.width = w;
  button.height = h;
  button.on_click = std::move(on_click);
  // The face takes the press area's size, so what is drawn and what can be pressed match; change
  // both together.
  add_image(o, "button", w, h, face, order);
  add_text(make_object(s, o.name + "Label", {0, 0, 0}, &o, false), label, caption);
  return o;
}

}  // namespace

plat::Object& make_button(plat::Scene& s, const std::string& name, const std::string& label, float x, float y, float w,
                          float h, std::function<void()> on_click, plat::Object* parent, plat::Color color) {
  TextStyle caption;
  // The caption follows the height: a button 0.8 high gets a label of 0.36. The face is drawn at
  // order 1 and the label at 2, both above a make_panel shape at 0.
  caption.size = h * 0.45f;
  caption.bold = true;
  caption.color = plat::colors::white;
  caption.order = 2;
  return add_button(s, make_object(s, name, {x, y, 0}, parent, true), w, h, std::move(on_click), color, 1, label,
                    caption);
}

plat::Object& make_text(plat::Scene& s, const std::string& name, const std::string& text, float x, float y,
                        const TextStyle& style, plat::Object* parent) {
  plat::Object& o = make_object(s, name, {x, y, 0}, parent, true);
  add_text(o, text, style);
  return o;
}

plat::Object& make_panel(plat::Scene& s, const std::string& name, float x, float y, float w, float h,
                         plat::Object* parent, plat::Color color) {
  plat::Object& o = make_object(s, name, {x, y, 0}, parent, true);
  add_image(o, "panel", w, h, color, 0);
  return o;
}

plat::Object& make_felt(plat::Scene& s, const std::string& name, float depth) {
  plat::Object& felt = s.create(name);
  auto& pic = felt.add<plat::Picture>();
  pic.image = "felt";
  pic.width = plat::Camera::view_width;
  pic.height = plat::Camera::view_height;
  // Below the other builders' fixed orders, the lowest of which is 0.
  pic.order = -100;
  felt.transform.position = {0, plat::Camera::centre_y, depth};
  return felt;
}

namespace game_ui {

// The interface flag is set even when there is a parent, unlike in make_object. No position is
// taken: the caller moves the panel afterwards, as build_store_lock_panel does with its box.
plat::Object& panel(plat::Scene& s, const std::string& name, plat::Object* parent, float w, float h, int order) {
  plat::Object& o = s.create(name, parent);
  o.ui = true;
  add_image(o, "panel", w, h, palette::dialog, order);
  return o;
}

plat::Object& text(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, const std::string& str,
                   float size, int order, bool bold, plat::Color color) {
  plat::Object& o = make_object(s, name, at, &parent, false);
  add_text(o, str, TextStyle{size, color, bold, plat::Align::center, order});
  return o;
}

plat::Object& button(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, float w, float h,
                     const std::string& label, int order, std::function<void()> on_click, float label_size) {
  // Without a label size the caption is 0.55 of the height, so a button 0.7 high gets 0.385. The
  // label takes order + 1, so a dialog meant to cover this one has to start above that.
  const TextStyle caption{label_size > 0 ? label_size : h * 0.55f, palette::dialog_text, false, plat::Align::center,
                          order + 1};
  return add_button(s, make_object(s, name, at, &parent, false), w, h, std::move(on_click), palette::dialog_button,
                    order, label, caption);
}

plat::Object& picture(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at,
                      const std::string& image, float w, float h, int order, bool visible) {
  plat::Object& o = make_object(s, name, at, &parent, false);
  auto& p = o.add<plat::Picture>();
  p.image = image;
  p.width = w;
  p.height = h;
  p.order = order;
  p.visible = visible;
  return o;
}

plat::Object& table_text(plat::Scene& s, const std::string& name, const std::string& text, float x, float y, float size,
                         plat::Color color, bool bold) {
  plat::Object& o = make_object(s, name, {x, y, 0}, nullptr, false);
  add_text(o, text, TextStyle{size, color, bold, plat::Align::center, 20});  // over the cards
  return o;
}

// The press starts out empty and is set on the button component later, as full_screen_button does.
// Face and label are both at order 0, under the table_text labels at 20.
plat::Object& table_button(plat::Scene& s, const std::string& name, const std::string& label, float x, float y, float w,
                           float h) {
  const TextStyle caption{h * 0.45f, plat::colors::white, false, plat::Align::center, 0};
  return add_button(s, make_object(s, name, {x, y, 0}, nullptr, true), w, h, {}, palette::table_button, 0, label,
                    caption);
}

// The request to stay on ends with the component; keeper_ is null if start never ran or the
// platform offers no keeper.
KeepScreenOn::~KeepScreenOn() {
  if (keeper_) keeper_->keep_on(false);
}

void KeepScreenOn::start() {
  keeper_ = app().services().screen_keeper;
  if (keeper_) keeper_->keep_on(true);
}

void KeepScreenOn::on_pause(bool paused) {
  if (keeper_) keeper_->keep_on(!paused);
}

plat::Object* full_screen_button(plat::Scene& s, float x, float y) {
  const std::shared_ptr<plat::FullScreen> screen = s.app().services().full_screen;
  // Without the service no button is created at all, so callers must be ready for null.
  if (!screen) return nullptr;
  plat::Object& button = table_button(s, "FullscreenButton", "Full screen", x, y, 1.6f, 0.5f);
  // The handler captures its own shared pointer, so the service stays alive as long as the button
  // can call it.
  button.get<plat::Button>()->on_click = [screen] { screen->toggle(); };
  return &button;
}

namespace {
// Gives the object's button only if it can be pressed right now: present, interactable and shown.
// A null object is accepted, so a binding may leave open or close empty.
plat::Button* pressable(plat::Object* o) {
  plat::Button* b = o ? o->get<plat::Button>() : nullptr;
  return b && b->interactable && plat::Scene::shown(*o) ? b : nullptr;
}
}  // namespace

// An empty quiet counts as not quiet. StoreLockPanel::start wraps the function it finds here and
// still asks it, so assigning quiet after that would drop the panel's own test.
void KeyButtons::on_key(char letter) {
  if (quiet && quiet()) return;
  // The loop goes on after a match, so bindings that share a letter all get their turn, each
  // judged by what shows after the earlier press.
  for (const Binding& b : bindings) {
    if (b.key != letter) continue;
    // Close is tried before open: if both buttons can be pressed, the key closes.
    if (plat::Button* close = pressable(b.close)) close->click();
    else if (plat::Button* open = pressable(b.open)) open->click();
    else if (b.otherwise) b.otherwise();
  }
}

void FocusFirstButton::start() { app().focus_first_button(); }

// An object without a button comes back unchanged. Returning the object lets the call wrap a
// builder directly.
plat::Object& make_default(plat::Object& button) {
  if (auto* b = button.get<plat::Button>()) b->is_default = true;
  return button;
}

}  // namespace game_ui

}  // namespace scenes
