#include "table/card_components.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "rules/cards.h"

namespace {
// Picture names are a few characters long ("face:12", "back"), and this runs for every card in
// every frame: two overlapping word loads cover them without a call to memcmp.
template <class Word>
bool same_words(const char* a, const char* b, std::size_t n) {
  Word a0, a1, b0, b1;
  std::memcpy(&a0, a, sizeof(Word));
  std::memcpy(&b0, b, sizeof(Word));
  std::memcpy(&a1, a + n - sizeof(Word), sizeof(Word));
  std::memcpy(&b1, b + n - sizeof(Word), sizeof(Word));
  return a0 == b0 && a1 == b1;
}

// Everything but the usual case, out of line: the check every frame makes then saves no registers.
[[gnu::noinline]] void show(std::string& image, const std::string& wanted) {
  if (image != wanted) image = wanted;
}

void show_if_changed(std::string& image, const std::string& wanted) {
  const std::size_t n = image.size();
  if (n == wanted.size()) {
    if (n >= 4 && n <= 8 && same_words<std::uint32_t>(image.data(), wanted.data(), n)) return;
    if (n > 8 && n <= 16 && same_words<std::uint64_t>(image.data(), wanted.data(), n)) return;
  }
  show(image, wanted);
}
}  // namespace

void UpdateSprite::start() {
  if (const CardFaces* faces = scene().find<CardFaces>()) {
    const std::optional<rules::Card> card = rules::Card::parse(object().name);
    // A short face table leaves the template's face rather than reading past its end.
    if (card && static_cast<std::size_t>(card->face_index()) < faces->pictures.size())
      card_face = faces->pictures[static_cast<std::size_t>(card->face_index())];
  }
  picture = object().get<plat::Picture>();
  selectable = object().get<Selectable>();
}

void UpdateSprite::update() {
  if (!picture || !selectable) return;
  // Every card runs this every frame; the picture name changes only when the card turns.
  const std::string& wanted = selectable->faceup ? card_face : card_back;
  show_if_changed(picture->image, wanted);
}

void Flipper::awake() {
  picture = object().get<plat::Picture>();
}

plat::Sequence Flipper::flip(plat::Object* card, std::string, std::string) {
  // A duration of zero or less would never reach the end; it turns the card in one step.
  const float rate = duration > 0 ? 1.0f / duration : std::numeric_limits<float>::infinity();
  return run_flip(card, &scaleCurve, rate, size);
}

plat::Sequence Flipper::flip_before_throw(plat::Object* card) {
  return run_flip(card, &scaleCurve_2, 2.0f, throw_size ? throw_size : size);
}

plat::Sequence Flipper::run_flip(plat::Object* card, const Curve* curve, float rate, const float* to_size) {
  if (!card) co_return;
  Selectable* sel = card->get<Selectable>();
  if (sel) sel->faceup = false;
  const float from = card->transform.scale.y;
  float t = 0;
  do {
    const float s = curve->sample(t);
    t += static_cast<float>(app().step_delta()) * rate;
    const float to = to_size ? *to_size : from;
    const float height = from + (to - from) * std::min(t, 1.0f);  // at its size by the last step
    card->transform.scale.y = height;
    card->transform.scale.x = s * height;
    // Half-way the card is edge-on: the face can change unseen.
    if (t > 0.5f && sel) sel->faceup = true;
    co_await plat::fixed_step();
  } while (t <= 1);
}
