// libFuzzer entry for the user-data merge; built only with clang (see ../CMakeLists.txt).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/log/log.h"
#include "tests/fuzz/data/data_merge_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::SetLogLevel(engine::LogLevel::kError);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem =
      Vantor::fuzz::RunDataMergeCase(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "data merge invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
