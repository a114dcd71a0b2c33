#pragma once
// One file of the built-in files, read off the main thread: from the built-in file folder on a
// worker (the desktop), or fetched from the built-in host (the browser, whose built-in files are
// the content host's copy of their version). The owner polls done() once a frame; an owner that
// goes first drops the answer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/file_read.h"

namespace engine {

class BuiltinRead {
 public:
  // `path` is relative to the built-in files ("BundleData.json"); an unsafe one is refused.
  explicit BuiltinRead(const std::string& path);
  BuiltinRead(const BuiltinRead&) = delete;
  BuiltinRead& operator=(const BuiltinRead&) = delete;
  ~BuiltinRead();

  [[nodiscard]] bool done() const;
  // The bytes once done; none when the file could not be read or fetched (see error()).
  [[nodiscard]] const std::optional<std::string>& bytes() const;
  // Why there are no bytes; empty while running or after a success.
  [[nodiscard]] std::string error() const;
  // Where it is read from (BuiltinFiles::Address).
  [[nodiscard]] const std::string& address() const { return address_; }

 private:
  struct Fetch;
  std::string address_;
  std::unique_ptr<FileRead> file_;
  std::shared_ptr<Fetch> fetch_;
  std::uint64_t fetchId_ = 0;
};

}  // namespace engine
