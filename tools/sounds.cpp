/*
 * Builds short sound effects from sine tones and filtered noise. A recipe starts with a silent
 * buffer, mixes tones and noise bursts into it at times given in seconds, may fade or filter the
 * whole, and ends with finish, which sets the loudness. Because of that last scaling, levels
 * inside a recipe matter only relative to one another. Pitches, filter centres and noise envelopes
 * are passed as functions of the time since their own tone or burst began.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0); }
double time_of(std::size_t i) { return static_cast<double>(i) / kRate; }

// A fixed-seed noise source: every build writes the same files.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed) {}
  // Xorshift steps, scaled to -1..1. The seed must not be 0: a zero state stays zero and would
  // give a constant -1.
  double next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<double>(s_) / 4294967295.0 * 2 - 1;
  }

 private:
  std::uint32_t s_;
};

// A state-variable filter; its band-pass output gives the swishes their colour.
class BandPass {
 public:
  double step(double in, double cutoff, double q) {
    // The cap of 7350 Hz keeps f at or below 1, as this form of filter turns unstable at high
    // cutoffs. A larger q means less damping and a narrower band.
    const double f = 2 * std::sin(kPi * std::min(cutoff, kRate / 6.0) / kRate);
    low_ += f * band_;
    const double high = in - low_ - band_ / q;
    band_ += f * high;
    return band_;
  }

 private:
  double low_ = 0, band_ = 0;
};

class LowPass {
 public:
  double step(double in, double cutoff) {
    // The share of the gap to the input closed per sample, about 0.51 for a 5000 Hz cutoff. y_
    // carries over, so samples must be fed in order.
    const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    y_ += a * (in - y_);
    return y_;
  }

 private:
  double y_ = 0;
};

double decay(double t, double tau) { return std::exp(-t / tau); }
// A linear ramp from 0 to 1. Testing t >= length first means a zero length never divides.
double attack(double t, double length) { return t >= length ? 1.0 : t / length; }

// Adds a tone whose frequency may glide; partials are (multiple, level, decay time) triples.
struct Partial {
  // The multiple is relative to the tone's frequency and tau is in seconds. A tau of 9 hardly
  // fades within these sounds: after 0.5 s, about 95% is left.
  double multiple, level, tau;
};
// Adds to what out already holds, so tones can overlap. A tone running past the end of the buffer
// is cut there, so the buffer must be long enough for its release.
void add_tone(Samples& out, double start, double length, const std::function<double(double)>& freq,
              const std::vector<Partial>& partials, double level, double attack_time = 0.005,
              double vibrato_depth = 0, double vibrato_rate = 5) {
  std::vector<double> phase(partials.size(), 0.0);
  const std::size_t first = static_cast<std::size_t>(start * kRate);
  const std::size_t count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = time_of(i);
    // The depth is a fraction of the pitch: 0.006 at 1046.5 Hz sways by about 6 Hz. The sway grows
    // in over the first 0.15 s.
    const double vib = 1 + vibrato_depth * std::sin(2 * kPi * vibrato_rate * t) * std::min(1.0, t / 0.15);
    const double f = freq(t) * vib;
    double v = 0;
    for (std::size_t k = 0; k < partials.size(); ++k) {
      // Phase is summed sample by sample because the frequency can change; computing it as
      // frequency times t would bend a glide to wrong pitches.
      phase[k] += 2 * kPi * f * partials[k].multiple / kRate;
      v += partials[k].level * decay(t, partials[k].tau) * std::sin(phase[k]);
    }
    // A short release at the note's end keeps it from clicking.
    const double release = std::min(1.0, (length - t) / 0.012);
    out[first + i] += level * attack(t, attack_time) * release * v;
  }
}
auto fixed(double f) {
  return [f](double) { return f; };
}
// Moves by equal ratios in equal times, then holds the final pitch. From 440 to 196 over 0.7 s,
// the halfway point is about 294 Hz, not 318. Neither pitch may be 0.
auto glide(double from, double to, double over) {
  return [=](double t) { return from * std::pow(to / from, std::min(t, over) / over); };
}

// Filtered noise shaped by an envelope; the band's centre may move with time.
void add_noise(Samples& out, double start, double length, std::uint32_t seed, const std::function<double(double)>& centre,
               double q, const std::function<double(double)>& envelope, double level) {
  Noise noise(seed);
  BandPass band;
  const std::size_t first = static_cast<std::size_t>(start * kRate);
  const std::size_t count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = time_of(i);
    out[first + i] += level * envelope(t) * band.step(noise.next(), centre(t), q);
  }
}

// Brings the loudest sample to `peak` and fades the ends so nothing clicks or clips.
void finish(Samples& s, double peak) {
  double top = 0;
  for (double v : s) top = std::max(top, std::fabs(v));
  // An all-zero buffer is left alone, as scaling it would divide by zero.
  if (top > 0)
    for (double& v : s) v *= peak / top;
  // Whole-number division gives 88 and 352 samples. The fades follow the scaling and can only
  // lower a sample, so the result stays within the peak.
  const std::size_t fade_in = kRate * 2 / 1000, fade_out = kRate * 8 / 1000;
  for (std::size_t i = 0; i < fade_in && i < s.size(); ++i) s[i] *= static_cast<double>(i) / fade_in;
  for (std::size_t i = 0; i < fade_out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / fade_out;
}

// The upper multiples are not whole numbers and die away sooner, which gives a struck, metallic
// ring.
const std::vector<Partial> kBell{{1, 1.0, 0.35}, {2.76, 0.35, 0.12}, {5.4, 0.15, 0.06}};
const std::vector<Partial> kBrass{{1, 1.0, 9}, {2, 0.55, 9}, {3, 0.35, 9}, {4, 0.2, 9}, {5, 0.1, 9}};
const std::vector<Partial> kSoft{{1, 1.0, 9}, {3, 0.12, 9}};

Samples card_dist() {
  Samples s = silence(0.07);
  add_noise(s, 0, 0.07, 11, fixed(3800), 1.2, [](double t) { return attack(t, 0.001) * decay(t, 0.011); }, 1.0);
  add_tone(s, 0, 0.05, fixed(190), {{1, 1, 0.008}}, 0.35, 0.001);
  finish(s, 0.55);
  return s;
}

Samples card_throw() {
  Samples s = silence(0.3);
  // The centre climbs from 700 Hz to 2900 Hz at 0.12 s and falls back by 0.24 s.
  add_noise(s, 0, 0.24, 23, [](double t) { return 700 + 2200 * std::sin(kPi * std::min(t / 0.24, 1.0)); }, 0.9,
            [](double t) {
              const double x = std::min(t / 0.24, 1.0);
              // The 0.7 power brings the loudest moment forward to about 0.09 s, before the centre
              // reaches its highest.
              return std::pow(std::sin(kPi * std::pow(x, 0.7)), 2);
            },
            1.0);
  // The card landing on the cloth.
  add_noise(s, 0.215, 0.08, 29, fixed(1400), 0.8, [](double t) { return attack(t, 0.002) * decay(t, 0.014); }, 0.9);
  finish(s, 0.45);
  return s;
}

Samples take_out() {
  Samples s = silence(0.2);
  add_noise(s, 0, 0.2, 37, glide(1500, 4600, 0.16), 1.1,
            [](double t) { return attack(t, 0.012) * (t < 0.09 ? 1.0 : decay(t - 0.09, 0.03)); }, 1.0);
  finish(s, 0.45);
  return s;
}

Samples tap() {
  Samples s = silence(0.06);
  add_tone(s, 0, 0.06, glide(1450, 900, 0.04), {{1, 1, 0.012}, {2, 0.2, 0.006}}, 1.0, 0.0008);
  add_noise(s, 0, 0.004, 41, fixed(6000), 1.0, [](double t) { return decay(t, 0.001); }, 0.4);
  finish(s, 0.5);
  return s;
}

Samples trump_dec() {
  Samples s = silence(0.5);
  add_tone(s, 0, 0.38, fixed(880), kBell, 0.8, 0.002);
  add_tone(s, 0.12, 0.38, fixed(1318.5), kBell, 0.7, 0.002);
  finish(s, 0.6);
  return s;
}

Samples game_win() {
  Samples s = silence(0.8);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  // Notes start 0.1 s apart but last 0.12 s, so each one's release is covered by the next one's
  // start.
  for (int i = 0; i < 3; ++i) add_tone(s, 0.1 * i, 0.12, fixed(notes[i]), kBrass, 0.6, 0.008);
  add_tone(s, 0.3, 0.5, fixed(notes[3]), kBrass, 0.7, 0.01, 0.006, 6);
  add_tone(s, 0.3, 0.5, fixed(notes[3] * 2), kBell, 0.25, 0.002);
  // The last note fades out rather than stopping.
  for (std::size_t i = static_cast<std::size_t>(0.55 * kRate); i < s.size(); ++i)
    s[i] *= decay(time_of(i) - 0.55, 0.09);
  LowPass warm;
  // Filtering can change the loudest sample, so it has to come before finish.
  for (double& v : s) v = warm.step(v, 5000);
  finish(s, 0.7);
  return s;
}

Samples game_lost() {
  Samples s = silence(0.75);
  add_tone(s, 0, 0.75, glide(440, 196, 0.7), kSoft, 1.0, 0.02, 0.015, 5.5);
  // A straight fade from full level to 0.4 at the end.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] *= 1 - 0.6 * time_of(i) / 0.75;
  finish(s, 0.6);
  return s;
}

// The second note enters 0.01 s before the first ends and runs to the end of the buffer, so
// changing either time means checking the 0.42 s length.
Samples two_notes(double first, double second, const std::vector<Partial>& voice) {
  Samples s = silence(0.42);
  add_tone(s, 0, 0.15, fixed(first), voice, 0.8, 0.006);
  add_tone(s, 0.14, 0.28, fixed(second), voice, 0.8, 0.006);
  for (std::size_t i = static_cast<std::size_t>(0.2 * kRate); i < s.size(); ++i) s[i] *= decay(time_of(i) - 0.2, 0.1);
  finish(s, 0.55);
  return s;
}

Samples dice_throw() {
  Samples s = silence(0.55);
  const double hits[] = {0, 0.07, 0.13, 0.18, 0.26, 0.31, 0.38, 0.42, 0.47};
  Noise pick(53);
  int n = 0;
  for (double at : hits) {
    const double level = 1.0 - 0.08 * n;
    // Spreads the pitch between 1400 and 2400 Hz; the fixed seed repeats the same series on each
    // call.
    const double pitch = 1900 + 500 * pick.next();
    // Seeds 60 to 68 give the hits different noise, while their level falls from 1.0 to 0.36.
    add_noise(s, at, 0.03, 60 + n, fixed(2600), 1.4, [](double t) { return attack(t, 0.0005) * decay(t, 0.004); }, level);
    add_tone(s, at, 0.03, fixed(pitch), {{1, 1, 0.006}, {1.6, 0.4, 0.004}}, 0.5 * level, 0.0005);
    ++n;
  }
  finish(s, 0.55);
  return s;
}

Samples abandon() {
  Samples s = silence(0.55);
  add_tone(s, 0, 0.25, glide(120, 55, 0.2), {{1, 1, 0.07}}, 1.0, 0.002);
  add_tone(s, 0.06, 0.2, fixed(392), kSoft, 0.35, 0.01);
  add_tone(s, 0.25, 0.3, fixed(311.1), kSoft, 0.35, 0.01);
  // The fade starts 0.1 s into the second note, leaving the first untouched.
  for (std::size_t i = static_cast<std::size_t>(0.35 * kRate); i < s.size(); ++i) s[i] *= decay(time_of(i) - 0.35, 0.07);
  finish(s, 0.6);
  return s;
}

Samples play_button() {
  Samples s = silence(0.15);
  add_tone(s, 0, 0.15, glide(380, 1000, 0.08), {{1, 1, 0.035}, {2, 0.15, 0.02}}, 1.0, 0.003);
  finish(s, 0.55);
  return s;
}

}  // namespace

namespace sounds {

int sample_rate() { return kRate; }

// These strings are both file names for make_sounds and keys for synthesise, so a new one needs a
// matching branch there; without it the result is empty.
const std::vector<std::string>& names() {
  static const std::vector<std::string> all = {"cardDist", "card_throw", "test", "tap", "trump_dec", "game-win",
                                               "game_lost", "pair_loose", "pair_win", "diceThrow1", "abond_game",
                                               "play_btn_sound"};
  return all;
}

std::vector<double> synthesise(const std::string& name) {
  if (name == "cardDist") return card_dist();
  if (name == "card_throw") return card_throw();
  if (name == "test") return take_out();
  if (name == "tap") return tap();
  if (name == "trump_dec") return trump_dec();
  if (name == "game-win") return game_win();
  if (name == "game_lost") return game_lost();
  // The pair sounds share one recipe: this one steps down in the plain voice, the other steps up
  // in the bell voice.
  if (name == "pair_loose") return two_notes(329.63, 261.63, kSoft);
  if (name == "pair_win") return two_notes(523.25, 783.99, kBell);
  if (name == "diceThrow1") return dice_throw();
  if (name == "abond_game") return abandon();
  if (name == "play_btn_sound") return play_button();
  return {};
}

}  // namespace sounds
