#pragma once
// How each loadable type is read from a built-in resource file and from a bundle asset.
//
//   engine::TextAsset, Texture, SpriteAtlas, StoredObject, …   the bundle's own asset kinds
//   engine::SoundClip                                          a decoded, playable sound
//   any VT_RECORD type                                         a stored object (settings assets)
//
// A failure is "none" with a warning in the debug log; callers show nothing.

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/bundles/assets.h"
#include "platform/json/fill.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/resources.h"

namespace Vantor {

template <class T>
struct ResourceType;

// The bundle's asset kinds: a built-in file is decoded the same way as the bundle's payload.
template <class T>
requires std::derived_from<T, engine::Asset>
struct ResourceType<T> {
  static constexpr engine::AssetKind kKind = T::kKind;

  static std::shared_ptr<const T> FromFile(std::string_view path) {
    const auto file = engine::BuiltinResources::Find(path);
    const auto bytes = file ? engine::ReadWholeFile(*file) : std::nullopt;
    if (!bytes) return nullptr;
    auto asset = std::make_shared<T>();
    std::string error;
    if (!asset->Decode(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), error)) {
      engine::LogWarning("resource {} is not a valid {}: {}", path, engine::AssetKindName(kKind), error);
      return nullptr;
    }
    return asset;
  }
  static std::shared_ptr<const T> FromAsset(const std::shared_ptr<const engine::Asset>& asset,
                                            std::string_view /*path*/) {
    return std::dynamic_pointer_cast<const T>(asset);
  }
};

template <>
struct ResourceType<engine::SoundClip> {
  static constexpr engine::AssetKind kKind = engine::AssetKind::kAudio;

  static std::shared_ptr<const engine::SoundClip> FromFile(std::string_view path) {
    const auto file = engine::BuiltinResources::Find(path, {".wav", ".ogg"});
    return file ? engine::SoundClip::FromFile(*file) : nullptr;
  }
  static std::shared_ptr<const engine::SoundClip> FromAsset(const std::shared_ptr<const engine::Asset>& asset,
                                                            std::string_view path) {
    const auto audio = std::dynamic_pointer_cast<const engine::AudioClip>(asset);
    if (!audio || audio->data.empty()) return nullptr;
    // Clips are compared by name: the asset's file name without folder and extension.
    std::string name(path.substr(path.find_last_of('/') + 1));
    name = name.substr(0, name.rfind('.'));
    const std::string_view bytes(reinterpret_cast<const char*>(audio->data.data()), audio->data.size());
    return engine::SoundClip::FromBytes(bytes, std::move(name));
  }
};

// Records: a stored object whose fields fill the record by name.
template <engine::json::Record T>
struct ResourceType<T> {
  static constexpr engine::AssetKind kKind = engine::AssetKind::kObject;

  static std::shared_ptr<const T> FromFile(std::string_view path) {
    const auto text = engine::BuiltinResources::ReadText(path);
    if (!text) return nullptr;
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // Either the record's fields, or a stored object wrapping them as the bundles carry it.
    if (json.is_object() && json.contains("type") && json.contains("fields")) {
      return FromStored(json.value("type", std::string()), json["fields"], path);
    }
    return FromJson(json, path);
  }
  static std::shared_ptr<const T> FromAsset(const std::shared_ptr<const engine::Asset>& asset,
                                            std::string_view path) {
    const auto object = std::dynamic_pointer_cast<const engine::StoredObject>(asset);
    return object ? FromStored(object->type, object->fields, path) : nullptr;
  }

 private:
  static std::shared_ptr<const T> FromStored(std::string_view type, const nlohmann::json& fields,
                                             std::string_view where) {
    if (!type.empty() && type != T::kRecordName) {
      engine::LogWarning("{} holds a {}, not a {}", where, type, T::kRecordName);
      return nullptr;
    }
    return FromJson(fields, where);
  }
  static std::shared_ptr<const T> FromJson(const nlohmann::json& fields, std::string_view where) {
    auto record = std::make_shared<T>();
    engine::json::FillReport report;
    if (!engine::json::Fill(*record, fields, &report)) {
      engine::LogWarning("{} is not a stored {}", where, T::kRecordName);
      return nullptr;
    }
    for (const auto& problem : report.problems) engine::LogWarning("{}: {}", where, problem);
    return record;
  }
};

}  // namespace Vantor
