#pragma once
// The veridane-pack command:
//   veridane-pack [--lint-only] [--version V] [--prefix P] [--cache DIR | --no-cache] SOURCE_DIR [OUTPUT_DIR]
//   veridane-pack --compat OLD_PACKED_DIR SOURCE_DIR
// Lint messages go to `err`, the summary to `out`; the progress bar shows only when `out` is a
// terminal. The exit status is 0 on success, 1 on any lint error, 2 on a usage error.

#include <cstdio>

namespace pack {

int RunPack(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace pack
