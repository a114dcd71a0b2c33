#pragma once
// Turns one source file into the assets it stands for (see README.md for the rules).

#include <filesystem>
#include <string>
#include <vector>

#include "tools/pack/content.h"
#include "tools/pack/lint_report.h"

namespace pack {

struct SourceFile {
  std::string bundle;               // "atlas"
  std::string relative;             // "Atlas/Char_1.atlas.json", inside the bundle folder
  std::string display;              // "atlas/Atlas/Char_1.atlas.json", inside the source folder
  std::filesystem::path absolute;
};

// Files that an atlas description names as its sprites; they are not assets of their own.
std::vector<std::filesystem::path> AtlasSpriteFiles(const SourceFile& atlas);

class RenderCache;

struct ConvertOptions {
  // False for a lint: pictures and sounds are parsed and checked (sizes, fields) but not drawn or
  // synthesised; their assets are listed with no bytes.
  bool render = true;
  RenderCache* cache = nullptr;  // renders of unchanged sources, when given
};

std::vector<ContentAsset> ConvertFile(const SourceFile& file, LintReport& report, const ConvertOptions& options = {});

bool EndsWith(std::string_view text, std::string_view tail);

}  // namespace pack
