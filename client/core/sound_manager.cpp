/*
 * Plays clips by name on audio sources found through scene tags, and keeps loaded music and effect
 * clips in two maps. The PlayBGM and PlayEffect overloads turn enum values into names and hand
 * over to PlayMusic and PlayEffectClip, which fetch the clip through Cached and then drive the
 * channel's source. PlayVoice loads its clip directly. The SetAudioSourceFor calls have to come
 * first: while a channel has no source, play requests on it make no sound. Volumes are held here
 * apart from the sources, so they can be set before or after a source is taken.
 */
#include "client/core/sound_manager.h"

#include "client/core/resource_manager.h"
#include "platform/scene/scene.h"

namespace Vantor {

// Null when there is no current scene or no object with the tag. The channel setters store that
// null, and later calls on the channel then find no source and return.
engine::AudioSource* SoundManager::SourceWithTag(kTAG tag) {
  engine::Scene* scene = engine::Scene::Current();
  engine::SceneObject* object = scene != nullptr ? scene->FindWithTag(EnumName(tag)) : nullptr;
  if (object == nullptr) {
    engine::LogWarning("no object tagged {} for sound", EnumName(tag));
    return nullptr;
  }
  if (auto* source = object->GetComponent<engine::AudioSource>()) return source;
  return object->AddComponent<engine::AudioSource>();
}

void SoundManager::SetAudioSourceForBGMTag(kTAG tag) {
  m_AudioSourceForBGM = SourceWithTag(tag);
  // A newly taken source gets the volume already held here, so a level set earlier carries over
  // when the source changes.
  if (m_AudioSourceForBGM) m_AudioSourceForBGM->SetVolume(m_fBGMVolume);
}
void SoundManager::SetAudioSourceForEffectTag(kTAG tag) {
  m_AudioSourceForEffect = SourceWithTag(tag);
  if (m_AudioSourceForEffect) m_AudioSourceForEffect->SetVolume(m_fEffectVolume);
}
void SoundManager::SetAudioSourceForVoiceTag(kTAG tag) {
  m_AudioSourceForVoice = SourceWithTag(tag);
  if (m_AudioSourceForVoice) m_AudioSourceForVoice->SetVolume(m_fVoiceVolume);
}

// The cached clip of that name, loaded on first use: from the bundle as root + name + extension,
// built in as root + name. Whatever the first load gave, none included, stays cached.
SoundManager::Clip SoundManager::Cached(std::map<std::string, Clip, std::less<>>& cache,
                                        const std::string& name, bool fromBundle, std::string_view bundle,
                                        const std::string& root, std::string_view extension) {
  // The name alone is the key, not the root or the bundle. Once a name is in the map, a later
  // request gets the same clip even if it asks for another bundle, so names must differ within one
  // map.
  auto it = cache.find(name);
  if (it == cache.end()) {
    auto& resources = ResourceManager::Instance();
    // With the default root, the built-in effect Popup loads from Sound/Effect/Popup; from a
    // bundle the same path goes along with the extension .wav.
    Clip clip = fromBundle ? resources.LoadBundle<engine::SoundClip>(bundle, root + name, extension)
                           : resources.LoadResource<engine::SoundClip>(root + name);
    it = cache.emplace(name, std::move(clip)).first;
  }
  return it->second;
}

// ---- music ----

void SoundManager::PlayBGM(kBUNDLE bundle, std::string_view name) {
  PlayMusic(std::string(name), true, EnumName(bundle));
}
void SoundManager::PlayBGM(kSOUND_BGM name) { PlayMusic(std::string(EnumName(name)), false, {}); }
void SoundManager::PlayBGM(std::string_view name) { PlayMusic(std::string(name), false, {}); }

void SoundManager::PlayMusic(const std::string& name, bool fromBundle, std::string_view bundle) {
  // An empty name would otherwise ask for the bare root path and leave an entry in the cache.
  if (name.empty()) return;
  // The clip is loaded and cached before the source is checked, so a request made without a source
  // still fills the cache.
  const Clip clip = Cached(m_DicBGM, name, fromBundle, bundle, m_sBGMRootPath, ".ogg");
  engine::AudioSource* source = m_AudioSourceForBGM.get();
  if (!clip || source == nullptr) return;
  // The same music goes on without restarting.
  if (source->clip() && source->clip()->name() == clip->name()) return;
  source->Stop();
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
}

void SoundManager::StopBGM() {
  engine::AudioSource* source = m_AudioSourceForBGM.get();
  if (source == nullptr || !source->isPlaying()) return;
  source->Stop();
  // Dropping the clip lets the same music start again: PlayMusic returns early while the source
  // still holds a clip of the requested name.
  source->SetClip(nullptr);
}

// ---- effects ----

void SoundManager::PlayEffect(kBUNDLE bundle, std::string_view name) {
  PlayEffectClip(std::string(name), true, EnumName(bundle), 1.0F);
}
void SoundManager::PlayEffect(kBUNDLE bundle, kSOUND_EFFECT name) {
  PlayEffectClip(std::string(EnumName(name)), true, EnumName(bundle), 1.0F);
}
void SoundManager::PlayEffect(std::string_view bundle, std::string_view name, float volume) {
  PlayEffectClip(std::string(name), true, bundle, volume);
}
void SoundManager::PlayEffect(float volume, kBUNDLE bundle, kSOUND_EFFECT name) {
  PlayEffectClip(std::string(EnumName(name)), true, EnumName(bundle), volume);
}
void SoundManager::PlayEffect(kSOUND_EFFECT name) {
  PlayEffectClip(std::string(EnumName(name)), false, {}, 1.0F);
}
void SoundManager::PlayEffect(std::string_view name, float volume) {
  PlayEffectClip(std::string(name), false, {}, volume);
}
void SoundManager::PlayEffect(kSOUND_EFFECT name, float volume) {
  PlayEffectClip(std::string(EnumName(name)), false, {}, volume);
}

void SoundManager::PlayEffectClip(const std::string& name, bool fromBundle, std::string_view bundle,
                                  float volume) {
  if (name.empty()) return;
  // Loading comes before the volume check, so a request on a channel that is off still fills the
  // cache.
  const Clip clip = Cached(m_DicEffect, name, fromBundle, bundle, m_sEffectRootPath, ".wav");
  engine::AudioSource* source = m_AudioSourceForEffect.get();
  if (!clip || source == nullptr) return;
  // Effects are off at volume 0. A request at volume 0 plays nothing either, rather than
  // leaving the channel at 0 and so switching every later effect off.
  if (m_fEffectVolume <= 0.0F || volume <= 0.0F) return;
  // A request above 1 is capped: 1.5 is stored and applied as 1.0. The stored value is the
  // channel's own, so GetEffectVolume returns it afterwards.
  m_fEffectVolume = std::min(volume, 1.0F);
  source->SetVolume(m_fEffectVolume);
  source->PlayOneShot(clip);
}

void SoundManager::StopEffect() {
  if (engine::AudioSource* source = m_AudioSourceForEffect.get()) source->Stop();
}

// ---- voice ----

float SoundManager::PlayVoice(kBUNDLE bundle, std::string_view name, std::string_view extension) {
  engine::AudioSource* source = m_AudioSourceForVoice.get();
  // The previous line is cut off before the checks below, so it does not talk on when voices are
  // off or the new clip is missing.
  if (source != nullptr && source->clip()) source->Stop();
  if (m_fVoiceVolume <= 0.0F || source == nullptr) return 0.0F;
  Clip clip = ResourceManager::Instance().LoadBundle<engine::SoundClip>(
      bundle, m_sVoiceRootPath + std::string(name), extension);
  if (!clip) return 0.0F;
  source->SetClip(clip);
  source->SetLoop(false);
  source->Play();
  return static_cast<float>(clip->length());
}

void SoundManager::PauseVoice() {
  if (engine::AudioSource* source = m_AudioSourceForVoice.get()) source->Pause();
}
void SoundManager::ResumeVoice() {
  if (engine::AudioSource* source = m_AudioSourceForVoice.get()) source->UnPause();
}
void SoundManager::StopVoice() {
  engine::AudioSource* source = m_AudioSourceForVoice.get();
  if (source == nullptr) return;
  source->Stop();
  source->SetClip(nullptr);
}

// ---- volumes and lifetime ----

void SoundManager::SetBGMVolume(float volume) {
  // Clamped and then kept even without a source: 1.4 becomes 1.0, and SetAudioSourceForBGMTag
  // applies it once a source is taken.
  m_fBGMVolume = std::clamp(volume, 0.0F, 1.0F);
  if (engine::AudioSource* source = m_AudioSourceForBGM.get()) source->SetVolume(m_fBGMVolume);
}
void SoundManager::SetEffectVolume(float volume) {
  // At 0, PlayEffectClip returns before it stores a request's volume, so no play request can
  // switch effects back on; that takes another call here.
  m_fEffectVolume = std::clamp(volume, 0.0F, 1.0F);
  if (engine::AudioSource* source = m_AudioSourceForEffect.get()) source->SetVolume(m_fEffectVolume);
}
void SoundManager::SetVoiceVolume(float volume) {
  m_fVoiceVolume = std::clamp(volume, 0.0F, 1.0F);
  if (engine::AudioSource* source = m_AudioSourceForVoice.get()) source->SetVolume(m_fVoiceVolume);
}

// Stops the channels, then empties the caches; voices have no cache, so stopping is enough for
// them. Sources, volumes and root paths stay, so playing can go on with clips loaded anew, and a
// name whose load had failed gets another try.
void SoundManager::Clear() {
  StopBGM();
  StopEffect();
  StopVoice();
  m_DicBGM.clear();
  m_DicEffect.clear();
}

void SoundManager::DisposeObject() {
  m_DicBGM.clear();
  m_DicEffect.clear();
  SingletonGameObject<SoundManager>::DisposeObject();
}

}  // namespace Vantor
