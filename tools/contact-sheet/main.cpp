// contact-sheet SOURCE_DIR OUT.png: renders the pictures of a content source folder (demo/) the way
// the packer does and lays them out on one sheet, a band per kind: backgrounds, each character's
// expressions (the face sprite laid over the standing picture where the game lays it), outfits,
// cut scenes, illustrations, evidence, image choices and records.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/pack/image.h"
#include "tools/pack/svg.h"

namespace fs = std::filesystem;
using pack::Image;

namespace {

// Space in pixels between cells, at the sheet's edges and around the line that ends a band.
constexpr int kGap = 12;
constexpr std::uint8_t kPaper[4] = {58, 62, 78, 255};
constexpr std::uint8_t kBand[4] = {34, 37, 50, 255};

// Decodes by extension: ".png" goes to the PNG decoder and anything else is treated as SVG. A file
// that cannot be opened yields no bytes and is left to the decoder to refuse. On failure the
// reason goes to stderr and the caller gets nothing, so one bad picture need not stop the sheet.
std::optional<Image> Render(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto image = file.extension() == ".png" ? pack::DecodePng(bytes, error) : pack::RenderSvg(bytes, error);
  if (!image) std::cerr << file.string() << ": " << error << "\n";
  return image;
}

// `from` over `to` with its top-left corner at (x, y), blended by alpha; parts outside are cut.
void Over(const Image& from, Image& to, int x, int y) {
  for (int r = 0; r < from.height; ++r) {
    for (int c = 0; c < from.width; ++c) {
      const int tx = x + c;
      const int ty = y + r;
      // Skipping here keeps both pixel indexes below inside their buffers when the picture hangs
      // over an edge.
      if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
      const std::uint8_t* s = &from.rgba[(static_cast<std::size_t>(r) * from.width + c) * 4];
      std::uint8_t* d = &to.rgba[(static_cast<std::size_t>(ty) * to.width + tx) * 4];
      const int a = s[3];
      // Integer blend: a source of 200 at alpha 128 over 58 gives (200 * 128 + 58 * 127) / 255 =
      // 129.
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * a + d[k] * (255 - a)) / 255);
      // An opaque target stays opaque: alpha 128 over 255 gives 128 + 127 = 255.
      d[3] = static_cast<std::uint8_t>(std::min(255, a + d[3] * (255 - a) / 255));
    }
  }
}

// The part (x, y, w, h) of a picture, shrunk to fit w2 x h2 by averaging the pixels each covers.
Image Shrink(const Image& from, int x, int y, int w, int h, int maxW, int maxH) {
  // The 1.0 keeps small pictures at their own size. A 720 x 1280 part in a 180 x 320 cell gets
  // scale 0.25, so each output pixel averages 4 x 4 source pixels.
  const double scale = std::min({1.0, static_cast<double>(maxW) / w, static_cast<double>(maxH) / h});
  Image out{std::max(1, static_cast<int>(w * scale)), std::max(1, static_cast<int>(h * scale)), {}};
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  for (int r = 0; r < out.height; ++r) {
    const int y0 = y + static_cast<int>(r / scale);
    // At least one source row is covered even when rounding down makes both ends equal; the
    // columns below do the same.
    const int y1 = std::max(y0 + 1, y + static_cast<int>((r + 1) / scale));
    for (int c = 0; c < out.width; ++c) {
      const int x0 = x + static_cast<int>(c / scale);
      const int x1 = std::max(x0 + 1, x + static_cast<int>((c + 1) / scale));
      double sum[4] = {0, 0, 0, 0};
      int n = 0;
      // The part may reach outside the picture, as the head crops in Expressions can. Only pixels
      // that exist are counted.
      for (int sy = std::max(0, y0); sy < std::min(from.height, y1); ++sy) {
        for (int sx = std::max(0, x0); sx < std::min(from.width, x1); ++sx) {
          const std::uint8_t* p = &from.rgba[(static_cast<std::size_t>(sy) * from.width + sx) * 4];
          const double a = p[3] / 255.0;
          // Colours are weighted by alpha so that the hidden colour of transparent pixels does not
          // tint the edges.
          for (int k = 0; k < 3; ++k) sum[k] += p[k] * a;
          sum[3] += p[3];
          ++n;
        }
      }
      std::uint8_t* d = &out.rgba[(static_cast<std::size_t>(r) * out.width + c) * 4];
      // Nothing visible was covered: the pixel stays transparent, and the divisions below never
      // see zero.
      if (n == 0 || sum[3] == 0) continue;
      // Divides by the summed alpha, not by the pixel count. One opaque red pixel (255) and one
      // transparent pixel give red 255 here and alpha 255 / 2 = 127 below.
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(std::min(255.0, sum[k] / (sum[3] / 255.0)));
      d[3] = static_cast<std::uint8_t>(sum[3] / n);
    }
  }
  return out;
}

Image Fit(const Image& from, int maxW, int maxH) { return Shrink(from, 0, 0, from.width, from.height, maxW, maxH); }

// Pictures laid out in rows of fixed cells, band after band.
class Sheet {
 public:
  explicit Sheet(int width) : width_(width) {}

  // Places one band below the previous ones and advances height_. An empty list adds nothing, not
  // even a line, which is what lets main detect a sheet without pictures. Pictures must already
  // fit the cell, since they are centred in it and not scaled.
  void Band(int cellW, int cellH, const std::vector<Image>& pictures) {
    if (pictures.empty()) return;
    // A sheet 3060 wide with 180-wide cells holds 3048 / 192 = 15 per row; a cell wider than the
    // sheet still gets one per row.
    const int perRow = std::max(1, (width_ - kGap) / (cellW + kGap));
    // Rounds up: 16 pictures at 15 per row need (16 + 14) / 15 = 2 rows.
    const int rows = (static_cast<int>(pictures.size()) + perRow - 1) / perRow;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      const int col = static_cast<int>(i) % perRow;
      const int row = static_cast<int>(i) / perRow;
      const Image& p = pictures[i];
      cells_.push_back({p, kGap + col * (cellW + kGap) + (cellW - p.width) / 2,
                        height_ + kGap + row * (cellH + kGap) + (cellH - p.height) / 2});
    }
    // Two rows of 320-high cells in the first band take 12 + 2 * 332 = 676 pixels; the line is
    // centred at 682 and the next band starts from 688.
    height_ += kGap + rows * (cellH + kGap);
    bands_.push_back(height_ + kGap / 2);
    height_ += kGap;
  }

  // Draws only now, because the height is known once the last band is in. The order is paper,
  // lines, then pictures, which are blended so that the paper shows through their transparent
  // parts.
  Image Finish() const {
    Image out{width_, height_, {}};
    out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) std::copy(kPaper, kPaper + 4, out.rgba.begin() + static_cast<std::ptrdiff_t>(i));
    for (int y : bands_) {
      for (int yy = y - 2; yy < y + 2 && yy < height_; ++yy) {
        for (int x = 0; x < width_; ++x) std::copy(kBand, kBand + 4, &out.rgba[(static_cast<std::size_t>(yy) * width_ + x) * 4]);
      }
    }
    for (const auto& c : cells_) Over(c.picture, out, c.x, c.y);
    return out;
  }

 private:
  struct Cell {
    Image picture;
    int x;
    int y;
  };
  int width_;
  int height_ = 0;
  std::vector<Cell> cells_;
  std::vector<int> bands_;
};

// Lists the SVG and PNG files directly in a folder, leaving out those whose name without extension
// is in skip. A missing folder sets ec instead of throwing and gives an empty list, so its band is
// left out without an error.
std::vector<fs::path> Pictures(const fs::path& folder, const std::set<std::string>& skip = {}) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const auto ext = e.path().extension();
    if ((ext == ".svg" || ext == ".png") && !skip.contains(e.path().stem().string())) out.push_back(e.path());
  }
  // Directory order is unspecified; sorting gives a repeatable sheet. The order is by text, so
  // "10.svg" comes before "2.svg".
  std::sort(out.begin(), out.end());
  return out;
}

// Renders and shrinks each file to its cell. A file that fails is dropped and clears ok, which is
// never set back to true, so main can still write the sheet and report the failure at the end.
std::vector<Image> Band(const std::vector<fs::path>& files, int w, int h, bool& ok) {
  std::vector<Image> out;
  for (const auto& f : files) {
    auto image = Render(f);
    if (!image) {
      ok = false;
      continue;
    }
    out.push_back(Fit(*image, w, h));
  }
  return out;
}

// Parses without exceptions: a missing or malformed file gives a discarded value, which is neither
// an object nor an array. Callers test for that before using it.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Each character's expressions: the face sprites of Atlas/Char_<code> over the first outfit's
// standing picture, at the face position the content's character constants give, head and shoulders.
std::vector<Image> Expressions(const fs::path& src, int code, int cell, bool& ok) {
  const auto atlas = ReadJson(src / "atlas" / "Atlas" / ("Char_" + std::to_string(code) + ".atlas.json"));
  int outfit = 0;
  const auto cloth = ReadJson(src / "scripts" / "Scripts" / "CHAR_CLOTH.json");
  for (const auto& row : cloth.is_array() ? cloth : nlohmann::json::array()) {
    // The first row of the character is taken until a row with SLOT 1 replaces it, wherever it
    // stands in the table. An outfit of 0 means none was found.
    if (row.is_object() && row.value("CHAR_CODE", 0) == code && (outfit == 0 || row.value("SLOT", 0) == 1)) outfit = row.value("INDEX", 0);
  }
  // A character without an atlas or an outfit is left out and does not count as a failure; a
  // standing picture that does not render does.
  if (!atlas.is_object() || outfit == 0) return {};
  auto body = Render(src / "costume" / "Textures" / "Costume" / (std::to_string(outfit) + ".svg"));
  if (!body) {
    ok = false;
    return {};
  }
  // Without an entry for this outfit the offsets stay 0 and the face lands on the picture's
  // centre.
  double fx = 0;
  double fy = 0;
  const auto constants = ReadJson(src / "object" / "Object" / "CharacterConstants.asset");
  const auto positions = constants.is_object() ? constants.value("m_ListOfFacePos", nlohmann::json::array())
                                               : nlohmann::json::array();
  for (const auto& p : positions) {
    if (p.value("CODE", 0) == outfit) {
      fx = p.value("POS_x", 0.0);
      fy = p.value("POS_y", 0.0);
    }
  }
  std::vector<std::pair<int, std::string>> faces;
  const auto sprites = atlas.value("sprites", nlohmann::json::object());
  for (const auto& [name, file] : sprites.items()) {
    // The sprite name is turned into a number so that expression 10 sorts after 2; names without a
    // leading number count as 0.
    if (file.is_string()) faces.emplace_back(std::atoi(name.c_str()), file.get<std::string>());
  }
  std::sort(faces.begin(), faces.end());
  std::vector<Image> out;
  for (const auto& [n, file] : faces) {
    auto face = Render(src / "atlas" / "Atlas" / file);
    if (!face) {
      ok = false;
      continue;
    }
    // A fresh copy for each face, or the expressions would pile up on one another.
    Image shot = *body;
    // The face position is the sprite's centre from the picture's centre, y upwards.
    const int cx = static_cast<int>(shot.width / 2 + fx);
    // In a picture 1000 high, a POS_y of 300 puts the centre at row 500 - 300 = 200.
    const int cy = static_cast<int>(shot.height / 2 - fy);
    Over(*face, shot, cx - face->width / 2, cy - face->height / 2);
    // The crop is a square one and a half face widths wide, centred on the face and starting a
    // tenth of its side above the face sprite. A face 200 x 240 gives a side of 300 whose top lies
    // 120 + 30 = 150 above the face centre.
    const int side = face->width * 3 / 2;
    out.push_back(Shrink(shot, cx - side / 2, cy - face->height / 2 - side / 10, side, side, cell, cell));
  }
  return out;
}

}  // namespace

// Adds the bands in the order they appear on the sheet, then draws and writes it. The exit code is
// 1 when any picture failed, even though the sheet is written.
int main(int argc, char** argv) {
  CLI::App cli{"Lays every picture of a content source folder out on one contact sheet"};
  std::string source;
  std::string out = "contact-sheet.png";
  int width = 3060;
  cli.add_option("source", source, "Content source folder (demo/)")->required();
  cli.add_option("out", out, "PNG file to write");
  cli.add_option("--width", width, "Width of the sheet in pixels")->check(CLI::Range(600, 8000));
  CLI11_PARSE(cli, argc, argv);
  if (!pack::SvgRenderingAvailable()) {
    std::cerr << "contact-sheet: this build cannot render SVG (librsvg was not found)\n";
    return 1;
  }
  const fs::path src(source);
  bool ok = true;
  Sheet sheet(width);
  sheet.Band(180, 320, Band(Pictures(src / "bg" / "Textures" / "BG", {"BLACK", "WHITE", "RECALL", "Highlighting"}),
                            180, 320, ok));
  // A set, so the characters come out in ascending order of their code whatever order the folder
  // lists them in.
  std::set<int> codes;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(src / "atlas" / "Atlas", ec)) {
    // The 5 skips "Char_", and atoi stops at the dot: "Char_12.atlas.json" gives 12.
    const std::string name = e.path().filename().string();
    if (name.starts_with("Char_") && name.ends_with(".atlas.json")) codes.insert(std::atoi(name.c_str() + 5));
  }
  for (int code : codes) sheet.Band(140, 140, Expressions(src, code, 140, ok));
  sheet.Band(112, 224, Band(Pictures(src / "costume" / "Textures" / "Costume"), 112, 224, ok));
  sheet.Band(280, 210, Band(Pictures(src / "cutscene" / "Textures" / "CutScene"), 280, 210, ok));
  sheet.Band(180, 320, Band(Pictures(src / "illust" / "Textures" / "Illust"), 180, 320, ok));
  sheet.Band(150, 200, Band(Pictures(src / "evidence" / "Textures" / "Evidence"), 150, 200, ok));
  sheet.Band(150, 200, Band(Pictures(src / "imagechoice" / "Textures" / "ImageChoice"), 150, 200, ok));
  sheet.Band(150, 200, Band(Pictures(src / "record" / "Textures" / "Record"), 150, 200, ok));
  const Image image = sheet.Finish();
  // The height is still 0 only when every band was empty.
  if (image.height == 0) {
    std::cerr << "contact-sheet: " << source << " holds no pictures\n";
    return 1;
  }
  const auto png = pack::EncodePng(image);
  std::ofstream file(out, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that could not be opened is also caught here, as the write to it fails.
  if (!file) {
    std::cerr << "contact-sheet: cannot write " << out << "\n";
    return 1;
  }
  std::cout << "wrote " << out << " (" << image.width << " x " << image.height << ")\n";
  return ok ? 0 : 1;
}
