#pragma once
// The readers under fuzzing: each entry takes arbitrary bytes, must never crash, hang or leak,
// and checks the reader's own promises (what it accepts reads back the same after writing).

#include <cstddef>
#include <cstdint>

namespace engine::fuzz {

// Opens the bytes as a bundle and loads every asset as every kind. Returns whether it opened.
bool FuzzBundle(const std::uint8_t* data, std::size_t size);
// Reads the bytes as "BundleData.json". Returns whether it was accepted.
bool FuzzBundleDescription(const std::uint8_t* data, std::size_t size);

}  // namespace engine::fuzz
