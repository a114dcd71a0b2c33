/*
 * Checks the sound synthesis, the sprite packer and two small helpers by properties of their
 * output rather than by stored reference files. Sound descriptions are JSON objects; a synthesis
 * call returns samples, or an empty result with a message in its error argument. Lengths are
 * compared with kSampleRate times seconds, loudness through the largest absolute sample. Some
 * calls are repeated and compared exactly, since the same input must give the same output.
 */
#include "tools/pack/synth.h"

#include <gtest/gtest.h>

#include "platform/bundles/assets.h"
#include "tools/pack/atlas_pack.h"
#include "tools/pack/json_text.h"
#include "tools/pack/progress.h"

namespace pack {
namespace {

using nlohmann::json;

TEST(Synth, EffectsHaveTheirLengthAndStayInRange) {
  for (const char* kind : {"tone", "chime", "click", "noise", "sweep"}) {
    std::string error;
    auto s = SynthesiseTone({{"kind", kind}, {"frequency", 880}, {"seconds", 0.5}, {"volume", 0.7}}, error);
    ASSERT_TRUE(s) << kind << ": " << error;
    EXPECT_EQ(s->size(), static_cast<std::size_t>(0.5 * kSampleRate)) << kind;
    float peak = 0;
    for (float v : *s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05F) << kind << " is not silent";
    EXPECT_LE(peak, 0.7F + 1e-4F) << kind << " keeps to its volume";
  }
}

TEST(Synth, MusicRepeatsWhenItLoops) {
  std::string error;
  // Two notes of one beat each; at 120 bpm a beat lasts half a second, so one pass is one second.
  // The note with pitch 0 still takes up its beat. With loop set and no repeats given, the piece
  // is written out four times.
  json music = {{"wave", "square"}, {"bpm", 120}, {"volume", 0.5}, {"notes", {{60, 1}, {0, 1}}}};
  auto once = SynthesiseTone(music, error);
  music["loop"] = true;
  auto looped = SynthesiseTone(music, error);
  ASSERT_TRUE(once && looped) << error;
  EXPECT_EQ(once->size(), static_cast<std::size_t>(kSampleRate));  // two beats at 120 bpm
  EXPECT_EQ(looped->size(), 4 * once->size());
}

TEST(Synth, BadDescriptionsAreRefused) {
  for (const char* text : {R"({"kind":"hum","frequency":1,"seconds":1,"volume":1})",
                           R"({"kind":"tone","frequency":440,"seconds":1})",
                           R"({"kind":"tone","frequency":440,"seconds":99999,"volume":1})",
                           R"({"wave":"sine","bpm":60,"volume":1,"notes":[[60]]})", R"([1,2])"}) {
    // Declared inside the loop so that a message from an earlier text cannot satisfy the check for
    // this one.
    std::string error;
    EXPECT_FALSE(SynthesiseTone(json::parse(text), error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

float Peak(const Samples& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

// Each voice fills 8 beats: piano 8, bass 4 + 4, kick 1 + 1 + 2 + 4. At half a second a beat that
// is 4 seconds, which the looped version must match exactly.
TEST(Synth, EnsembleLoopsSeamlesslyAtItsLength) {
  // Two bars at 120 bpm: a held piano chord that rings past the end, bass and a kick on each beat.
  json music = {{"bpm", 120}, {"volume", 0.5}, {"loop", true}, {"repeats", 1},
                {"voices", {{{"instrument", "piano"}, {"notes", {{{60, 64, 67}, 8}}}},
                            {{"instrument", "bass"}, {"notes", {{36, 4}, {43, 4}}}},
                            {{"instrument", "kick"}, {"notes", json::array({{100, 1}, {0, 1}, {100, 2}, {100, 4}})}}}}};
  std::string error;
  auto looped = SynthesiseTone(music, error);
  ASSERT_TRUE(looped) << error;
  EXPECT_EQ(looped->size(), static_cast<std::size_t>(4 * kSampleRate)) << "the ring-out wraps to the start";
  EXPECT_NEAR(Peak(*looped), 0.5F, 1e-4F);
  music["loop"] = false;
  auto once = SynthesiseTone(music, error);
  ASSERT_TRUE(once) << error;
  EXPECT_GT(once->size(), looped->size()) << "played once, the last notes ring out";
  // Looped, that ring-out sounds under the first notes instead, so the seam carries on the sound.
  const float gainRatio = Peak(*looped) / Peak(*once);
  // The two versions are scaled separately, so the single one is first brought to the looped peak.
  // A sample near the start that still differs then shows the wrapped ring-out underneath.
  EXPECT_GT(std::abs((*looped)[10] - (*once)[10] * gainRatio), 1e-4F);
  music["repeats"] = 3;
  music["loop"] = true;
  EXPECT_EQ(SynthesiseTone(music, error)->size(), 3 * looped->size());
  EXPECT_EQ(*SynthesiseTone(music, error), *SynthesiseTone(music, error)) << "the same piece gives the same samples";
}

TEST(Synth, EnsembleAndLayersRefuseBadParts) {
  // The second text gives piano 1 beat and bass 2, so the voices do not end together; the third
  // hides pitch 300 inside a chord.
  for (const char* text :
       {R"({"bpm":60,"volume":1,"voices":[{"instrument":"kazoo","notes":[[60,1]]}]})",
        R"({"bpm":60,"volume":1,"voices":[{"instrument":"piano","notes":[[60,1]]},{"instrument":"bass","notes":[[40,2]]}]})",
        R"({"bpm":60,"volume":1,"voices":[{"instrument":"piano","notes":[[[60,300],1]]}]})",
        R"({"bpm":60,"volume":1,"voices":[]})",
        R"({"kind":"layers","seconds":1,"volume":1,"layers":[{"type":"buzz","seconds":1}]})",
        R"({"kind":"layers","seconds":1,"volume":1,"layers":[{"type":"tone"}]})",
        R"({"kind":"layers","seconds":1,"volume":1,"layers":[{"type":"tone","seconds":1,"times":[-1]}]})"}) {
    std::string error;
    EXPECT_FALSE(SynthesiseTone(json::parse(text), error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Synth, LayeredEffectsSoundAtTheirTimes) {
  // Three knocks, a quarter second apart, in a second of silence otherwise.
  json knock = {{"kind", "layers"}, {"seconds", 1}, {"volume", 0.7},
                {"layers", {{{"type", "thump"}, {"seconds", 0.05}, {"frequency", 200}, {"times", {0, 0.25, 0.5}}}}}};
  std::string error;
  auto s = SynthesiseTone(knock, error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->size(), static_cast<std::size_t>(kSampleRate));
  EXPECT_NEAR(Peak(*s), 0.7F, 1e-4F);
  // Peak between two times in seconds. The calls go no further than 1.0, the length asserted
  // above, so the end iterator stays within the samples.
  auto window = [&](double from, double to) {
    return Peak(Samples(s->begin() + static_cast<std::ptrdiff_t>(from * kSampleRate),
                        s->begin() + static_cast<std::ptrdiff_t>(to * kSampleRate)));
  };
  EXPECT_GT(window(0.25, 0.3), 0.1F);
  EXPECT_GT(window(0.5, 0.55), 0.1F);
  // The first knock ends at 0.05 and the second starts at 0.25; the last one ends at 0.55. Between
  // and after them the samples must be exactly zero, not just quiet.
  EXPECT_EQ(window(0.1, 0.2), 0.0F);
  EXPECT_EQ(window(0.6, 1.0), 0.0F);
  for (const char* type : {"tone", "noise", "pluck", "bell"}) {
    auto one = SynthesiseTone({{"kind", "layers"}, {"seconds", 0.5}, {"volume", 0.5},
                               {"layers", {{{"type", type}, {"seconds", 0.4}, {"frequency", 660}}}}}, error);
    ASSERT_TRUE(one) << type << ": " << error;
    EXPECT_NEAR(Peak(*one), 0.5F, 1e-4F) << type;
  }
}

TEST(Synth, VoiceLengthFollowsTheLineAndEncodes) {
  std::string error;
  auto shortLine = SynthesiseVoice({{"speaker", 3}, {"text", "Yes."}}, error);
  auto longLine = SynthesiseVoice({{"speaker", 3}, {"text", "Then read it like one, everybody is lying."}}, error);
  ASSERT_TRUE(shortLine && longLine) << error;
  EXPECT_GT(longLine->size(), 3 * shortLine->size());
  EXPECT_FALSE(SynthesiseVoice({{"speaker", 3}}, error));

  auto wav = EncodeWav(*shortLine);
  EXPECT_EQ(engine::DetectAudioFormat(wav), engine::AudioFormat::kWav);
  // A 44-byte header, then two bytes for each sample.
  EXPECT_EQ(wav.size(), 44 + 2 * shortLine->size());
  if (OggVorbisAvailable()) {
    auto ogg = EncodeOggVorbis(*longLine);
    EXPECT_EQ(engine::DetectAudioFormat(ogg), engine::AudioFormat::kOggVorbis);
    // An Ogg stream carries a serial number; it must not vary between calls, or equal samples
    // would give different files.
    EXPECT_EQ(EncodeOggVorbis(*longLine), ogg) << "the same samples give the same file";
  }
}

TEST(AtlasPacking, SpritesDoNotOverlapAndStayInTheSheet) {
  std::vector<std::pair<std::string, Image>> sprites;
  for (int i = 0; i < 9; ++i) {
    int w = 10 + i * 7;
    int h = 30 - i * 2;
    // Each sprite is filled with its number plus one, so its pixels tell it from the others and
    // from zero bytes.
    sprites.push_back({"s" + std::to_string(i), Image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), static_cast<std::uint8_t>(i + 1))}});
  }
  auto packed = PackSprites(sprites);
  ASSERT_EQ(packed.sprites.size(), sprites.size());
  for (std::size_t a = 0; a < packed.sprites.size(); ++a) {
    const auto& s = packed.sprites[a];
    EXPECT_LE(s.x + s.width, packed.sheet.width);
    EXPECT_LE(s.y + s.height, packed.sheet.height);
    // The sprite's own pixels are where its rectangle says.
    int i = std::stoi(s.name.substr(1));
    // Only the top left pixel is read: row times sheet width plus column, times 4 bytes per pixel.
    // The number comes from the name, so the packer may return the sprites in another order.
    EXPECT_EQ(packed.sheet.rgba[(static_cast<std::size_t>(s.y) * packed.sheet.width + s.x) * 4], i + 1) << s.name;
    for (std::size_t b = a + 1; b < packed.sprites.size(); ++b) {
      const auto& t = packed.sprites[b];
      // Two rectangles are apart when one lies wholly to one side of the other; touching edges are
      // allowed.
      bool apart = s.x + s.width <= t.x || t.x + t.width <= s.x || s.y + s.height <= t.y || t.y + t.height <= s.y;
      EXPECT_TRUE(apart) << s.name << " and " << t.name;
    }
  }
}

TEST(JsonText, SyntaxErrorsGiveLineAndColumn) {
  JsonError e;
  EXPECT_TRUE(ParseJson("[1, 2]", e));
  // The third line is two spaces, 2, a space and then the unexpected 3, which puts the error in
  // column 5.
  EXPECT_FALSE(ParseJson("[\n  1,\n  2 3\n]", e));
  EXPECT_EQ(e.line, 3);
  EXPECT_EQ(e.column, 5);
  EXPECT_FALSE(ParseJson("", e));
  EXPECT_EQ(e.line, 1);
}

TEST(Progress, BarShowsShareAndCounts) {
  EXPECT_EQ(ProgressBar::Render(5, 10, "x", 10), "[#####-----]  50%  5/10 x");
  // 0 of 0 shows as a full bar, so a zero total counts as finished instead of being divided by.
  EXPECT_EQ(ProgressBar::Render(0, 0, "", 4), "[####] 100%  0/0 ");
}

}  // namespace
}  // namespace pack
