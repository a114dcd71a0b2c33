/*
 * Exercises the sound manager's three channels, music, effects and voice, against scene objects
 * and fake bundle clips. The fixture creates the tagged objects first, then gives the manager its
 * tags, then stores generated sine clips of known length. Each test drives the shared manager and
 * reads play counts, clip names and volumes back from the sources. The last test drops the manager
 * and asks for a new one, to see the same calls with no source behind them.
 */
#include "client/core/sound_manager.h"

#include <gtest/gtest.h>

#include "client/core/resource_manager.h"
#include "tests/client/core/fake_bundles.h"
#include "tests/platform/audio/wav_fixture.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

class SoundManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Each object carries the enumerator's own name as its tag, because the manager is given only
    // tags and has to find the objects through them.
    for (kTAG tag : {kTAG::AudioSourceForBGM, kTAG::AudioSourceForEffect, kTAG::AudioSourceForVoice}) {
      scene().CreateObject(std::string(EnumName(tag)))->SetTag(std::string(EnumName(tag)));
    }
    // This root has to match the start of the paths stored below, or no bundle clip is found.
    ResourceManager::Instance().Initialization("Bundles/", true);
    sm().SetAudioSourceForBGMTag(kTAG::AudioSourceForBGM);
    sm().SetAudioSourceForEffectTag(kTAG::AudioSourceForEffect);
    sm().SetAudioSourceForVoiceTag(kTAG::AudioSourceForVoice);
    bundles_.Put<engine::AudioClip>("bgm", "Bundles/Sound/BGM/LOBBY.ogg", engine::testing::SineWav(1.0));
    // The argument is the length in seconds; the voice test expects the same 1.5 back from
    // PlayVoice.
    bundles_.Put<engine::AudioClip>("voice", "Bundles/Sound/Voice/V_0101.ogg", engine::testing::SineWav(1.5));
    bundles_.Put<engine::AudioClip>("effect", "Bundles/Sound/Effect/Reward.wav",
                                    engine::testing::SineWav(0.2));
  }
  SoundManager& sm() { return SoundManager::Instance(); }
  engine::AudioSource& bgm() { return *sm().bgmSource(); }
  engine::AudioSource& effect() { return *sm().effectSource(); }
  testing::FakeBundles bundles_;
};

TEST_F(SoundManagerTest, TheSameMusicGoesOnWithoutRestarting) {
  sm().PlayBGM(kBUNDLE::BGM, "LOBBY");
  ASSERT_TRUE(bgm().isPlaying());
  EXPECT_TRUE(bgm().loop());
  // Asking for the music that is already playing leaves the play count at 1.
  sm().PlayBGM(kBUNDLE::BGM, "LOBBY");
  EXPECT_EQ(bgm().playCount(), 1);
  // Other music replaces it; the built-in title music is found without an extension.
  sm().PlayBGM(kSOUND_BGM::VeridaneTitle);
  EXPECT_EQ(bgm().clip()->name(), "VeridaneTitle");
  // The same title asked for by string instead of enumerator still counts as the same music, so
  // the count stays at 2: one start for LOBBY, one for the title.
  sm().PlayBGM("VeridaneTitle");
  EXPECT_EQ(bgm().playCount(), 2);
  sm().StopBGM();
  EXPECT_FALSE(bgm().isPlaying());
  EXPECT_EQ(bgm().clip(), nullptr);
}

TEST_F(SoundManagerTest, MissingMusicPlaysNothingAndStaysMissing) {
  sm().PlayBGM(kBUNDLE::BGM, "LOBBY");
  sm().PlayBGM(kBUNDLE::BGM, "NIGHT");
  // An empty name is ignored just like an unknown one, and the current clip stays.
  sm().PlayBGM("");
  EXPECT_EQ(bgm().clip()->name(), "LOBBY");
  bundles_.Put<engine::AudioClip>("bgm", "Bundles/Sound/BGM/NIGHT.ogg", engine::testing::SineWav(1.0));
  sm().PlayBGM(kBUNDLE::BGM, "NIGHT");  // the first answer for a name is kept
  EXPECT_EQ(bgm().clip()->name(), "LOBBY");
  // Clear() drops the remembered miss, so NIGHT is looked up again and the clip stored meanwhile
  // is found.
  sm().Clear();
  sm().PlayBGM(kBUNDLE::BGM, "NIGHT");
  EXPECT_EQ(bgm().clip()->name(), "NIGHT");
}

TEST_F(SoundManagerTest, EffectsAreOffAtVolumeZero) {
  sm().SetEffectVolume(0.0F);
  sm().PlayEffect(kSOUND_EFFECT::Confirm);
  sm().PlayEffect(kBUNDLE::Effect, kSOUND_EFFECT::Reward);
  EXPECT_EQ(effect().oneShotCount(), 0);
  EXPECT_EQ(sm().GetEffectVolume(), 0.0F);
  EXPECT_EQ(effect().volume(), 0.0F);
}

TEST_F(SoundManagerTest, EffectsMixAndTheChannelKeepsTheLastVolume) {
  sm().PlayEffect(kSOUND_EFFECT::btn003MenuSelect, 0.3F);
  EXPECT_FLOAT_EQ(effect().volume(), 0.3F);
  sm().PlayEffect(kSOUND_EFFECT::Popup, 1.0F);
  // In this overload the volume comes first; in the two calls above it comes last.
  sm().PlayEffect(1.0F, kBUNDLE::Effect, kSOUND_EFFECT::Reward);
  EXPECT_FLOAT_EQ(sm().GetEffectVolume(), 1.0F);
  EXPECT_EQ(effect().oneShotCount(), 3);
  // A request at volume 0 plays nothing and does not switch effects off.
  sm().PlayEffect("Cancel", 0.0F);
  EXPECT_EQ(effect().oneShotCount(), 3);
  EXPECT_FLOAT_EQ(sm().GetEffectVolume(), 1.0F);
  sm().StopEffect();
  EXPECT_EQ(effect().oneShotsPlaying(), 0);
}

TEST_F(SoundManagerTest, VoiceReturnsItsLengthOrZero) {
  EXPECT_NEAR(sm().PlayVoice(kBUNDLE::Voice, "V_0101", ".ogg"), 1.5F, 0.01F);
  auto& voice = *sm().voiceSource();
  EXPECT_TRUE(voice.isPlaying());
  sm().PauseVoice();
  EXPECT_TRUE(voice.isPaused());
  sm().ResumeVoice();
  EXPECT_FALSE(voice.isPaused());
  // An unknown clip gives length 0, so a caller waiting for the line to end does not wait.
  EXPECT_EQ(sm().PlayVoice(kBUNDLE::Voice, "V_9999", ".ogg"), 0.0F);
  EXPECT_FALSE(voice.isPlaying());  // the previous line stopped first
  // At volume 0 even a clip that exists is not started, and its length is reported as 0.
  sm().SetVoiceVolume(0.0F);
  EXPECT_EQ(sm().PlayVoice(kBUNDLE::Voice, "V_0101", ".ogg"), 0.0F);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(SoundManagerTest, WithoutSourcesNothingPlaysOrBreaks) {
  sm().DisposeObject();
  // The reference is taken after the disposal, so it refers to the instance now in use.
  auto& fresh = SoundManager::Instance();
  fresh.SetAudioSourceForVoiceTag(kTAG::Tutorial);  // no such object
  EXPECT_EQ(fresh.PlayVoice(kBUNDLE::Voice, "V_0101", ".ogg"), 0.0F);
  fresh.PauseVoice();
  fresh.ResumeVoice();
  fresh.PlayBGM(kBUNDLE::BGM, "LOBBY");
  fresh.PlayEffect(kSOUND_EFFECT::Confirm);
  EXPECT_EQ(fresh.voiceSource(), nullptr);
}

}  // namespace
}  // namespace Vantor
