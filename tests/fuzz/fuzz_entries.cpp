/*
 * Feeds raw bytes to the bundle and description readers and aborts when a promise breaks. Refused
 * input must leave an error text; accepted input is written out again, reopened and compared with
 * the first reading. Every comparison goes through Check, so a mismatch ends the process.
 */
#include "tests/fuzz/fuzz_entries.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_description.h"
#include "platform/bundles/manifest.h"

namespace engine::fuzz {

namespace {
// A broken promise must stop the fuzzer with a crash it can report.
void Check(bool ok) {
  if (!ok) std::abort();
}

// An empty result passes, since the caller asks for each name as several kinds; a loaded asset
// must carry the name it was asked by.
template <class T>
void TryLoad(Bundle& b, const std::string& name) {
  auto asset = b.Load<T>(name);
  if (asset) Check(asset->name() == name);
}
}  // namespace

bool FuzzBundle(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto bundle = Bundle::Open("fuzz", std::vector<std::uint8_t>(data, data + size), error);
  if (!bundle) {
    Check(!error.empty());
    return false;
  }
  BundleWriter again;
  for (const auto& name : bundle->GetAllAssetNames()) {
    TryLoad<TextAsset>(*bundle, name);
    TryLoad<Texture>(*bundle, name);
    TryLoad<SpriteAtlas>(*bundle, name);
    TryLoad<AudioClip>(*bundle, name);
    TryLoad<StoredObject>(*bundle, name);
    TryLoad<BundleManifest>(*bundle, name);
    auto raw = bundle->ReadRaw(name);
    // Add runs inside Check's argument; Check is a plain function, so the write happens in every
    // build.
    if (raw) Check(again.Add(name, *bundle->KindOf(name), std::move(*raw)));
  }
  // Whatever reads back intact writes out as a bundle that opens with the same contents.
  auto rewritten = Bundle::Open("again", again.Finish(), error);
  Check(rewritten != nullptr);
  // Walks the rewritten names, so assets that ReadRaw refused are not compared.
  for (const auto& name : rewritten->GetAllAssetNames()) Check(rewritten->ReadRaw(name) == bundle->ReadRaw(name));
  bundle->Unload(true);
  // After Unload(true) a load must give nothing, even for a name still listed.
  Check(!bundle->Load<TextAsset>(bundle->GetAllAssetNames().empty() ? "" : bundle->GetAllAssetNames().front()));
  return true;
}

bool FuzzBundleDescription(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::string text(reinterpret_cast<const char*>(data), size);
  auto d = BundleDescription::Parse(text, error);
  if (!d) {
    Check(!error.empty());
    return false;
  }
  auto written = d->ToJson();
  auto again = BundleDescription::Parse(written, error);
  Check(again.has_value());
  // Compares the two written texts, not the input, whose layout may differ.
  Check(again->ToJson() == written);
  Check(again->manifestName == d->manifestName && again->hash == d->hash);
  return true;
}

}  // namespace engine::fuzz
