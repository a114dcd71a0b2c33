/*
 * Runs HTTP transfers on one worker thread that drives a libcurl multi handle. Send and Cancel
 * only queue work under the mutex and wake the worker; its loop takes the queues, starts or drops
 * transfers, lets curl move bytes and finishes those curl reports as done. The easy handles and
 * the running map belong to the worker until the destructor has joined it, so they need no lock.
 * Results go back through the dispatcher, and a flag shared with the posted callbacks tells them
 * whether they may still run.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <thread>

#include "platform/app/dispatcher.h"
#include "platform/log/log.h"

namespace engine {

// Curl keeps raw pointers to this object, its response, its error buffer and its form body, so it
// must stay at one address until the easy handle is cleaned up. Passing the owning unique_ptr
// along does not move it.
struct HttpClient::Transfer {
  std::uint64_t id = 0;
  HttpRequest request;
  Completion done;
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  std::string form_body;
  HttpResponse response;
  char error[CURL_ERROR_SIZE] = {};
  // Cleared when the request is cancelled, so a completion or progress already posted is dropped.
  std::shared_ptr<std::atomic<bool>> live = std::make_shared<std::atomic<bool>>(true);
  // The latest figures, read by the report when it runs on the main thread.
  struct Progress {
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> posted{false};
  };
  std::shared_ptr<Progress> progress = std::make_shared<Progress>();
  // All ones, so that even a first report of 0 bytes out of 0 counts as a change and is posted.
  std::uint64_t last_received = ~0ULL;
  std::uint64_t last_total = ~0ULL;
};

// The mutex guards only pending_ and cancelled_, the two lists that callers and the worker share.
struct HttpClient::Backend {
  explicit Backend(std::atomic<std::size_t>& in_flight) : in_flight_(in_flight) {}
  void Run();
  void StartPending();
  void Finish(Transfer* t, int curl_code);

  std::atomic<std::size_t>& in_flight_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> pending_;
  std::vector<std::uint64_t> cancelled_;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> running_;
  std::atomic<bool> stop_{false};
  void* multi_ = nullptr;
  std::thread worker_;
};

namespace {

std::once_flag g_curl_init;

// Returning anything but the full byte count would make curl fail the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* response = static_cast<HttpResponse*>(user);
  response->body.append(data, size * count);
  return size * count;
}

// Curl calls this once for each header line. "Content-Type: text/html\r\n" is stored as
// "content-type" with "text/html"; when a name repeats, the last value wins.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* response = static_cast<HttpResponse*>(user);
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    response->headers.clear();  // a new answer after a redirect or a 100 Continue
    return size * count;
  }
  // The blank line that ends the headers has no colon. It still reports its full length, since a
  // short count would fail the transfer.
  const auto colon = line.find(':');
  if (colon == std::string::npos) return size * count;
  std::string name = line.substr(0, colon);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string value = line.substr(colon + 1);
  const auto first = value.find_first_not_of(" \t");
  const auto last = value.find_last_not_of(" \t\r\n");
  value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  response->headers[name] = value;
  return size * count;
}

// Runs on the worker, inside curl_multi_perform. Curl calls it often with the same figures, which
// are filtered out here; a result other than 0 would abort the transfer.
int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  const auto r = static_cast<std::uint64_t>(std::max<curl_off_t>(received, 0));
  const auto n = static_cast<std::uint64_t>(std::max<curl_off_t>(total, 0));
  if (!t->request.on_progress || (r == t->last_received && n == t->last_total)) return 0;
  t->last_received = r;
  t->last_total = n;
  auto progress = t->progress;
  progress->received = r;
  progress->total = n;
  // One report waits on the main thread at a time and shows the figures of when it runs, so the
  // last ones are never dropped for an earlier report still waiting.
  if (progress->posted.exchange(true)) return 0;
  // The report gets its own copies and shared pointers, because the transfer may be freed before
  // the main thread gets to it.
  auto live = t->live;
  auto report = t->request.on_progress;
  Dispatcher::Post([live, progress, report] {
    // Lowered before the figures are read: an update that arrives after the read then finds the
    // flag down and posts a report of its own.
    progress->posted = false;
    if (live->load()) report(progress->received.load(), progress->total.load());
  });
  return 0;
}

}  // namespace

HttpClient::HttpClient() : backend_(std::make_unique<Backend>(in_flight_)) {
  std::call_once(g_curl_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // The multi handle must exist before the thread starts, since Run reads it at once.
  Backend& b = *backend_;
  b.multi_ = curl_multi_init();
  b.worker_ = std::thread([&b] { b.Run(); });
}

// The order matters: set the flag, wake the worker from its poll, join it, and only then touch the
// running transfers from this thread. Transfers still pending have no curl handle yet and are
// simply freed with the backend.
HttpClient::~HttpClient() {
  Backend& b = *backend_;
  b.stop_ = true;
  curl_multi_wakeup(static_cast<CURLM*>(b.multi_));
  if (b.worker_.joinable()) b.worker_.join();
  for (auto& [id, t] : b.running_) {
    t->live->store(false);
    curl_multi_remove_handle(static_cast<CURLM*>(b.multi_), t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->header_list);
  }
  curl_multi_cleanup(static_cast<CURLM*>(b.multi_));
}

std::uint64_t HttpClient::Send(HttpRequest request, Completion done) {
  auto t = std::make_unique<Transfer>();
  t->id = next_id_++;
  t->request = std::move(request);
  t->done = std::move(done);
  // Taken before the transfer is queued: from then on the worker may finish and free it at any
  // moment.
  const auto id = t->id;
  {
    std::lock_guard lock(backend_->mutex_);
    backend_->pending_.push_back(std::move(t));
  }
  ++in_flight_;
  curl_multi_wakeup(static_cast<CURLM*>(backend_->multi_));
  return id;
}

// Only notes the id, because the curl handles belong to the worker. An id that is unknown or
// already finished is ignored when StartPending looks it up.
void HttpClient::Cancel(std::uint64_t id) {
  {
    std::lock_guard lock(backend_->mutex_);
    backend_->cancelled_.push_back(id);
  }
  curl_multi_wakeup(static_cast<CURLM*>(backend_->multi_));
}

void HttpClient::Backend::StartPending() {
  std::vector<std::unique_ptr<Transfer>> starting;
  std::vector<std::uint64_t> cancelled;
  {
    // Both lists are taken under one lock, so a cancelled id belongs either to this batch or to a
    // transfer that was started earlier. The curl work then runs without holding up Send or
    // Cancel.
    std::lock_guard lock(mutex_);
    starting.swap(pending_);
    cancelled.swap(cancelled_);
  }
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto& t : starting) {
    if (std::find(cancelled.begin(), cancelled.end(), t->id) != cancelled.end()) {
      --in_flight_;
      continue;
    }
    CURL* easy = curl_easy_init();
    t->easy = easy;
    const auto& r = t->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Lets Run find the transfer again from the easy handle in curl's message.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t->response);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t->response);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    // Keeps curl from using signals for its timeouts, which would not suit a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Seconds become whole milliseconds: 30 gives 30000. A value below one millisecond is cut to
    // 0, which curl takes as no limit for the whole transfer.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout_seconds * 1000));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connect_timeout_seconds * 1000));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, r.verify_certificates ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, r.verify_certificates ? 2L : 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    for (const auto& [name, value] : r.headers) {
      t->header_list = curl_slist_append(t->header_list, (name + ": " + value).c_str());
    }
    if (r.method == "POST") {
      // When both are set, the form wins and the body is ignored.
      if (!r.form.empty()) {
        t->form_body = EncodeForm(r.form);
        t->header_list = curl_slist_append(t->header_list, "Content-Type: application/x-www-form-urlencoded");
      } else {
        t->form_body = r.body;
      }
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // Curl does not copy these bytes, which is why they live in the transfer. The explicit size
      // lets a body contain zero bytes.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->form_body.c_str());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->form_body.size()));
    } else if (r.method != "GET") {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    // Expect: 100-continue only adds a round trip for the small bodies we send.
    t->header_list = curl_slist_append(t->header_list, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->header_list);
    curl_multi_add_handle(multi, easy);
    running_[t->id] = std::move(t);
  }
  // Cancelled ids from this batch were skipped above and are not found here. A handle leaves the
  // multi handle before it is cleaned up, and its header list is freed last because the handle
  // refers to it.
  for (const auto id : cancelled) {
    auto it = running_.find(id);
    if (it == running_.end()) continue;
    it->second->live->store(false);
    curl_multi_remove_handle(multi, it->second->easy);
    curl_easy_cleanup(it->second->easy);
    curl_slist_free_all(it->second->header_list);
    running_.erase(it);
    --in_flight_;
  }
}

// Any status the server sends, a 404 included, arrives as CURLE_OK and counts as an answer. Other
// codes, such as a timeout, leave transport_ok false and discard the part of the body that had
// arrived.
void HttpClient::Backend::Finish(Transfer* t, int curl_code) {
  auto* multi = static_cast<CURLM*>(multi_);
  HttpResponse response = std::move(t->response);
  if (curl_code == CURLE_OK) {
    response.transport_ok = true;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.status);
  } else {
    response.transport_ok = false;
    response.error = t->error[0] != '\0' ? t->error : curl_easy_strerror(static_cast<CURLcode>(curl_code));
    response.body.clear();
  }
  curl_multi_remove_handle(multi, t->easy);
  curl_easy_cleanup(t->easy);
  curl_slist_free_all(t->header_list);
  // The node keeps the transfer alive until this function returns; the flag and the completion are
  // taken out because the posted callback outlives it.
  auto node = running_.extract(t->id);
  auto live = node.mapped()->live;
  auto done = std::move(node.mapped()->done);
  --in_flight_;
  Dispatcher::Post([live, done = std::move(done), response = std::move(response)]() mutable {
    if (live->load() && done) done(std::move(response));
  });
}

void HttpClient::Backend::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  while (!stop_) {
    StartPending();
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // The result is passed by value, since the message is no longer valid once Finish removes
      // the handle.
      if (t != nullptr) Finish(t, msg->data.result);
    }
    // Sleeps until a socket is ready, a wakeup comes from Send, Cancel or the destructor, or 100
    // ms pass, so the loop does not spin.
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
}

}  // namespace engine
