#pragma once
// SoundManager: three channels, each one audio source of the scene: looping music (BGM), one-shot
// effects mixed over each other, and one-shot voice lines whose length the talk box waits for.
// A channel's volume of 0 is its "off" switch.
//
// Music and effects come from the built-in resources or from bundles and are cached by name
// (a failed load stays cached as none); voices come from a bundle and are never cached.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/bundle_kinds.h"
#include "client/core/enum_names.h"
#include "client/core/singleton.h"
#include "client/core/tags.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_clip.h"

namespace Vantor {

VT_ENUM(kSOUND_EFFECT, btn003MenuSelect, btn002Film, FILM, FilmChoice, Confirm, Cancel, Popup, Purchase,
        Choice, JOURNAL, ToastString, Newspaper, Reward, Store, Notopen, open, pricechoice, PremiumSelect)

VT_ENUM(kSOUND_BGM, VeridaneTitle)

class SoundManager : public SingletonGameObject<SoundManager> {
 public:
  using Clip = std::shared_ptr<const engine::SoundClip>;

  // Take the audio source of the object with that tag (adding one when it has none).
  void SetAudioSourceForBGMTag(kTAG tag);
  void SetAudioSourceForEffectTag(kTAG tag);
  void SetAudioSourceForVoiceTag(kTAG tag);
  void SetBGMRootPath(std::string path) { m_sBGMRootPath = std::move(path); }
  void SetEffectRootPath(std::string path) { m_sEffectRootPath = std::move(path); }
  void SetVoiceRootPath(std::string path) { m_sVoiceRootPath = std::move(path); }

  void PlayBGM(kBUNDLE bundle, std::string_view name);
  void PlayBGM(kSOUND_BGM name);
  void PlayBGM(std::string_view name);
  void StopBGM();

  void PlayEffect(kBUNDLE bundle, std::string_view name);
  void PlayEffect(kBUNDLE bundle, kSOUND_EFFECT name);
  void PlayEffect(std::string_view bundle, std::string_view name, float volume);
  void PlayEffect(float volume, kBUNDLE bundle, kSOUND_EFFECT name);
  void PlayEffect(kSOUND_EFFECT name);
  void PlayEffect(std::string_view name, float volume);
  void PlayEffect(kSOUND_EFFECT name, float volume);
  void StopEffect();

  // The voice line's length in seconds, or 0 when nothing plays (voices off, no clip).
  float PlayVoice(kBUNDLE bundle, std::string_view name, std::string_view extension);
  void PauseVoice();
  void ResumeVoice();
  void StopVoice();

  void SetBGMVolume(float volume);
  void SetEffectVolume(float volume);
  void SetVoiceVolume(float volume);
  [[nodiscard]] float GetBGMVolume() const { return m_fBGMVolume; }
  [[nodiscard]] float GetEffectVolume() const { return m_fEffectVolume; }
  [[nodiscard]] float GetVoiceVolume() const { return m_fVoiceVolume; }

  void Clear();
  void DisposeObject() override;

  [[nodiscard]] engine::AudioSource* bgmSource() const { return m_AudioSourceForBGM.get(); }
  [[nodiscard]] engine::AudioSource* effectSource() const { return m_AudioSourceForEffect.get(); }
  [[nodiscard]] engine::AudioSource* voiceSource() const { return m_AudioSourceForVoice.get(); }

 private:
  static engine::AudioSource* SourceWithTag(kTAG tag);
  static Clip Cached(std::map<std::string, Clip, std::less<>>& cache, const std::string& name,
                     bool fromBundle, std::string_view bundle, const std::string& root,
                     std::string_view extension);
  void PlayMusic(const std::string& name, bool fromBundle, std::string_view bundle);
  void PlayEffectClip(const std::string& name, bool fromBundle, std::string_view bundle, float volume);

  engine::Ref<engine::AudioSource> m_AudioSourceForBGM;
  engine::Ref<engine::AudioSource> m_AudioSourceForEffect;
  engine::Ref<engine::AudioSource> m_AudioSourceForVoice;
  std::string m_sBGMRootPath = "Sound/BGM/";
  std::string m_sEffectRootPath = "Sound/Effect/";
  std::string m_sVoiceRootPath = "Sound/Voice/";
  std::map<std::string, Clip, std::less<>> m_DicBGM;
  std::map<std::string, Clip, std::less<>> m_DicEffect;
  float m_fBGMVolume = 1.0F;
  float m_fEffectVolume = 1.0F;
  float m_fVoiceVolume = 1.0F;
};

}  // namespace Vantor
