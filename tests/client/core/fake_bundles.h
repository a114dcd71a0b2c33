#pragma once
// A stand-in for the bundle manager: assets held in memory by (bundle, full asset path), handed
// to the resource manager through the same registration the real one uses.

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/bundle_assets.h"
#include "platform/storage/folders.h"
#include "platform/ui/image.h"

namespace Vantor::testing {

class FakeBundles : public BundleAssets {
 public:
  FakeBundles() { Register(this); }
  ~FakeBundles() override { Unregister(this); }
  FakeBundles(const FakeBundles&) = delete;
  FakeBundles& operator=(const FakeBundles&) = delete;

  template <class T>
  void Put(const std::string& bundle, const std::string& asset, const std::string& payload) {
    auto a = std::make_shared<T>();
    std::string error;
    if (a->Decode(std::vector<std::uint8_t>(payload.begin(), payload.end()), error))
      assets_[{bundle, asset}] = a;
  }

  void PutObject(const std::string& bundle, const std::string& asset, const std::string& type,
                 const nlohmann::json& fields) {
    const auto bytes = engine::StoredObject::Encode(type, fields);
    Put<engine::StoredObject>(bundle, asset, std::string(bytes.begin(), bytes.end()));
  }

  // A plain white picture of the given size as the texture asset `asset` (a full name, ".png" included).
  // False when it cannot be encoded.
  bool PutPicture(const std::string& bundle, const std::string& asset, int width, int height) {
    engine::Image image(width, height);
    image.Fill(engine::Color::White());
    const auto file = engine::Folders::cache() / "picture.png";
    std::string error;
    if (!image.SavePng(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    Put<engine::Texture>(bundle, asset,
                         std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return true;
  }

  std::shared_ptr<const engine::Asset> LoadAsset(std::string_view bundle, std::string_view asset,
                                                 engine::AssetKind /*kind*/) override {
    requests.emplace_back(bundle, asset);
    const auto it = assets_.find({std::string(bundle), std::string(asset)});
    return it == assets_.end() ? nullptr : it->second;
  }

  std::vector<std::pair<std::string, std::string>> requests;

 private:
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const engine::Asset>> assets_;
};

}  // namespace Vantor::testing
