/*
 * Makes bundle hashes from data and converts them to and from hex text. Of runs a one-piece
 * BundleHasher, which feeds a SHA-256 stream and keeps the front of its digest; Parse and ToString
 * are inverses, except that ToString gives lower case.
 */
#include "platform/bundles/hash.h"


namespace engine {

namespace {
constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

BundleHasher::BundleHasher() = default;
BundleHasher::~BundleHasher() = default;

void BundleHasher::Add(std::span<const std::uint8_t> data) { stream_.Add(data); }

BundleHash BundleHasher::Finish() {
  const std::string digest = stream_.Finish();
  std::array<std::uint8_t, 16> bytes{};
  // The digest has 32 bytes and the loop stops after 16; the second bound guards against a shorter
  // one.
  for (std::size_t i = 0; i < bytes.size() && i < digest.size(); ++i) bytes[i] = static_cast<std::uint8_t>(digest[i]);
  return BundleHash(bytes);
}

BundleHash BundleHash::Of(std::span<const std::uint8_t> data) {
  BundleHasher hasher;
  hasher.Add(data);
  return hasher.Finish();
}

std::optional<BundleHash> BundleHash::Parse(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    int hi = HexValue(text[2 * i]);
    int lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Two digits make one byte: "a3" gives 10 * 16 + 3 = 163, and ToString splits it again into 10
    // and 3.
    bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return BundleHash(bytes);
}

std::string BundleHash::ToString() const {
  std::string out;
  out.reserve(32);
  for (auto b : bytes_) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

bool BundleHash::IsZero() const {
  for (auto b : bytes_) {
    if (b != 0) return false;
  }
  return true;
}

}  // namespace engine
