// The game's own sound mixing, the sound device's opening and closing, what reaches the device, a
// start without one, and the sound files the build writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/paths.h"
#include "support/run_command.h"
#include "support/scratch_dir.h"

namespace {

// Names without folder or ending: the mixer loads them as they stand, and the file test below adds
// ".wav" to each. A sound left out of this list is checked by neither.
const char* const kSounds[] = {"cardDist", "card_throw", "test",       "tap",        "trump_dec",  "game-win",
                               "game_lost", "pair_loose", "pair_win", "diceThrow1", "abond_game", "play_btn_sound"};

TEST(MixerAudio, LoadsEveryShippedSoundAndAMissingOneIsEmpty) {
  // The dummy driver takes sound without any hardware. The variable has to be set before the audio
  // is opened, since SDL picks its driver when it starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<std::string> lines;
  plat::Log log;
  log.capture_into(&lines);
  auto audio = plat::sdl::open_audio(plat::sdl::find_assets(), log);
  std::vector<plat::SoundId> ids;
  for (const char* name : kSounds) {
    ids.push_back(audio->load(name));
    EXPECT_NE(ids.back(), 0) << name;
  }
  // std::unique drops only equal neighbours, so the ids are sorted first; two sounds sharing an id
  // would then move the returned end forward.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "each sound has its own id";
  EXPECT_EQ(audio->load("tap"), audio->load("tap"));
  EXPECT_EQ(audio->load("no_such_sound"), 0);
  // A sound is read when it first plays: each shipped one reads.
  for (plat::SoundId id : ids) audio->play(id, 0);
  // Any line logged so far fails the test, which also means that asking for the missing sound
  // above must not log anything.
  for (const std::string& line : lines) ADD_FAILURE() << line;
  // Playing the empty sound, or more at once than there are channels, is harmless.
  audio->play(0, 1);
  for (int i = 0; i < 40; ++i) audio->play(audio->load("game-win"), 0.5f);
}

TEST(MixerAudio, AFileThatIsNoSoundPlaysNothingAndIsNamedInTheLogOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The folder ends in a slash because the sound's path is made by plain joining, as with
  // find_assets() + "sounds/" below.
  const std::string dir = testing::TempDir() + "audio_bad/";
  std::filesystem::create_directories(dir + "sounds");
  // The unnamed stream closes at the end of this statement, so the text is in the file before the
  // mixer looks for it.
  std::ofstream(dir + "sounds/broken.wav") << "not a sound";
  std::vector<std::string> lines;
  plat::Log log;
  log.capture_into(&lines);
  auto audio = plat::sdl::open_audio(dir, log);
  const plat::SoundId broken = audio->load("broken");
  EXPECT_NE(broken, 0) << "it is there; it is read when it first plays";
  audio->play(broken, 1);
  audio->play(broken, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("broken.wav not loaded"), std::string::npos) << lines[0];
  EXPECT_FALSE(plat::sdl::audio_device_open(*audio)) << "nothing played, so the device stays closed";
}

TEST(MixerAudio, WithoutAnAudioDeviceNothingPlaysAndTheLogSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::vector<std::string> lines;
  plat::Log log;
  log.capture_into(&lines);
  auto audio = plat::sdl::open_audio(plat::sdl::find_assets(), log);
  // Named before the device is known or after: either way it plays nothing.
  const plat::SoundId tap = audio->load("tap");
  // The first play waits until the device is known to be missing. The load of "game-win" below
  // relies on that to get 0, whereas the id of tap, asked for earlier, may be either.
  audio->play(tap, 1);
  audio->play(tap, 1);
  EXPECT_EQ(audio->load("game-win"), 0) << "once the device is known missing, sounds are empty";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no audio device"), std::string::npos) << lines[0];
  // The environment belongs to the whole process, so a driver name left here would reach the tests
  // that run later.
  unsetenv("SDL_AUDIODRIVER");
}

TEST(MixVoices, AddsScalesClipsAndDropsEndedVoices) {
  const std::vector<std::int16_t> loud(4, 30000), soft{1000, -1000}, low(3, -30000);
  using plat::sdl::Voice;
  // A voice is given as its samples, the sample it starts from and its volume. left_playing is the
  // number of voices still in the list after the mix.
  struct Case {
    std::vector<Voice> voices;
    std::vector<std::int16_t> left;  // the right channel is the same
    std::size_t left_playing;
  };
  // Two loud voices add up to 60000, which is held at 32767; the one begun at sample 1 has used
  // its 4 samples after 3 frames and is dropped, the other has one left and stays. In the last
  // case the loud voice has a single sample left: 30000 + 1000 = 31000, then -1000 from the soft
  // one alone, then silence.
  const Case cases[] = {
      {{}, {0, 0, 0}, 0},
      {{{&soft, 0, 1.0f}}, {1000, -1000, 0}, 0},
      {{{&soft, 0, 0.5f}}, {500, -500, 0}, 0},
      {{{&loud, 0, 1.0f}, {&loud, 1, 1.0f}}, {32767, 32767, 32767}, 1},
      {{{&low, 0, 1.0f}, {&low, 0, 1.0f}}, {-32768, -32768, -32768}, 0},
      {{{&loud, 3, 1.0f}, {&soft, 0, 1.0f}}, {31000, -1000, 0}, 0},
  };
  for (const Case& c : cases) {
    // Mixing moves the voices on and removes the ended ones, so it works on a copy of the constant
    // case.
    std::vector<Voice> voices = c.voices;
    // Two samples a frame, filled with 7 beforehand: frames in which nothing sounds must be
    // written as 0, not merely left alone.
    std::vector<std::int16_t> out(2 * c.left.size(), 7);
    plat::sdl::mix_voices(voices, out.data(), static_cast<int>(c.left.size()));
    for (std::size_t i = 0; i < c.left.size(); ++i) {
      EXPECT_EQ(out[2 * i], c.left[i]) << "case " << &c - cases << " frame " << i;
      EXPECT_EQ(out[2 * i + 1], c.left[i]) << "case " << &c - cases << " frame " << i;
    }
    EXPECT_EQ(voices.size(), c.left_playing) << "case " << &c - cases;
  }
}

// True once audio_device_open(audio) equals `open`, looking every millisecond for at most `limit`.
bool becomes(const plat::Audio& audio, bool open, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (plat::sdl::audio_device_open(audio) != open) {
    // The state is looked at before the clock, so a device already in the wanted state succeeds
    // whatever the limit. A caller expecting false waits the whole limit out.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(MixerAudio, TheDeviceIsClosedWhileNothingPlaysAndOpensForTheNextSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  plat::Log log;
  auto audio = plat::sdl::open_audio(plat::sdl::find_assets(), log);
  const plat::SoundId tap = audio->load("tap");
  ASSERT_NE(tap, 0);
  audio->play(tap, 1);  // waits until the device is known
  EXPECT_TRUE(becomes(*audio, true, std::chrono::milliseconds(50))) << "a sound opens the device";
  // The tap is short; about a second after it ends the device closes.
  EXPECT_TRUE(becomes(*audio, false, std::chrono::milliseconds(3000)));
  EXPECT_FALSE(becomes(*audio, true, std::chrono::milliseconds(300))) << "nothing plays, nothing opens";
  audio->play(tap, 1);
  EXPECT_TRUE(becomes(*audio, true, std::chrono::milliseconds(50))) << "the next sound opens it again at once";
}

struct Wav {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

// Walks the chunks of a WAV file and fills in the format and the samples. False means that the
// file is too short, is no RIFF/WAVE file, or gave no rate or no samples. The smallest plain
// header is 44 bytes: 12 for RIFF, 24 for the format chunk and 8 to open the data.
bool read_wav(const std::string& path, Wav& out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return false;
  // WAV numbers have their low byte first: 0x44 0xAC reads as 0xAC44, which is 44100. The bytes
  // are unsigned so that one above 127 does not spread its sign over the high byte.
  auto u16 = [&](std::size_t i) { return static_cast<std::uint16_t>(b[i] | b[i + 1] << 8); };
  auto u32 = [&](std::size_t i) { return static_cast<std::uint32_t>(u16(i) | u16(i + 2) << 16); };
  for (std::size_t i = 12; i + 8 <= b.size();) {
    const std::string id(b.begin() + i, b.begin() + i + 4);
    const std::uint32_t size = u32(i + 4);
    if (id == "fmt ") {
      // Offsets count from the start of the chunk, whose name and size take 8 bytes; the 2-byte
      // format tag comes next, so the channels are at 10.
      out.channels = u16(i + 10);
      out.rate = u32(i + 12);
      out.bits = u16(i + 22);
    } else if (id == "data") {
      // Both bounds are needed: the chunk's size may claim more than the file holds, and an odd
      // last byte makes no sample.
      for (std::size_t k = i + 8; k + 1 < i + 8 + size && k + 1 < b.size(); k += 2)
        out.samples.push_back(static_cast<std::int16_t>(u16(k)));
    }
    i += 8 + size;
  }
  return out.rate != 0 && !out.samples.empty();
}

TEST(SoundFiles, AreShortMono16Bit44kAndNeitherSilentNorClipped) {
  const std::string dir = plat::sdl::find_assets() + "sounds/";
  for (const char* name : kSounds) {
    Wav w;
    ASSERT_TRUE(read_wav(dir + name + ".wav", w)) << name;
    EXPECT_EQ(w.rate, 44100u) << name;
    EXPECT_EQ(w.channels, 1) << name;
    EXPECT_EQ(w.bits, 16) << name;
    // Samples divided by rate are seconds only because the sound has one channel, as checked
    // above. At 44100 the limits below are 2205 and 35280 samples.
    const double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, 0.05) << name;
    EXPECT_LE(seconds, 0.8) << name;
    int peak = 0;
    for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32000) << name;
    EXPECT_GT(peak, 6000) << name;
    // Faded ends: no click when a sound starts or stops.
    EXPECT_LT(std::abs(w.samples.front()), 200) << name;
    EXPECT_LT(std::abs(w.samples.back()), 200) << name;
  }
}

// The left channel of what SDL's disk driver wrote (stereo, 16 bits), checked to equal the right.
std::vector<std::int16_t> left_channel(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> left;
  // A frame is 4 bytes, left then right; an incomplete frame at the end is ignored.
  for (std::size_t i = 0; i + 3 < b.size(); i += 4) {
    const auto l = static_cast<std::int16_t>(static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8);
    const auto r = static_cast<std::int16_t>(static_cast<unsigned char>(b[i + 2]) | static_cast<unsigned char>(b[i + 3]) << 8);
    EXPECT_EQ(l, r) << "frame " << i / 4;
    left.push_back(l);
  }
  return left;
}

// Whether `heard` holds `sound` `times` times one after another, each whole and at full level, with
// silence around them.
::testing::AssertionResult holds(const std::vector<std::int16_t>& heard, const std::vector<std::int16_t>& sound, int times) {
  // The sound's own leading zeros cannot be told from the silence before it, so they are counted
  // here and taken off later. With 2 of them, a first loud sample at frame 100 means that the
  // sound began at frame 98.
  std::size_t lead = 0;
  while (lead < sound.size() && sound[lead] == 0) ++lead;
  std::size_t at = 0;
  for (int n = 0; n < times; ++n) {
    while (at < heard.size() && heard[at] == 0) ++at;
    if (at == heard.size()) return ::testing::AssertionFailure() << "heard " << n << " times of " << times;
    // The first test also guards the subtraction in the second, which is unsigned and would wrap
    // if at were below lead.
    if (at < lead || heard.size() - (at - lead) < sound.size())
      return ::testing::AssertionFailure() << "time " << n + 1 << " is cut: it starts at frame " << at;
    const std::size_t start = at - lead;
    for (std::size_t i = 0; i < sound.size(); ++i)
      if (heard[start + i] != sound[i])
        return ::testing::AssertionFailure() << "time " << n + 1 << ", sample " << i << " heard as " << heard[start + i]
                                             << ", not " << sound[i];
    // The search goes on after the whole sound, so a zero inside it is never taken for the gap
    // between two plays.
    at = start + sound.size();
  }
  for (; at < heard.size(); ++at)
    if (heard[at] != 0) return ::testing::AssertionFailure() << "more is heard after the last time, at frame " << at;
  return ::testing::AssertionSuccess();
}

TEST(MixerAudio, EverySoundPlayedReachesTheDeviceOnceAndWhole) {
  const support::ScratchDir dir("spadetricks-audio-test");
  const std::string heard = (dir / "heard.raw").string();
  // SDL's disk driver writes what the device is given to a file, at the pace of a real device,
  // afresh each time it opens.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  // Set before the first play, because the driver takes the file name when the device opens.
  setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
  plat::Log log;
  auto audio = plat::sdl::open_audio(plat::sdl::find_assets(), log);
  const plat::SoundId tap = audio->load("tap");
  Wav wav;
  ASSERT_TRUE(read_wav(plat::sdl::find_assets() + "sounds/tap.wav", wav));
  const struct {
    const char* when;
    int plays;  // a fifth of a second apart: the later ones are handed over while the device mixes
  } cases[] = {{"the first, which starts the sound system", 1}, {"after the device closed", 3}};
  for (const auto& c : cases) {
    for (int i = 0; i < c.plays; ++i) {
      // The pause is far shorter than the second or so the device stays open after a sound, so all
      // the plays of one case land in the same file.
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      audio->play(tap, 1);
      ASSERT_TRUE(becomes(*audio, true, std::chrono::milliseconds(500))) << c.when;
    }
    // The file is read only once the device has closed, when nothing more is being written. It
    // also leaves the device closed for the next case, whose first play must open it and start the
    // file afresh.
    ASSERT_TRUE(becomes(*audio, false, std::chrono::milliseconds(4000))) << c.when;
    EXPECT_TRUE(holds(left_channel(heard), wav.samples, c.plays)) << c.when;
  }
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(MixerAudio, WithoutASoundDeviceTheGameRunsQuietlyAndTheLogSaysSoInOneLine) {
  const support::ScratchDir dir("spadetricks-audio-test");
  // Creates the file and leaves it empty.
  std::ofstream(dir / "alsa.conf").flush();
  // ALSA with a configuration that names no device, as on a machine without a sound card.
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=" + (dir / "alsa.conf").string();
  const struct {
    const char* args;
    int lines;  // saying there is no device
  } cases[] = {{"--log", 1}, {"", 0}};
  for (const auto& c : cases) {
    // The variables stand in front of the command, so they hold for the game alone and not for
    // this process. Error output is joined in, because the ALSA library writes its own complaints
    // there.
    const support::Outcome o = support::run_command(env + " " SPADETRICKS_EXE " --quit-after 0.5 --prefs " +
                                                    (dir / "p.sqlite").string() + " " + c.args + " 2>&1");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(o.output.find("ALSA lib"), std::string::npos) << o.output;
    int said = 0;
    // Counts the places where the words occur: each search starts one character after the last
    // find, and npos ends the loop before at is moved.
    for (std::size_t at = 0; (at = o.output.find("no audio device", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, c.lines) << c.args << "\n" << o.output;
  }
}

}  // namespace
