/*
 * Turns one source file into zero or more assets, choosing the conversion by the file's extension.
 * ConvertFile reads the file and sends atlases, synthesised sounds and SVG pictures through
 * Render, with the cache around it when one is given; other files are checked and stored under
 * their own path. A failed conversion adds an error to the report and returns an empty list,
 * except that a .json file with a syntax error still gives an asset, without parsed JSON. With
 * rendering off, the same asset names come out of lighter checks, but rendered kinds carry no
 * bytes.
 */
#include "tools/pack/convert.h"

#include "platform/storage/atomic_file.h"
#include "tools/pack/atlas_pack.h"
#include "tools/pack/json_text.h"
#include "tools/pack/render_cache.h"
#include "tools/pack/svg.h"
#include "tools/pack/synth.h"

namespace pack {

namespace fs = std::filesystem;
using engine::AssetKind;

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail. The comparison is case-sensitive.
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

namespace {

std::vector<std::uint8_t> ToBytes(const std::string& s) { return {s.begin(), s.end()}; }

// The path must already be known to end with the suffix: nothing is compared here, only the length
// is cut. "Atlas/Char_1.atlas.json" without ".atlas.json" becomes "Atlas/Char_1".
std::string Stem(std::string_view path, std::string_view suffix) {
  return std::string(path.substr(0, path.size() - suffix.size()));
}

std::optional<std::string> Read(const SourceFile& f, LintReport& report) {
  auto text = engine::ReadWholeFile(f.absolute);
  if (!text) report.Error(f.display, 0, "", "cannot be read");
  return text;
}

std::optional<nlohmann::json> Json(const SourceFile& f, const std::string& text, LintReport& report) {
  JsonError e;
  auto doc = ParseJson(text, e);
  if (!doc) report.Add({Severity::kError, f.display, e.line, e.column, 0, "", e.text});
  return doc;
}

ContentAsset Make(const SourceFile& f, std::string path, AssetKind kind, std::vector<std::uint8_t> bytes) {
  ContentAsset a;
  a.bundle = f.bundle;
  a.path = std::move(path);
  a.source = f.display;
  a.kind = kind;
  a.bytes = std::move(bytes);
  return a;
}

std::optional<Image> Picture(const fs::path& file, const std::string& display, LintReport& report) {
  auto bytes = engine::ReadWholeFile(file);
  if (!bytes) {
    report.Error(display, 0, "", "cannot be read");
    return std::nullopt;
  }
  std::string error;
  std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  // Only the exact extension ".svg" selects the SVG renderer; a file with another extension is
  // decoded as PNG.
  auto image = file.extension() == ".svg" ? RenderSvg(data, error) : DecodePng(data, error);
  if (!image) report.Error(display, 0, "", error);
  return image;
}

// A picture source checked without drawing it: a PNG by its header, an SVG by parsing it.
bool PictureReadable(const fs::path& file, const std::string& display, LintReport& report) {
  auto bytes = engine::ReadWholeFile(file);
  if (!bytes) {
    report.Error(display, 0, "", "cannot be read");
    return false;
  }
  std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  if (file.extension() != ".svg") {
    if (engine::ReadPngSize(data)) return true;
    report.Error(display, 0, "", "not a PNG picture");
    return false;
  }
  std::string error;
  if (SvgSize(data, error)) return true;
  report.Error(display, 0, "", error);
  return false;
}

std::optional<nlohmann::json> AtlasSprites(const SourceFile& f, const nlohmann::json& doc, LintReport& report) {
  auto it = doc.find("sprites");
  // nlohmann's find returns end() on a value that is not an object, so calling it before the
  // is_object test does no harm.
  if (!doc.is_object() || it == doc.end() || !it->is_object()) {
    report.Error(f.display, 0, "sprites", "an atlas lists its sprites as {\"name\": \"picture file\"}");
    return std::nullopt;
  }
  return *it;
}

std::vector<ContentAsset> Atlas(const SourceFile& f, const std::string& text, bool render, LintReport& report) {
  auto doc = Json(f, text, report);
  if (!doc) return {};
  auto list = AtlasSprites(f, *doc, report);
  if (!list) return {};
  std::vector<std::pair<std::string, Image>> sprites;
  std::set<std::string> names;
  // A bad sprite clears this flag and the loop goes on, so one run reports the problems of all the
  // sprites. The atlas is then dropped as a whole rather than packed with gaps.
  bool ok = true;
  for (const auto& [name, file] : list->items()) {
    if (!file.is_string()) {
      report.Error(f.display, 0, "sprites." + name, "the sprite's picture must be a file name");
      ok = false;
      continue;
    }
    // Picture names are relative to the folder of the atlas description, not to the bundle folder.
    auto path = f.absolute.parent_path() / file.get<std::string>();
    auto display = (fs::path(f.display).parent_path() / file.get<std::string>()).generic_string();
    if (!fs::is_regular_file(path)) {
      report.Error(f.display, 0, "sprites." + name, "the picture " + display + " is missing");
      ok = false;
      continue;
    }
    if (!render) {
      // The call stands left of && so that the picture is still checked after an earlier sprite
      // has failed.
      ok = PictureReadable(path, display, report) && ok;
      names.insert(name);
      continue;
    }
    auto image = Picture(path, display, report);
    if (!image) {
      ok = false;
      continue;
    }
    sprites.emplace_back(name, std::move(*image));
  }
  if (!ok) return {};
  std::string stem = Stem(f.relative, ".atlas.json");
  if (!render) {
    std::vector<ContentAsset> out;
    // A lint gets both names and the sprite names too, so that references to atlases and their
    // sprites can be checked without packing.
    for (const char* ext : {".asset", ".prefab"}) {
      auto a = Make(f, stem + ext, AssetKind::kAtlas, {});
      a.sprites = names;
      out.push_back(std::move(a));
    }
    return out;
  }
  auto packed = PackSprites(sprites);
  std::string error;
  auto payload = engine::SpriteAtlas::Encode(EncodePng(packed.sheet), packed.sprites, error);
  if (!payload) {
    report.Error(f.display, 0, "", error);
    return {};
  }
  // Callers ask for an atlas with either of the two extensions that atlases carry; the bundle
  // stores the payload once under both names.
  std::vector<ContentAsset> out;
  for (const char* ext : {".asset", ".prefab"}) {
    // The payload is copied rather than moved, since the second name needs the same bytes.
    auto a = Make(f, stem + ext, AssetKind::kAtlas, *payload);
    for (const auto& s : packed.sprites) a.sprites.insert(s.name);
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<ContentAsset> Sound(const SourceFile& f, const std::string& text, bool voice, bool render,
                                LintReport& report) {
  auto doc = Json(f, text, report);
  if (!doc) return {};
  // Effects are asked for as WAV, music and voices as Ogg Vorbis.
  const bool wav = f.bundle == "effect";
  std::string stem = Stem(f.relative, voice ? ".voice.json" : ".tone.json");
  std::string error;
  if (!render) {
    if (!(voice ? CheckVoice(*doc, error) : CheckTone(*doc, error))) {
      report.Error(f.display, 0, "", error);
      return {};
    }
    // Reported in a lint as well, so that a lint does not pass content which this build would then
    // fail to encode.
    if (!wav && !OggVorbisAvailable()) {
      report.Error(f.display, 0, "", "Ogg Vorbis needs libvorbisenc, which this build did not find");
      return {};
    }
    return {Make(f, stem + (wav ? ".wav" : ".ogg"), AssetKind::kAudio, {})};
  }
  auto samples = voice ? SynthesiseVoice(*doc, error) : SynthesiseTone(*doc, error);
  if (!samples) {
    report.Error(f.display, 0, "", error);
    return {};
  }
  if (wav) return {Make(f, stem + ".wav", AssetKind::kAudio, EncodeWav(*samples))};
  auto ogg = EncodeOggVorbis(*samples);
  // An empty result from the encoder is taken to mean that the encoder library is absent.
  if (ogg.empty()) {
    report.Error(f.display, 0, "", "Ogg Vorbis needs libvorbisenc, which this build did not find");
    return {};
  }
  return {Make(f, stem + ".ogg", AssetKind::kAudio, std::move(ogg))};
}

}  // namespace

std::vector<fs::path> AtlasSpriteFiles(const SourceFile& atlas) {
  std::vector<fs::path> out;
  auto text = engine::ReadWholeFile(atlas.absolute);
  if (!text) return out;
  // Parsing without exceptions yields a discarded value on bad syntax, which fails the is_object
  // test below. Nothing is reported here, because converting the atlas itself parses the text
  // again and reports the error.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) return out;
  for (const auto& [name, file] : doc["sprites"].items()) {
    // The normal form is needed by ReadContent, which compares these paths with the normalised
    // paths of the scanned files.
    if (file.is_string()) out.push_back((atlas.absolute.parent_path() / file.get<std::string>()).lexically_normal());
  }
  return out;
}

namespace {

// Must list the same endings that Render handles: Render tests for the three JSON forms and treats
// whatever is left as SVG.
bool NeedsRendering(const std::string& rel) {
  return EndsWith(rel, ".atlas.json") || EndsWith(rel, ".tone.json") || EndsWith(rel, ".voice.json") ||
         EndsWith(rel, ".svg");
}

std::vector<ContentAsset> Render(const SourceFile& f, const std::string& text, bool render, LintReport& report) {
  const std::string& rel = f.relative;
  if (EndsWith(rel, ".atlas.json")) return Atlas(f, text, render, report);
  if (EndsWith(rel, ".tone.json")) return Sound(f, text, false, render, report);
  if (EndsWith(rel, ".voice.json")) return Sound(f, text, true, render, report);
  if (!render) {
    std::string error;
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!SvgSize(data, error)) {
      report.Error(f.display, 0, "", error);
      return {};
    }
    return {Make(f, Stem(rel, ".svg") + ".png", AssetKind::kTexture, {})};
  }
  auto image = Picture(f.absolute, f.display, report);
  if (!image) return {};
  return {Make(f, Stem(rel, ".svg") + ".png", AssetKind::kTexture, EncodePng(*image))};
}

// Everything a render reads: where the source sits (it decides names and formats), its bytes,
// and for an atlas each picture's place and bytes.
std::vector<std::string> RenderInputs(const SourceFile& f, const std::string& text) {
  std::vector<std::string> inputs = {f.bundle, f.relative, text};
  if (EndsWith(f.relative, ".atlas.json")) {
    for (const auto& picture : AtlasSpriteFiles(f)) {
      // The relative place is part of the key, so pointing a sprite at another file changes the
      // key even if the bytes are equal.
      inputs.push_back(picture.lexically_relative(f.absolute.parent_path()).generic_string());
      // A picture that cannot be read contributes a marker instead, so the key changes once the
      // file appears.
      inputs.push_back(engine::ReadWholeFile(picture).value_or("\x01missing"));
    }
  }
  return inputs;
}

}  // namespace

std::vector<ContentAsset> ConvertFile(const SourceFile& f, LintReport& report, const ConvertOptions& options) {
  auto text = Read(f, report);
  if (!text) return {};
  const std::string& rel = f.relative;
  // This test must precede the ".json" case below, since ".atlas.json", ".tone.json" and
  // ".voice.json" also end in ".json" and would be stored as plain text.
  if (NeedsRendering(rel)) {
    // A lint bypasses the cache in both directions: its assets have no bytes, and storing them
    // would hand empty payloads to a later pack.
    if (!options.render || options.cache == nullptr) return Render(f, *text, options.render, report);
    const std::string key = options.cache->Key(RenderInputs(f, *text));
    if (auto kept = options.cache->Load(key, f.display)) return std::move(*kept);
    auto made = Render(f, *text, true, report);
    // Failures return an empty list and are not stored, so the next run renders again and reports
    // the error again.
    if (!made.empty()) options.cache->Store(key, made);
    return made;
  }
  auto bytes = ToBytes(*text);
  if (EndsWith(rel, ".png")) {
    if (!engine::ReadPngSize(bytes)) {
      report.Error(f.display, 0, "", "not a PNG picture");
      return {};
    }
    return {Make(f, rel, AssetKind::kTexture, std::move(bytes))};
  }
  if (EndsWith(rel, ".ogg") || EndsWith(rel, ".wav")) {
    auto format = engine::DetectAudioFormat(bytes);
    if (format != (EndsWith(rel, ".ogg") ? engine::AudioFormat::kOggVorbis : engine::AudioFormat::kWav)) {
      report.Error(f.display, 0, "", "the clip's contents do not match its extension");
      return {};
    }
    return {Make(f, rel, AssetKind::kAudio, std::move(bytes))};
  }
  if (EndsWith(rel, ".json")) {
    // A file with a syntax error still counts as present, so that it is not also reported as
    // missing by the rows that name it; its error stops the pack.
    auto doc = Json(f, *text, report);
    auto a = Make(f, rel, AssetKind::kText, std::move(bytes));
    a.json = std::move(doc);
    return {std::move(a)};
  }
  if (EndsWith(rel, ".asset")) {
    auto doc = Json(f, *text, report);
    // Unlike a .json file, a stored object cannot be kept when its syntax is wrong, because its
    // payload is encoded from the parsed fields.
    if (!doc) return {};
    if (!doc->is_object()) {
      report.Error(f.display, 0, "", "a stored object holds its fields as one JSON object");
      return {};
    }
    // The object is encoded under its file name without folder or extension, so "Data/Door.asset"
    // is named "Door".
    auto a = Make(f, rel, AssetKind::kObject,
                  engine::StoredObject::Encode(fs::path(rel).stem().string(), *doc));
    // Moved only now, as Encode above still reads the document.
    a.json = std::move(doc);
    return {std::move(a)};
  }
  return {Make(f, rel, EndsWith(rel, ".txt") ? AssetKind::kText : AssetKind::kBinary, std::move(bytes))};
}

}  // namespace pack
