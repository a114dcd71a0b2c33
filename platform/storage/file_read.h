#pragma once
// A file read on a worker thread (see platform/app/start_work.h). The owner polls done() once a frame (a
// step-wise task waits with Until); the worker only fills the result and never touches game state.

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class FileRead {
 public:
  explicit FileRead(std::filesystem::path path);
  FileRead(const FileRead&) = delete;
  FileRead& operator=(const FileRead&) = delete;
  ~FileRead();  // waits for the worker

  [[nodiscard]] bool done() const { return done_.load(std::memory_order_acquire); }
  // The bytes once done; none when the file could not be read.
  [[nodiscard]] const std::optional<std::string>& bytes() const { return bytes_; }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> bytes_;
  std::atomic<bool> done_{false};
  std::future<void> worker_;  // waits in its destructor
};

}  // namespace engine
