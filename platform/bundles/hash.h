#pragma once
// The 128-bit content hash that names one version of a bundle: the first 16 bytes of the SHA-256
// of the bundle file, written as 32 lower-case hex digits. Two files with the same hash are the
// same version, so a cached file is reused as long as the manifest lists the same hash.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/crypto/crypto.h"

namespace engine {

class BundleHash {
 public:
  BundleHash() = default;
  explicit BundleHash(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  // The hash of a file's bytes.
  static BundleHash Of(std::span<const std::uint8_t> data);
  // Reads 32 hex digits (either case); anything else gives nothing.
  static std::optional<BundleHash> Parse(std::string_view text);

  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] bool IsZero() const;
  [[nodiscard]] const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  friend bool operator==(const BundleHash&, const BundleHash&) = default;
  // Spelled out: the browser build's C++ library has no <=> for arrays.
  friend bool operator<(const BundleHash& a, const BundleHash& b) { return a.bytes_ < b.bytes_; }

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

// Incremental form of BundleHash::Of, for data that arrives in pieces.
class BundleHasher {
 public:
  BundleHasher();
  ~BundleHasher();
  BundleHasher(const BundleHasher&) = delete;
  BundleHasher& operator=(const BundleHasher&) = delete;

  void Add(std::span<const std::uint8_t> data);
  BundleHash Finish();

 private:
  crypto::Sha256Stream stream_;
};

}  // namespace engine
