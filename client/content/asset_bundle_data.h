#pragma once
// The bundle description record and the build's bundle settings.

#include <map>
#include <string>
#include <vector>

#include "client/core/bundle_kinds.h"
#include "platform/json/record.h"

namespace Vantor {

// "BundleData.json" of a content version.
struct ASSET_BUNDLE_DATA {
  std::string MANIFEST_NAME;
  std::string HASH;
  std::map<std::string, double> BUNDLE_SIZE;
  double TOTAL_SIZE = 0;
  VT_RECORD(ASSET_BUNDLE_DATA, MANIFEST_NAME, HASH, BUNDLE_SIZE, TOTAL_SIZE)
};

// One object the bundle build packs, and its category.
struct CREATE_BUNDLE_DATA {
  std::string OBJECT;
  int BUNDLE = 0;  // kBUNDLE
  VT_RECORD(CREATE_BUNDLE_DATA, OBJECT, BUNDLE)
};

// The build's bundle settings. At run time only BundleTargetDirectory matters: the folder in front
// of every asset name inside a bundle.
struct AssetBundleConstants {
  bool UseBundle = true;
  std::string BundleTargetDirectory = "Assets/Editor Default Resources/BundleResources/";
  std::string BundleDirectory = "Assets/AssetBundles/";
  std::vector<CREATE_BUNDLE_DATA> CREATE_BUNDLE_DATA_LIST;
  VT_RECORD(AssetBundleConstants, UseBundle, BundleTargetDirectory, BundleDirectory, CREATE_BUNDLE_DATA_LIST)
};

}  // namespace Vantor
