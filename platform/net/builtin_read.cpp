/*
 * Reads one built-in file, either from the local folder or by an HTTP request. The constructor
 * picks the route and starts it; callers then poll done() before taking bytes() or error(). A set
 * file_ means the local route, otherwise the answers come from fetch_.
 */
#include "platform/net/builtin_read.h"

#include "platform/net/http_client.h"
#include "platform/storage/folders.h"
#include "platform/storage/resources.h"

namespace engine {

struct BuiltinRead::Fetch {
  bool done = false;
  std::optional<std::string> bytes;
  std::string error;
};

BuiltinRead::BuiltinRead(const std::string& path) : address_(BuiltinFiles::Address(path)) {
  fetch_ = std::make_shared<Fetch>();
  // A refused path finishes at once with an error, before a file read or request starts.
  if (!IsSafeRelativePath(path)) {
    fetch_->done = true;
    fetch_->error = "\"" + path + "\" is not a built-in file";
    return;
  }
  if (!BuiltinFiles::Fetched()) {
    file_ = std::make_unique<FileRead>(Folders::builtinFiles() / path);
    return;
  }
  HttpRequest request;
  request.url = address_;
  // The built-in host sends each file at once or not at all; a slow line gets its time.
  request.timeout_seconds = 600;
  // The callback holds its own share of the state, so it never writes through the reader itself.
  fetchId_ = HttpClient::Shared().Send(std::move(request), [state = fetch_](HttpResponse answer) {
    state->done = true;
    if (!answer.transport_ok) {
      state->error = answer.error.empty() ? "no answer" : answer.error;
    } else if (answer.status != 200) {
      state->error = "HTTP " + std::to_string(answer.status);
    } else {
      state->bytes = std::move(answer.body);
    }
  });
}

BuiltinRead::~BuiltinRead() {
  // An id of 0 means no request was sent.
  if (fetchId_ != 0 && !fetch_->done) HttpClient::Shared().Cancel(fetchId_);
}

bool BuiltinRead::done() const { return file_ ? file_->done() : fetch_->done; }

const std::optional<std::string>& BuiltinRead::bytes() const {
  static const std::optional<std::string> kNone;
  if (!done()) return kNone;
  return file_ ? file_->bytes() : fetch_->bytes;
}

std::string BuiltinRead::error() const {
  // Empty while the fetch is still running, so check done() first.
  if (!file_) return fetch_->error;
  return file_->done() && !file_->bytes() ? "cannot read " + file_->path().string() : std::string();
}

}  // namespace engine
