/*
 * Hands each libFuzzer input to the description round trip, ignoring whether it was accepted.
 */
#include "tests/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::fuzz::FuzzBundleDescription(data, size);
  return 0;
}
