/*
 * Switches a scene between its wide and portrait layouts by recording and reversing edits. Each
 * Relayout edit first calls keep(), which stores the object's values once, and undo() writes them
 * back and forgets them. Arrangement compares the camera's shape with the last one seen; on a
 * change it undoes the old edits, applies the portrait layout if needed, then calls the followers,
 * which can thus read the new places.
 */
#include "shell/arrangement.h"

#include "platform/core/app.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"

// Must run before an edit touches the object. A second call for the same object returns early;
// otherwise the already edited values would replace the wide ones.
void Relayout::keep(plat::Object* o) {
  for (const Kept& k : kept_)
    if (k.object == o) return;
  // Sizes stay 0 for parts the object lacks; undo() looks up the same parts and skips those too.
  Kept k{o, o->transform.position, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, false};
  if (auto* p = o->get<plat::Picture>()) k.picture_w = p->width, k.picture_h = p->height;
  if (auto* i = o->get<plat::Image>()) k.image_w = i->width, k.image_h = i->height;
  if (auto* c = o->get<plat::Control>()) k.control_w = c->width, k.control_h = c->height;
  if (auto* c = o->get<plat::Collider>()) k.collider_w = c->width, k.collider_h = c->height;
  if (auto* t = o->get<plat::Text>()) k.text = t->size, k.words = t->text;
  kept_.push_back(k);
}

Relayout& Relayout::place(plat::Object* o, float x, float y) {
  if (!o) return *this;
  keep(o);
  o->transform.position.x = x;
  o->transform.position.y = y;
  return *this;
}

Relayout& Relayout::size(plat::Object* o, float w, float h) {
  if (!o) return *this;
  keep(o);
  if (auto* p = o->get<plat::Picture>()) p->width = w, p->height = h;
  if (auto* i = o->get<plat::Image>()) i->width = w, i->height = h;
  if (auto* c = o->get<plat::Control>()) c->width = w, c->height = h;
  if (auto* c = o->get<plat::Collider>()) c->width = w, c->height = h;
  return *this;
}

Relayout& Relayout::text_size(plat::Object* o, float size) {
  if (!o) return *this;
  keep(o);
  if (auto* t = o->get<plat::Text>()) t->size = size;
  return *this;
}

Relayout& Relayout::text(plat::Object* o, const std::string& words) {
  if (!o) return *this;
  keep(o);
  // The entry may come from an earlier place() or size(), so it is searched for and marked here
  // rather than in keep().
  for (Kept& k : kept_)
    if (k.object == o) k.reworded = true;
  if (auto* t = o->get<plat::Text>()) t->text = words;
  return *this;
}

// Factors multiply: enlarging an object by 1.5 and then its parent by 2 leaves it at 3 times its
// size. A place set before the call is scaled as well, one set after it is not.
Relayout& Relayout::enlarge(plat::Object* o, float k) {
  if (!o) return *this;
  keep(o);
  o->transform.position.x *= k;
  o->transform.position.y *= k;
  if (auto* p = o->get<plat::Picture>()) p->width *= k, p->height *= k;
  if (auto* i = o->get<plat::Image>()) i->width *= k, i->height *= k;
  if (auto* b = o->get<plat::Control>()) b->width *= k, b->height *= k;
  if (auto* b = o->get<plat::Collider>()) b->width *= k, b->height *= k;
  if (auto* t = o->get<plat::Text>()) t->size *= k;
  return enlarge_content(o, k);
}

Relayout& Relayout::enlarge_content(plat::Object* o, float k) {
  if (!o) return *this;
  // Each child goes through enlarge(), which calls back here, so the whole subtree is reached.
  for (plat::Object* c : o->children()) enlarge(c, k);
  return *this;
}

// The kept pointers are used here, so an object once edited must still exist when the view turns.
// The whole position returns, depth included, so a move made since the edit is lost.
void Relayout::undo() {
  // Last kept first, so nothing can come back changed by a later edit.
  for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
    plat::Object* o = k->object;
    o->transform.position = k->position;
    if (auto* p = o->get<plat::Picture>()) p->width = k->picture_w, p->height = k->picture_h;
    if (auto* i = o->get<plat::Image>()) i->width = k->image_w, i->height = k->image_h;
    if (auto* c = o->get<plat::Control>()) c->width = k->control_w, c->height = k->control_h;
    if (auto* c = o->get<plat::Collider>()) c->width = k->collider_w, c->height = k->collider_h;
    if (auto* t = o->get<plat::Text>()) {
      t->size = k->text;
      if (k->reworded) t->text = k->words;
    }
  }
  kept_.clear();
}

void Arrangement::follow_view() {
  const bool wanted = app().input().camera.portrait();
  // portrait_ starts false, so a scene that opens wide does nothing here, while one that opens in
  // portrait counts as a first turn.
  if (wanted == portrait_) return;
  portrait_ = wanted;
  ++turns_;
  // Undone before the new layout, so that portrait() starts from the wide values and its factors
  // do not pile up turn after turn.
  edits_.undo();
  if (portrait_ && portrait) portrait(edits_);
  for (const auto& relay : followers_) relay();
}

namespace arrangement {
Arrangement* of(plat::Scene& scene) { return scene.find<Arrangement>(); }
bool portrait(plat::Scene& scene) {
  const Arrangement* a = of(scene);
  return a && a->portrait_shown();
}
}  // namespace arrangement
