// The browser's fetch (Emscripten's fetch API): answers arrive on the main thread between frames
// and are posted to the dispatcher like the desktop's, so callers see no difference. The browser
// itself follows redirects, checks certificates and takes compressed answers.

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

#include "platform/app/dispatcher.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"

namespace engine {

// The body and the header pointers given to the fetch point into this object, so its strings must
// stay unchanged once those pointers are taken.
struct HttpClient::Transfer {
  std::uint64_t id = 0;
  HttpRequest request;
  Completion done;
  std::string body;                  // what is sent
  std::vector<std::string> headers;  // name, value, …
  std::vector<const char*> header_pointers;
  emscripten_fetch_t* fetch = nullptr;
  std::uintptr_t key = 0;
};

// Requests in `running` are still waiting for their answer. The callbacks are plain functions with
// no client of their own, so the number in userData leads through Keys() to the owner and the
// request id.
struct HttpClient::Backend {
  std::map<std::uint64_t, std::unique_ptr<Transfer>> running;

  // A fetch names its request by a number of its own, never by a pointer: a cancelled one may
  // still call back, and then finds nothing.
  struct Key {
    HttpClient* owner;
    std::uint64_t id;
  };
  static std::map<std::uintptr_t, Key>& Keys() {
    static std::map<std::uintptr_t, Key> keys;
    return keys;
  }

  static void Finished(emscripten_fetch_t* fetch, bool answered);
  static void OnSuccess(emscripten_fetch_t* fetch) { Finished(fetch, true); }
  static void OnError(emscripten_fetch_t* fetch) { Finished(fetch, false); }
  static void OnProgress(emscripten_fetch_t* fetch);
};

namespace {

// The headers come as one block of text, one per line. The buffer has a spare byte for the closing
// zero, which the resize then cuts off. A last line without a newline is still read, and when a
// name repeats the last value wins.
std::map<std::string, std::string> ParseHeaders(emscripten_fetch_t* fetch) {
  std::map<std::string, std::string> out;
  const std::size_t size = emscripten_fetch_get_response_headers_length(fetch);
  std::string text(size + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  text.resize(size);
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    const auto first = value.find_first_not_of(" \t");
    const auto last = value.find_last_not_of(" \t\r\n");
    out[name] = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  }
  return out;
}

}  // namespace

void HttpClient::Backend::Finished(emscripten_fetch_t* fetch, bool answered) {
  // Taking the key out, not just looking it up, means a second callback for the same fetch finds
  // nothing and cannot run the completion again.
  const auto key = Keys().extract(reinterpret_cast<std::uintptr_t>(fetch->userData));
  if (key.empty()) {
    emscripten_fetch_close(fetch);
    return;
  }
  HttpClient& owner = *key.mapped().owner;
  auto node = owner.backend_->running.extract(key.mapped().id);
  if (node.empty()) {
    emscripten_fetch_close(fetch);
    return;
  }
  HttpResponse response;
  // An HTTP answer of any status is an answer; status 0 is no answer at all.
  response.transport_ok = answered || fetch->status != 0;
  // A 404, for example, comes in through OnError with `answered` false, but its status is not 0,
  // so the caller gets its status, headers and body.
  if (response.transport_ok) {
    response.status = fetch->status;
    response.headers = ParseHeaders(fetch);
    // Copied, because the data belongs to the fetch and goes away when it is closed below.
    response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  } else {
    response.error =
        fetch->statusText[0] != '\0' ? fetch->statusText : "the request did not reach the server";
  }
  emscripten_fetch_close(fetch);
  --owner.in_flight_;
  Dispatcher::Post([done = std::move(node.mapped()->done), response = std::move(response)]() mutable {
    if (done) done(std::move(response));
  });
}

void HttpClient::Backend::OnProgress(emscripten_fetch_t* fetch) {
  const auto key = Keys().find(reinterpret_cast<std::uintptr_t>(fetch->userData));
  if (key == Keys().end()) return;
  Backend& b = *key->second.owner->backend_;
  const auto t = b.running.find(key->second.id);
  if (t == b.running.end() || !t->second->request.on_progress) return;
  // The offset is where the current chunk starts and numBytes is its length: a chunk of 1024 bytes
  // at offset 4096 makes 5120 received.
  const std::uint64_t received = fetch->dataOffset + fetch->numBytes;
  const std::uint64_t total = fetch->totalBytes;
  HttpClient* owner = key->second.owner;
  // The report carries the id and looks the request up again when it runs, as the transfer may be
  // gone by then. One that has finished in the meantime is no longer in `running`, so its waiting
  // report is dropped too.
  const std::uint64_t id = key->second.id;
  // The report is dropped if the request was cancelled before it runs.
  Dispatcher::Post([owner, id, received, total] {
    const auto it = owner->backend_->running.find(id);
    if (it != owner->backend_->running.end() && it->second->request.on_progress)
      it->second->request.on_progress(received, total);
  });
}

HttpClient::HttpClient() : backend_(std::make_unique<Backend>()) {}

// Each key is erased before its fetch is closed, so a callback raised by the close finds no entry
// and does not reach into the client being destroyed.
HttpClient::~HttpClient() {
  for (auto& [id, t] : backend_->running) {
    Backend::Keys().erase(t->key);
    if (t->fetch != nullptr) emscripten_fetch_close(t->fetch);
  }
}

std::uint64_t HttpClient::Send(HttpRequest request, Completion done) {
  auto t = std::make_unique<Transfer>();
  t->id = next_id_++;
  t->request = std::move(request);
  t->done = std::move(done);
  const HttpRequest& r = t->request;
  for (const auto& [name, value] : r.headers) {
    t->headers.push_back(name);
    t->headers.push_back(value);
  }
  if (r.method == "POST") {
    if (!r.form.empty()) {
      t->body = EncodeForm(r.form);
      t->headers.emplace_back("Content-Type");
      t->headers.emplace_back("application/x-www-form-urlencoded");
    } else {
      t->body = r.body;
    }
  }
  // Pointers are taken only after the last header was added, since a growing vector would move the
  // strings. The null marks the end of the name and value pairs.
  for (const auto& h : t->headers) t->header_pointers.push_back(h.c_str());
  t->header_pointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  // requestMethod is a fixed array, so a longer method is cut to leave room for the closing zero.
  const std::string method = r.method.substr(0, sizeof attr.requestMethod - 1);
  std::copy(method.begin(), method.end(), attr.requestMethod);
  attr.requestMethod[method.size()] = '\0';
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // A negative timeout becomes 0 before the conversion to unsigned; 30 seconds become 30000.
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(r.timeout_seconds, 0.0) * 1000);
  attr.requestHeaders = t->header_pointers.data();
  if (r.method == "POST") {
    attr.requestData = t->body.data();
    attr.requestDataSize = t->body.size();
  }
  attr.onsuccess = Backend::OnSuccess;
  attr.onerror = Backend::OnError;
  attr.onprogress = Backend::OnProgress;
  // Shared by all clients, as Keys() is, so two clients cannot hand out the same key. Starting at
  // 1 keeps userData from being null.
  static std::uintptr_t next_key = 1;
  const std::uintptr_t key = next_key++;
  attr.userData = reinterpret_cast<void*>(key);  // NOLINT(performance-no-int-to-ptr): a number, see Keys
  const auto id = t->id;
  Backend::Keys()[key] = {this, id};
  t->key = key;
  // Copied because the transfer is handed to the map next and may be freed by a callback while
  // emscripten_fetch is still running. The key and the map entry must both be in place before that
  // call, or an immediate failure would find no request to answer.
  const std::string url = t->request.url;
  backend_->running[id] = std::move(t);
  ++in_flight_;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  // A fetch that failed at once has already answered.
  if (auto it = backend_->running.find(id); it != backend_->running.end()) it->second->fetch = fetch;
  return id;
}

// The key goes before the close, so an error callback raised by the close finds nothing to
// complete. An id that is unknown or already answered is ignored.
void HttpClient::Cancel(std::uint64_t id) {
  auto it = backend_->running.find(id);
  if (it == backend_->running.end()) return;
  // Closing aborts the transfer; its completion never runs.
  Backend::Keys().erase(it->second->key);
  if (it->second->fetch != nullptr) emscripten_fetch_close(it->second->fetch);
  backend_->running.erase(it);
  --in_flight_;
}

}  // namespace engine
