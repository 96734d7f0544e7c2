#pragma once
// The three components every card object carries from the card template: whether its face is
// shown, the picture it displays, and the turn-over animation.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/core/ui.h"
#include "table/curve.h"

// The picture names of the 52 faces in pack order, shared by every card and the last-trick viewer.
class CardFaces : public plat::Component {
 public:
  std::vector<std::string> pictures;
};

class Selectable : public plat::Cloneable<Selectable> {
 public:
  bool faceup = true;
};

class UpdateSprite : public plat::Cloneable<UpdateSprite> {
 public:
  std::string card_face;  // picture names
  std::string card_back;
  plat::Picture* picture = nullptr;
  Selectable* selectable = nullptr;

  void start() override;
  void update() override;
};

class Flipper : public plat::Cloneable<Flipper> {
 public:
  plat::Picture* picture = nullptr;
  Curve scaleCurve;
  Curve scaleCurve_2;
  float duration = 0.5f;
  std::string card_back;

  void awake() override;

  // The pictures are not used: the face comes from the card's own UpdateSprite.
  plat::Sequence flip(plat::Object* card, std::string start_picture, std::string end_picture);
  // Keeps its own pace of about 0.5 s; `duration` does not apply to it.
  plat::Sequence flip_before_throw(plat::Object* card);
  // When set, the size a turning card grows or shrinks to as it turns, followed as it changes.
  const float* size = nullptr;
  // The same for a card thrown to the table, where that differs (the portrait hand is larger).
  const float* throw_size = nullptr;

 private:
  plat::Sequence run_flip(plat::Object* card, const Curve* curve, float speed, const float* to_size);
};
