/*
 * Answers a request with the stored identifier, or creates and stores one when the file is missing
 * or its content is malformed. A file that exists but cannot be read gives an error instead of a
 * new identifier. Each outcome goes to the callback through the dispatcher, and an empty
 * identifier marks failure.
 */
#include "platform/services/advertising_id.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/app/dispatcher.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace engine {
namespace {

std::filesystem::path IdFile() { return Folders::persistentData() / "advertising_id"; }

// A version-4 UUID in its usual text form.
std::string NewId() {
  std::random_device device;
  std::array<unsigned char, 16> b{};
  for (auto& x : b) x = static_cast<unsigned char>(device() & 0xFFU);
  // The high four bits become the version, 4, so 0xAB turns into 0x4B. The next line sets the top
  // two bits to binary 10, the variant, so 0xFF turns into 0xBF.
  b[6] = static_cast<unsigned char>((b[6] & 0x0FU) | 0x40U);
  b[8] = static_cast<unsigned char>((b[8] & 0x3FU) | 0x80U);
  std::string out;
  char hex[3];
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Dashes before these bytes land at text positions 8, 13, 18 and 23, where LooksLikeId expects
    // them.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    std::snprintf(hex, sizeof hex, "%02x", b[i]);
    out += hex;
  }
  return out;
}

// Accepts only lowercase hex, as NewId writes it; a trailing newline makes 37 characters and
// fails. The version and variant digits are not checked.
bool LooksLikeId(const std::string& s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = s[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

void AdvertisingId::Request(Callback done) {
  std::string id;
  std::string error;
  const StoredFile stored = ReadStoredFile(IdFile());
  if (stored.status == StoredFile::Status::kRead && LooksLikeId(stored.bytes)) {
    id = stored.bytes;
  } else if (stored.status == StoredFile::Status::kUnreadable) {
    // Kept for a later run that can read it: a new id now would part the device from its history.
    error = "cannot read the advertising identifier in " + IdFile().string() + ": " + stored.error;
  } else {
    if (stored.status != StoredFile::Status::kMissing) SetAsideDamaged(IdFile());
    id = NewId();
    if (WriteFileAtomically(IdFile(), id)) {
      std::error_code ec;
      std::filesystem::permissions(IdFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::replace, ec);
    } else {
      // An identifier that was not saved would differ at the next request, so none is given out.
      id.clear();
      error = "cannot keep the advertising identifier in " + IdFile().string();
    }
  }
  Dispatcher::Post([done = std::move(done), id, error] {
    if (done) done(id, !id.empty(), error);
  });
}

bool AdvertisingId::Reset() {
  std::error_code ec;
  std::filesystem::remove(IdFile(), ec);
  // Removing a file that does not exist sets no error, so resetting twice still returns true.
  return !ec;
}

}  // namespace engine
