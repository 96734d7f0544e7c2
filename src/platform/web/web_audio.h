#pragma once
// The page's one-shot sounds through WebAudio, each made in memory when it first plays; nothing
// sounds before the first tap or key (a browser lets a page play sound only after one).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/audio.h"

namespace plat::web {

class WebAudio final : public plat::Audio {
 public:
  // `make` gives a sound's samples (-1..1, mono) by its name; empty for none.
  using Maker = std::function<std::vector<double>(const std::string& name)>;
  WebAudio(Maker make, int sample_rate) : make_(std::move(make)), rate_(sample_rate) {}
  plat::SoundId load(const std::string& name) override;
  void play(plat::SoundId id, float volume) override;

 private:
  Maker make_;
  int rate_;
  std::vector<std::string> names_;  // by id - 1
  std::vector<bool> made_;
  std::map<std::string, plat::SoundId> ids_;
};

}  // namespace plat::web
