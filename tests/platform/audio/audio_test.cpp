#include <gtest/gtest.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_clip.h"
#include "platform/log/log.h"
#include "platform/storage/resources.h"
#include "tests/platform/audio/wav_fixture.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

class AudioTest : public testing::EngineTest {
 protected:
  AudioSource& Source() { return *scene().CreateObject("Speaker")->AddComponent<AudioSource>(); }
};

TEST_F(AudioTest, HeadlessRunsOnTheDummyDriver) {
  ASSERT_TRUE(AudioDevice::Open());
  EXPECT_STREQ(AudioDevice::DriverName(), "dummy");
}

TEST_F(AudioTest, ClipLengthsAreKnownBeforeDecoding) {
  const auto wav = SoundClip::FromBytes(testing::SineWav(0.5), "Tone");
  ASSERT_NE(wav, nullptr);
  EXPECT_EQ(wav->name(), "Tone");
  EXPECT_NEAR(wav->length(), 0.5, 0.01);

  const auto file = BuiltinResources::Find("Sound/BGM/VeridaneTitle", {".ogg"});
  ASSERT_TRUE(file);
  const auto ogg = SoundClip::FromFile(*file);
  ASSERT_NE(ogg, nullptr);
  EXPECT_EQ(ogg->name(), "VeridaneTitle");
  EXPECT_NEAR(ogg->length(), 2 * 32 * 60.0 / 76, 0.05);  // the title theme: 32 beats at 76 bpm, twice
  EXPECT_NEAR(static_cast<double>(ogg->sampleFrames()) / AudioDevice::Frequency(), ogg->length(), 0.001);
  EXPECT_FALSE(ogg->decoded());

  ResetLogCounts();
  EXPECT_EQ(SoundClip::FromBytes("not a sound at all", "Junk"), nullptr);
  EXPECT_EQ(SoundClip::FromBytes("", "Empty"), nullptr);
  EXPECT_EQ(SoundClip::FromBytes(std::string("OggS") + std::string(200, '\x01'), "BadOgg"), nullptr);
  EXPECT_EQ(LogWarningCount(), 2);
}

TEST_F(AudioTest, OwnClipPlaysPausesAndStops) {
  AudioSource& music = Source();
  music.SetClip(SoundClip::FromBytes(testing::SineWav(0.5), "Loop"));
  music.SetLoop(true);
  music.Play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.playCount(), 1);
  music.Pause();
  EXPECT_TRUE(music.isPaused());
  music.UnPause();
  EXPECT_FALSE(music.isPaused());
  EXPECT_TRUE(music.isPlaying());
  // A new clip replaces the old one silently until played.
  music.SetClip(SoundClip::FromBytes(testing::SineWav(0.5, 11025, 220), "Other"));
  EXPECT_FALSE(music.isPlaying());
  music.Play();
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(music.playCount(), 2);
}

TEST_F(AudioTest, MusicStreamsUndecodedAndASecondStreamPlaysFromSamples) {
  const auto file = BuiltinResources::Find("Sound/BGM/VeridaneTitle", {".ogg"});
  ASSERT_TRUE(file);
  const auto theme = SoundClip::FromFile(*file);
  ASSERT_NE(theme, nullptr);
  EXPECT_NE(theme->stream(), nullptr);
  AudioSource& bgm = Source();
  bgm.SetClip(theme);
  bgm.SetLoop(true);
  bgm.Play();
  EXPECT_TRUE(bgm.isPlaying());
  EXPECT_FALSE(theme->decoded());  // it streams
  bgm.Pause();
  EXPECT_TRUE(bgm.isPaused());
  EXPECT_TRUE(bgm.isPlaying());
  bgm.UnPause();
  EXPECT_FALSE(bgm.isPaused());

  // The one stream is taken: a second source's music is decoded and plays on a channel.
  const auto second = SoundClip::FromFile(*file);
  AudioSource& jingle = Source();
  jingle.SetClip(second);
  jingle.Play();
  EXPECT_TRUE(second->decoded());
  EXPECT_TRUE(jingle.isPlaying());
  EXPECT_TRUE(bgm.isPlaying());
  jingle.SetVolume(0.5F);
  bgm.Stop();
  EXPECT_FALSE(bgm.isPlaying());
  EXPECT_TRUE(jingle.isPlaying());

  // A stopped stream is free again; a one-shot of a streaming clip plays decoded samples.
  const auto third = SoundClip::FromFile(*file);
  AudioSource& next = Source();
  next.SetClip(third);
  next.Play();
  EXPECT_TRUE(next.isPlaying());
  EXPECT_FALSE(third->decoded());
  jingle.Stop();
  // A stale music ticket does not stop the stream that took its place.
  bgm.Stop();
  EXPECT_TRUE(next.isPlaying());
  next.PlayOneShot(third);
  EXPECT_TRUE(third->decoded());
  EXPECT_EQ(next.oneShotsPlaying(), 1);
}

TEST_F(AudioTest, OneShotsOverlapAndStopWithTheirSource) {
  AudioSource& effects = Source();
  const auto clip = SoundClip::FromBytes(testing::SineWav(1.0), "Blip");
  effects.PlayOneShot(clip, 0.3F);
  effects.PlayOneShot(clip, 1.0F);
  EXPECT_EQ(effects.oneShotsPlaying(), 2);
  EXPECT_EQ(effects.oneShotCount(), 2);
  EXPECT_FALSE(effects.isPlaying());  // one-shots are not the source's own clip
  effects.Pause();
  EXPECT_TRUE(effects.isPaused());
  effects.UnPause();
  effects.Stop();
  EXPECT_EQ(effects.oneShotsPlaying(), 0);
  effects.PlayOneShot(clip);
  DestroyImmediate(&effects.gameObject());
  // Freed channels take new sounds again.
  AudioSource& next = Source();
  next.PlayOneShot(clip);
  EXPECT_EQ(next.oneShotsPlaying(), 1);
}

TEST_F(AudioTest, AStaleChannelIsNotStoppedByItsOldOwner) {
  AudioSource& first = Source();
  AudioSource& second = Source();
  const auto clip = SoundClip::FromBytes(testing::SineWav(1.0), "Shared");
  first.SetClip(clip);
  first.Play();
  first.Stop();
  // The channel `first` used is free again; whoever gets it keeps it when `first` stops again.
  second.SetClip(clip);
  second.Play();
  first.Stop();
  EXPECT_TRUE(second.isPlaying());
}

}  // namespace
}  // namespace engine
