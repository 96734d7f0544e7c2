#pragma once
// Scoring a finished deal and saving the match; showing the score card at the end of a deal.
#include "platform/core/object.h"

class GameControllerScript;
class PopulateGrid;
class Utils;

class Scorer : public plat::Component {
 public:
  void awake() override;
  void update_score();
  void show_score();

 private:
  GameControllerScript* gameController = nullptr;
  PopulateGrid* populateGrid = nullptr;
  Utils* utils = nullptr;
};
