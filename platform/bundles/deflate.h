#pragma once
// zlib streams and CRC-32 for bundle payloads: zlib on the desktop; in the browser build stb's
// decoder and encoder (stb_image's inflate, stb_image_write's deflate and checksum).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

std::uint32_t Crc32(std::span<const std::uint8_t> data);

// Inflates a zlib stream that must fill `raw` exactly; false when it is damaged or of another size.
bool InflateExactly(std::span<const std::uint8_t> stored, std::span<std::uint8_t> raw);

// The zlib stream of `raw` at the best compression; none when it cannot be made.
std::optional<std::vector<std::uint8_t>> Deflate(std::span<const std::uint8_t> raw);

}  // namespace engine
