/*
 * Stores pictures as pairs of files and hands them back decoded. RecordPath turns an address into
 * a path and the other calls start from it, so an address it refuses is neither read nor written.
 * Read checks the pair step by step, and the first check that fails supplies the logged reason.
 */
#include "client/settings/notice_cache.h"

#include <system_error>

#include "platform/json/fill.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace Fablemint {
namespace {

std::filesystem::path ImageFile(const std::filesystem::path& record) {
  return record.parent_path() / (record.filename().string() + std::string(NoticeCache::kIMAGE_SUFFIX));
}

void Remove(const std::filesystem::path& record) {
  // The error codes are ignored, so a file that is already gone does not stop the other removal.
  std::error_code ec;
  std::filesystem::remove(record, ec);
  std::filesystem::remove(ImageFile(record), ec);
}

}  // namespace

std::optional<std::filesystem::path> NoticeCache::RecordPath(std::string_view imagePath) {
  std::string_view name = imagePath;
  // The cut at ".png" comes first and also drops what follows it: "a/SPRING.png?v=2" becomes
  // "a/SPRING", then "SPRING".
  if (const auto png = name.rfind(".png"); png != std::string_view::npos) name = name.substr(0, png);
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  for (const char c : name) {
    if (c == '\\' || c == '\0' || c == ':' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  return engine::Folders::persistentData() / std::string(name);
}

// Looks only for the record file, so Read can still return none after this says true.
bool NoticeCache::Has(std::string_view imagePath) {
  const auto record = RecordPath(imagePath);
  std::error_code ec;
  return record && std::filesystem::is_regular_file(*record, ec);
}

std::shared_ptr<engine::Image> NoticeCache::Read(std::string_view imagePath) {
  const auto record = RecordPath(imagePath);
  if (!record) return nullptr;
  const auto text = engine::ReadWholeFile(*record);
  if (!text) return nullptr;
  NoticeFileData data;
  // With false as the last argument, bad JSON gives a discarded value instead of an exception.
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  std::string why;
  std::shared_ptr<engine::Image> image;
  if (json.is_discarded() || !engine::json::Fill(data, json)) {
    why = "its record does not read";
  } else if (data.IMAGE_PATH != ImageFile(*record).string()) {
    why = "its record names another file";
  } else if (const auto bytes = engine::ReadWholeFile(data.IMAGE_PATH); !bytes) {
    why = "its picture is missing";
  } else {
    image = engine::Image::Decode(bytes->data(), bytes->size(), why);
    if (image && (image->width() != data.WIDTH || image->height() != data.HEIGHT)) {
      why = "its picture is not the recorded size";
      image.reset();
    }
  }
  if (image == nullptr) {
    engine::LogWarning("notice cache: {} is dropped: {}", record->filename().string(), why);
    Remove(*record);
  }
  return image;
}

bool NoticeCache::Write(std::string_view imagePath, const engine::Image& image) {
  const auto record = RecordPath(imagePath);
  if (!record) {
    engine::LogWarning("notice cache: the picture address gives no file name; not cached");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(record->parent_path(), ec);
  const auto file = ImageFile(*record);
  // Written under a temporary name and then renamed, so a failed save leaves no half-written
  // picture under the real name.
  auto temp = file;
  temp += ".part";
  std::string error;
  if (!image.SavePng(temp, error)) {
    engine::LogWarning("notice cache: cannot write {}: {}", file.string(), error);
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    engine::LogWarning("notice cache: cannot write {}: {}", file.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  const NoticeFileData data{image.width(), image.height(), file.string()};
  if (!engine::WriteFileAtomically(*record, engine::json::ToJson(data).dump())) {
    engine::LogWarning("notice cache: cannot write {}", record->string());
    return false;
  }
  return true;
}

}  // namespace Fablemint
