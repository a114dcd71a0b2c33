/*
 * Wraps zlib's one-call functions, with the caller or zlib's own bound fixing the output size up
 * front.
 */
#include <zlib.h>

#include "platform/bundles/deflate.h"

namespace engine {

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
  // A null buffer makes zlib return its starting value for the checksum.
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB per call; assets are far below that limit.
  crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  return static_cast<std::uint32_t>(crc);
}

bool InflateExactly(std::span<const std::uint8_t> stored, std::span<std::uint8_t> raw) {
  uLongf outLength = static_cast<uLongf>(raw.size());
  const int rc = uncompress(raw.data(), &outLength, stored.data(), static_cast<uLong>(stored.size()));
  // A stream longer than raw fails in zlib; a shorter one succeeds there and is caught by the
  // length.
  return rc == Z_OK && outLength == raw.size();
}

std::optional<std::vector<std::uint8_t>> Deflate(std::span<const std::uint8_t> raw) {
  // Room for the worst case, as incompressible data grows a little; the real length is cut below.
  std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
  uLongf packedLength = static_cast<uLongf>(packed.size());
  if (compress2(packed.data(), &packedLength, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return std::nullopt;
  packed.resize(packedLength);
  return packed;
}

}  // namespace engine
