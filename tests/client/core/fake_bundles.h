#pragma once
// A stand-in for the bundle manager: assets held in memory by (bundle, full asset path), handed
// to the resource manager through the same registration the real one uses.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/bundle_assets.h"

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
