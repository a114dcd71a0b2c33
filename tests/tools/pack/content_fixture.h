#pragma once
// A small content source folder that lints cleanly: one main-story direction with a choice of two
// branches, its script file, the choice table, the text table and one background picture.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/pack/image.h"
#include "tools/pack/run.h"

namespace pack::testing {

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::string TinyPng(int w = 2, int h = 2) {
  Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
  auto png = EncodePng(image);
  return {png.begin(), png.end()};
}

// Runs the veridane-pack command with `args`; its messages land in `err`.
inline int RunPackCommand(const std::vector<std::string>& args, std::string& err) {
  std::vector<const char*> argv = {"veridane-pack"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::FILE* out = std::tmpfile();
  std::FILE* errFile = std::tmpfile();
  const int rc = RunPack(static_cast<int>(argv.size()), argv.data(), out, errFile);
  err.clear();
  std::rewind(errFile);
  for (int c = std::fgetc(errFile); c != EOF; c = std::fgetc(errFile)) err.push_back(static_cast<char>(c));
  std::fclose(out);
  std::fclose(errFile);
  return rc;
}

inline void WriteCleanContent(const std::filesystem::path& root) {
  WriteText(root / "scripts/Scripts/DIRECTION_SEQ.json",
            R"([{"INDEX":1000,"DIRECTION_FILE":"DIR_1","SCRIPT_FILE":"SCR_1","STRING_INDEX":700001}])");
  WriteText(root / "scripts/Scripts/DIR_1.json", R"([
 {"INDEX":1,"BG":{"BG_IMG":"SKY"}},
 {"INDEX":2,"SELECT":{"SELECT_CODE":7}},
 {"INDEX":3,"SCRIPT_TYPE":1},
 {"INDEX":4,"SCRIPT_TYPE":2}
])");
  WriteText(root / "scripts/Scripts/English/SCR_1.json",
            R"([{"INDEX":1,"SCRIPT":"Hello."},{"INDEX":3,"SCRIPT":"Left"},{"INDEX":4,"SCRIPT":"Right"}])");
  WriteText(root / "scripts/Scripts/SELECT.json",
            R"([{"SELECT_CODE":7,"SELECT_INDEX":71,"INDEX_BUTTON":3},{"SELECT_CODE":7,"SELECT_INDEX":72,"INDEX_BUTTON":4}])");
  WriteText(root / "scripts/Scripts/English/STRING_SERVER.json", R"([{"INDEX":700001,"STRING":"The Causeway"}])");
  WriteText(root / "bg/Textures/BG/SKY.png", TinyPng());
  WriteText(root / "bg/README.md", "notes for authors, not packed");
  WriteText(root / "authoring/tool.py", "# not a bundle folder");
}

}  // namespace pack::testing
