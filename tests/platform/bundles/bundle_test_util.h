#pragma once
// Small fixtures shared by the bundle tests: a PNG header that passes for a picture, and bundles
// built from a few named assets.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/bundle.h"

namespace engine::testing {

// The signature and header chunk of a PNG of the given size; enough for the bundle layer, which
// reads only the header.
inline std::vector<std::uint8_t> FakePng(int width, int height) {
  std::vector<std::uint8_t> p = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (int v : {width, height}) {
    for (int shift : {24, 16, 8, 0}) p.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(v) >> shift));
  }
  for (int i = 0; i < 9; ++i) p.push_back(static_cast<std::uint8_t>(i));
  return p;
}

inline std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

inline std::vector<std::uint8_t> TextBundle(
    const std::vector<std::pair<std::string, std::string>>& assets) {
  BundleWriter w;
  for (const auto& [name, text] : assets) w.Add(name, AssetKind::kText, Bytes(text));
  return w.Finish();
}

}  // namespace engine::testing
