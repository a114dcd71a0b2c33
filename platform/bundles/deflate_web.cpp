/*
 * Provides checksum, inflate and deflate through the stb image libraries, which are compiled
 * privately into this translation unit. The stb functions take int lengths and char or non-const
 * pointers, hence the casts.
 */
#include <cstdlib>

#include "platform/bundles/deflate.h"

// stb's inflate and deflate, kept to this file (static), as the picture codec links its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
  // stb_image_write's checksum of PNG chunks is the same CRC-32 as zlib's.
  return stbiw__crc32(const_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

bool InflateExactly(std::span<const std::uint8_t> stored, std::span<std::uint8_t> raw) {
  // An empty target still needs a real address for the decoder, so it gets one spare byte. Only a
  // result of 0 passes: a stream holding one byte would give 1, and a damaged one gives -1.
  if (raw.empty()) {
    std::uint8_t spare = 0;
    return stbi_zlib_decode_buffer(reinterpret_cast<char*>(&spare), 1,
                                   reinterpret_cast<const char*>(stored.data()),
                                   static_cast<int>(stored.size())) == 0;
  }
  const int n =
      stbi_zlib_decode_buffer(reinterpret_cast<char*>(raw.data()), static_cast<int>(raw.size()),
                              reinterpret_cast<const char*>(stored.data()), static_cast<int>(stored.size()));
  // The decoder returns the bytes written or -1, so damage never equals the expected size.
  return n == static_cast<int>(raw.size());
}

std::optional<std::vector<std::uint8_t>> Deflate(std::span<const std::uint8_t> raw) {
  int length = 0;
  unsigned char* packed =
      stbi_zlib_compress(const_cast<unsigned char*>(raw.data()), static_cast<int>(raw.size()), &length, 8);
  if (packed == nullptr) return std::nullopt;
  std::vector<std::uint8_t> out(packed, packed + length);
  // stb allocated the buffer, so it is copied out and released with stb's own macro.
  STBIW_FREE(packed);
  return out;
}

}  // namespace engine
