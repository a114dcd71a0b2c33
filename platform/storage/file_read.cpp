/*
 * Reads one whole file on a worker that the constructor starts.
 */
#include "platform/storage/file_read.h"

#include "platform/app/start_work.h"
#include "platform/storage/atomic_file.h"

namespace engine {

FileRead::FileRead(std::filesystem::path path) : path_(std::move(path)) {
  worker_ = StartWork([this] {
    bytes_ = ReadWholeFile(path_);
    // Pairs with the acquire in done(): whoever sees true also sees bytes_ complete.
    done_.store(true, std::memory_order_release);
  });
}

FileRead::~FileRead() = default;

}  // namespace engine
