/*
 * Serves HTTP over TCP with a few io threads for the sockets and a worker pool for the requests. A
 * connection reads a header, asks the admit callback, reads the body, runs the handle callback on
 * a worker and writes the answer from its own strand, then waits for the next request or closes.
 * Pending operations hold the shared pointer that keeps a connection alive, and its destructor
 * takes it off the registry that enforces the limits and that shutdown waits on. Bind has to
 * succeed before Start, and Stop ends accepting first, then the connections, then the threads.
 */
#include "server/front_door.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
// Asio's scheduler trips GCC's null-dereference analysis once inlined at -O2; the warning is
// about its code, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#pragma GCC diagnostic pop
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/providers.h"
#include "server/worker_pool.h"

namespace backend {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Ms = std::chrono::milliseconds;

namespace {

// What a refused request still sends is read and dropped, up to this much for this long.
constexpr std::size_t kDrainBytes = 1024 * 1024;
constexpr int kDrainMs = 2'000;
// How long Stop still waits once it has closed the remaining connections by force; one whose
// request is still with a worker stays owned by that job.
constexpr int kForceCloseWaitMs = 1'000;

// An open file, closed with its last owner.
class FileHandle {
 public:
  // Takes ownership of the descriptor. Copying is deleted because two copies would close the same
  // number twice.
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  [[nodiscard]] int fd() const { return fd_; }

 private:
  int fd_;
};

// Bytes of a file read as they are sent, so a download holds one buffer, not the file.
struct FileSpanBody {
  struct value_type {
    std::shared_ptr<FileHandle> file;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };
  // Beast takes the Content-Length from this, so `length` must be the exact number of bytes to
  // send.
  static std::uint64_t size(const value_type& v) { return v.length; }

  class writer {
   public:
    using const_buffers_type = net::const_buffer;
    template <bool isRequest, class Fields>
    writer(const http::header<isRequest, Fields>&, const value_type& v) : v_(v) {}
    void init(beast::error_code& ec) { ec = {}; }
    // Hands out one buffer per call, with a flag telling whether more follows. A span of 150,000
    // bytes, if the reads come back full, goes as 65,536, 65,536 and 18,928, the last with false.
    // The buffer is reused, so the bytes hold only until the next call.
    boost::optional<std::pair<const_buffers_type, bool>> get(beast::error_code& ec) {
      ec = {};
      if (sent_ >= v_.length) return boost::none;
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer_, v_.length - sent_));
      // The offset is given explicitly, so a short read needs no special care: the next call goes
      // on from `sent_`.
      const auto n = ::pread(v_.file->fd(), buffer_, want, static_cast<off_t>(v_.offset + sent_));
      if (n <= 0) {
        // The file shrank under us: the answer cannot be completed.
        ec = beast::errc::make_error_code(beast::errc::io_error);
        return boost::none;
      }
      sent_ += static_cast<std::uint64_t>(n);
      return {{net::const_buffer(buffer_, static_cast<std::size_t>(n)), sent_ < v_.length}};
    }

   private:
    // Refers to the body inside the message, so the message must outlive the serializer; WriteSome
    // keeps both in its handler.
    const value_type& v_;
    std::uint64_t sent_ = 0;
    char buffer_[64 * 1024];
  };
};

// The parser's own verdict on the bytes, as against the connection ending or timing out.
bool IsMalformed(const beast::error_code& ec) {
  // Error categories are single objects compared by address, and bad_target merely serves to reach
  // the HTTP one. The two excluded codes belong to it as well, but mean that the peer stopped
  // sending, which is answered by closing instead of a 400.
  return &ec.category() == &http::make_error_code(http::error::bad_target).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 can be.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

HttpResponse Plain(int status, std::string text) {
  HttpResponse r;
  r.status = status;
  r.content_type = "text/plain";
  r.body = std::move(text);
  return r;
}

class Connection;

}  // namespace

struct FrontDoor::Impl {
  Impl(FrontDoorLimits l, Admit a, Handle h, Log g)
      : limits(l), admit(std::move(a)), handle(std::move(h)), log(std::move(g)) {}

  // Tests and raises both counts under one lock, so connections arriving together cannot pass a
  // limit. A true result must be matched by one Unregister, which the Connection destructor makes.
  bool Register(const std::string& address) {
    std::lock_guard lock(mutex);
    auto& mine = per_address[address];
    if (connections >= limits.max_connections || mine >= limits.max_connections_per_address) {
      // The lookup above created an entry with 0 for a new address; without this, refused
      // addresses would pile up in the map.
      if (mine == 0) per_address.erase(address);
      return false;
    }
    ++mine;
    ++connections;
    return true;
  }
  void Unregister(Connection* c, const std::string& address) {
    {
      std::lock_guard lock(mutex);
      live.erase(c);
      if (auto it = per_address.find(address); it != per_address.end() && --it->second == 0)
        per_address.erase(it);
      --connections;
    }
    changed.notify_all();
  }
  // Entries whose connection is already being destroyed fail to lock and are left out. The owners
  // are moved to the caller, so none is released under the mutex, which the Connection destructor
  // also takes.
  std::vector<std::shared_ptr<Connection>> Live() {
    std::lock_guard lock(mutex);
    std::vector<std::shared_ptr<Connection>> out;
    for (auto& [raw, weak] : live) {
      if (auto c = weak.lock()) out.push_back(std::move(c));
    }
    return out;
  }
  // False means that the time ran out with connections still open.
  bool WaitForNoConnections(int ms) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, Ms(ms), [this] { return connections == 0; });
  }
  void Accept();
  void Stop();

  const FrontDoorLimits limits;
  const Admit admit;
  const Handle handle;
  const Log log;
  std::atomic<bool> stopping{false};
  std::unique_ptr<WorkerPool> workers;

  // Guards the registry; connections leave it from their destructors, on any thread.
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t connections = 0;
  std::unordered_map<std::string, std::size_t> per_address;
  std::unordered_map<Connection*, std::weak_ptr<Connection>> live;

  // Guards `started` and `stopped`, apart from the registry's mutex, so Wait can sleep on it while
  // connections come and go.
  std::mutex stop_mutex;
  std::condition_variable stopped_changed;
  bool started = false;
  bool stopped = false;
  int port = 0;

  // Declared last, so it goes first: the connections its handlers still own leave the registry
  // above while it exists.
  net::io_context ioc;
  // Keeps run() from returning on the io threads while no operation is pending; Stop releases it.
  std::optional<net::executor_work_guard<net::io_context::executor_type>> keep_running;
  tcp::acceptor acceptor{ioc};
  net::steady_timer accept_pause{ioc};
  std::vector<std::thread> io_threads;
};

namespace {

// One client connection, handling one request at a time. The state goes from reading through
// working and writing to idle or lingering, and a refusal skips working. Closed is final, and
// handlers check for it because their operation may complete after the close.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(FrontDoor::Impl& door, tcp::socket socket, std::string address)
      : door_(door), stream_(std::move(socket)), buffer_(door.limits.max_header_bytes + 64 * 1024) {
    request_.remote_address = std::move(address);
  }
  // Gives back what Register counted. The address is the key for that, so it must stay unchanged
  // in `request_` from one request to the next.
  ~Connection() { door_.Unregister(this, request_.remote_address); }

  void Start() {
    {
      std::lock_guard lock(door_.mutex);
      // Done here and not in the constructor, because weak_from_this is empty until a shared
      // pointer owns the object.
      door_.live[this] = weak_from_this();
    }
    stream_.socket().set_option(tcp::no_delay(true));
    ReadHeader();
  }

  // Shutting down: an idle connection, or one whose header has not come whole, goes now; one with
  // a request in hand after its answer.
  void OnStop() {
    // The reading state covers header and body alike; only a finished header counts as a request
    // in hand.
    const bool header_pending = state_ == State::kReading && !(parser_ && parser_->is_header_done());
    if (state_ == State::kIdle || header_pending) Close();
  }
  void Close() {
    // May be called repeatedly. Closing the stream cancels the pending operation, whose handler
    // then runs with an error and lets go of its share of the connection.
    if (state_ == State::kClosed) return;
    state_ = State::kClosed;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }
  [[nodiscard]] net::any_io_executor executor() { return stream_.get_executor(); }

 private:
  enum class State { kIdle, kReading, kWorking, kWriting, kLingering, kClosed };
  const FrontDoorLimits& limits() const { return door_.limits; }

  void WaitNext() {
    if (door_.stopping) return Close();
    // The last read may have brought in the start of the next request, or all of it; waiting for
    // more bytes first could then stall until the idle time-out.
    if (buffer_.size() > 0) return ReadHeader();
    state_ = State::kIdle;
    stream_.expires_after(Ms(limits().keep_alive_ms));
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              if (ec || self->state_ == State::kClosed) return self->Close();
                              self->buffer_.commit(n);
                              if (self->door_.stopping) return self->Close();
                              self->ReadHeader();
                            });
  }

  void ReadHeader() {
    state_ = State::kReading;
    // A Beast parser reads a single message, so each request gets a new one. `buffer_` is kept, as
    // it may already hold bytes of this request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits().max_header_bytes));
    // The general limit applies until the admit callback names the one for this request.
    parser_->body_limit(limits().max_body_bytes);
    stream_.expires_after(Ms(limits().header_timeout_ms));
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    if (state_ == State::kClosed) return;
    if (ec == http::error::header_limit) return Refuse(431, "the header is too large\n");
    if (ec == http::error::body_limit) return Refuse(413, "the body is too large\n");
    if (ec && IsMalformed(ec)) return Refuse(400, "malformed request\n");
    if (ec) return Close();  // gone, timed out or reset
    const auto& head = parser_->get();
    // The header limit bounds the bytes; this bounds how many fields they are split into.
    if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) > limits().max_header_fields) {
      return Refuse(431, "too many header fields\n");
    }
    const std::string_view target(head.target().data(), head.target().size());
    if (target.empty() || target.front() != '/') return Refuse(400, "the target must be a path\n");
    const auto question = target.find('?');
    request_.method = std::string(head.method_string());
    // Split at the raw question mark before decoding, so one written as %3F stays part of the
    // path.
    request_.path = PercentDecode(target.substr(0, question), false);
    request_.query = question == std::string_view::npos ? std::map<std::string, std::string>()
                                                        : ParseForm(std::string(target.substr(question + 1)));
    request_.headers.clear();
    for (const auto& field : head) {
      auto& value =
          request_.headers[Lower(std::string_view(field.name_string().data(), field.name_string().size()))];
      // Repeated fields are joined in order: "a: 1" and "A: 2" become "1, 2" under "a".
      if (!value.empty()) value += ", ";
      value += std::string(field.value());
    }
    request_.body.clear();

    Admission admission;
    try {
      // Asked before the body is read, so a refused request does not get its body stored. This
      // runs on an io thread, so a slow callback holds up other connections too.
      admission = door_.admit(request_);
    } catch (const std::exception&) {
      admission.refusal = Plain(500, "internal error\n");
    }
    // Kept open only if no body is to follow; otherwise its unread bytes would be taken for the
    // next request.
    if (admission.refusal) return Respond(std::move(*admission.refusal), parser_->is_done());
    if (const auto length = parser_->content_length(); length && *length > admission.body_limit) {
      return Refuse(413, "the body is too large\n");
    }
    // Catches a chunked body, which declares no length for the test above and is measured as it
    // arrives.
    parser_->body_limit(admission.body_limit);
    if (parser_->is_done()) return Dispatch();
    // Such a client holds its body back until it gets this answer. The handler captures the
    // message to keep it alive while it is written.
    if (beast::iequals(head[http::field::expect], "100-continue")) {
      auto go_on =
          std::make_shared<http::response<http::empty_body>>(http::status::continue_, head.version());
      stream_.expires_after(Ms(limits().write_timeout_ms));
      return http::async_write(stream_, *go_on,
                               [self = shared_from_this(), go_on](beast::error_code e, std::size_t) {
                                 if (e || self->state_ == State::kClosed) return self->Close();
                                 self->ReadBody();
                               });
    }
    ReadBody();
  }

  void ReadBody() {
    // Set once for the whole body, so sending it in small pieces does not win more time.
    stream_.expires_after(Ms(limits().body_timeout_ms));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (self->state_ == State::kClosed) return;
                       if (ec == http::error::body_limit) return self->Refuse(413, "the body is too large\n");
                       if (ec && IsMalformed(ec)) return self->Refuse(400, "malformed body\n");
                       if (ec) return self->Close();
                       self->Dispatch();
                     });
  }

  void Dispatch() {
    request_.body = std::move(parser_->get().body());
    const bool keep_alive = parser_->get().keep_alive() && limits().keep_alive_ms > 0;
    state_ = State::kWorking;
    // No socket operation is pending while the worker runs, and the handler may take longer than
    // any network deadline.
    stream_.expires_never();
    // The job owns the connection, so `request_` outlives the call even if the connection is
    // closed meanwhile.
    door_.workers->Post([self = shared_from_this(), keep_alive] {
      HttpResponse res;
      try {
        res = self->door_.handle(self->request_);
      } catch (const std::exception&) {
        res = Plain(500, "internal error\n");
      }
      // The stream and the state belong to the strand, so the worker passes its answer there
      // instead of writing it itself.
      net::post(self->executor(), [self, keep_alive, res = std::move(res)]() mutable {
        self->Respond(std::move(res), keep_alive);
      });
    });
  }

  // Closes after the answer, since the rest of the request is left unread and the start of a next
  // one could not be found.
  void Refuse(int status, const char* text) { Respond(Plain(status, text), false); }

  void Respond(HttpResponse res, bool keep_alive) {
    // The connection may have been closed by force while the handler ran.
    if (state_ == State::kClosed) return;
    keep_alive = keep_alive && !door_.stopping;
    // Without a complete header the client's version is unknown, and 11, meaning HTTP/1.1, is
    // used.
    const unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
    if (res.file && !res.head_only) {
      // Opened before the header is composed, so a missing file can still become a 404, which then
      // goes out as plain text at the end of this method.
      const int fd = ::open(res.file->file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        res = Plain(404, "not found\n");
      } else {
        auto msg =
            std::make_shared<http::response<FileSpanBody>>(static_cast<http::status>(res.status), version);
        Fill(*msg, res, keep_alive);
        msg->body() = {std::make_shared<FileHandle>(fd), res.file->offset, res.file->length};
        msg->prepare_payload();
        return Write(msg, keep_alive, res.status, res.file->length);
      }
    }
    if (res.head_only) {
      auto msg =
          std::make_shared<http::response<http::empty_body>>(static_cast<http::status>(res.status), version);
      Fill(*msg, res, keep_alive);
      // States the length that the full answer would have, though no body is sent.
      msg->content_length(res.file ? res.file->length : res.body.size());
      return Write(msg, keep_alive, res.status, 0);
    }
    auto msg =
        std::make_shared<http::response<http::string_body>>(static_cast<http::status>(res.status), version);
    Fill(*msg, res, keep_alive);
    // Taken before the move empties the body; the log reports it.
    const auto bytes = res.body.size();
    msg->body() = std::move(res.body);
    msg->prepare_payload();
    Write(msg, keep_alive, res.status, bytes);
  }

  template <class Message>
  static void Fill(Message& msg, const HttpResponse& res, bool keep_alive) {
    // A field in `res.headers` replaces an earlier one of the same name, this one included. The
    // keep-alive choice comes last, so the Connection field agrees with what happens after the
    // write.
    if (!res.content_type.empty()) msg.set(http::field::content_type, res.content_type);
    for (const auto& [name, value] : res.headers) msg.set(name, value);
    msg.keep_alive(keep_alive);
  }

  template <class Body>
  void Write(const std::shared_ptr<http::response<Body>>& msg, bool keep_alive, int status,
             std::uint64_t bytes) {
    state_ = State::kWriting;
    auto serializer = std::make_shared<http::response_serializer<Body>>(*msg);
    WriteSome(msg, serializer, keep_alive, status, bytes);
  }

  // One step at a time, each with its own deadline: a slow reader is fine, a stalled one is not.
  template <class Body>
  void WriteSome(std::shared_ptr<http::response<Body>> msg,
                 std::shared_ptr<http::response_serializer<Body>> sr, bool keep_alive, int status,
                 std::uint64_t bytes) {
    stream_.expires_after(Ms(limits().write_timeout_ms));
    http::async_write_some(
        stream_, *sr,
        [self = shared_from_this(), msg, sr, keep_alive, status, bytes](beast::error_code ec, std::size_t) {
          if (ec || self->state_ == State::kClosed) return self->Close();
          // Each step hands on the same message and serializer. The log is reached only after the
          // last byte is written, so an answer cut short is not logged.
          if (!sr->is_done()) return self->WriteSome(msg, sr, keep_alive, status, bytes);
          if (self->door_.log) self->door_.log(self->request_, status, bytes);
          if (keep_alive) return self->WaitNext();
          self->Linger();
        });
  }

  // Our side is done; what the client still sends is read and dropped for a moment, so closing
  // with unread bytes does not reset the connection before it has read the answer.
  void Linger() {
    // The request was read to its end, so there is nothing to drain.
    if (parser_ && parser_->is_done()) return Close();
    state_ = State::kLingering;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    drain_deadline_ = std::chrono::steady_clock::now() + Ms(kDrainMs);
    drained_ = 0;
    Drain();
  }
  void Drain() {
    buffer_.consume(buffer_.size());
    // The deadline is the fixed one from Linger, so a client that trickles bytes cannot put off
    // the close.
    stream_.expires_at(drain_deadline_);
    stream_.async_read_some(buffer_.prepare(8192),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->drained_ += n;
                              if (ec || self->state_ == State::kClosed || self->drained_ > kDrainBytes)
                                return self->Close();
                              self->Drain();
                            });
  }

  FrontDoor::Impl& door_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  HttpRequest request_;
  State state_ = State::kReading;
  std::chrono::steady_clock::time_point drain_deadline_;
  std::size_t drained_ = 0;
};

}  // namespace

void FrontDoor::Impl::Accept() {
  // Each socket gets a strand of its own, so its handlers do not overlap although several threads
  // run the context.
  acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (stopping || ec == net::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors, most likely: wait for some to be freed rather than spin.
      accept_pause.expires_after(Ms(100));
      accept_pause.async_wait([this](beast::error_code e) {
        if (!e && !stopping) Accept();
      });
      return;
    }
    beast::error_code addr_ec;
    const auto remote = socket.remote_endpoint(addr_ec);
    const auto address = addr_ec ? std::string() : remote.address().to_string();
    // Counted before the Connection exists, because its destructor always gives a count back.
    // After this statement only the read begun by Start keeps the object alive.
    if (!addr_ec && Register(address)) {
      std::make_shared<Connection>(*this, std::move(socket), address)->Start();
    } else {
      socket.close(addr_ec);
    }
    Accept();
  });
}

// Waits for a handler on the io threads and later joins them, so it must not be called from one,
// which rules out the admit and log callbacks.
void FrontDoor::Impl::Stop() {
  {
    std::lock_guard lock(stop_mutex);
    if (stopped || !started) {
      // If the door never started there is nothing to wind down, but a caller in Wait must still
      // be released.
      stopped = true;
      stopped_changed.notify_all();
      return;
    }
  }
  stopping = true;
  // The listening socket is closed before Stop goes on: left to a queued handler that ioc.stop()
  // may drop, it stayed open unaccepted, and callers' connects hung until their own time-out.
  std::promise<void> closed;
  // `closed` is captured by reference, which holds because Stop does not go on until the handler
  // has set it.
  net::post(ioc, [this, &closed] {
    beast::error_code ec;
    acceptor.close(ec);
    accept_pause.cancel();
    closed.set_value();
  });
  closed.get_future().wait();
  // Posted to each strand, since the state may not be read from this thread.
  for (auto& c : Live()) net::post(c->executor(), [c] { c->OnStop(); });
  if (!WaitForNoConnections(limits.shutdown_grace_ms)) {
    for (auto& c : Live()) net::post(c->executor(), [c] { c->Close(); });
    WaitForNoConnections(kForceCloseWaitMs);
  }
  // The workers stop before the io context, because their jobs post answers to it. The threads are
  // joined last, and only then does Wait return.
  workers->Stop();
  keep_running.reset();
  ioc.stop();
  for (auto& t : io_threads) {
    if (t.joinable()) t.join();
  }
  std::lock_guard lock(stop_mutex);
  stopped = true;
  stopped_changed.notify_all();
}

FrontDoor::FrontDoor(FrontDoorLimits limits, Admit admit, Handle handle, Log log)
    : impl_(std::make_shared<Impl>(limits, std::move(admit), std::move(handle), std::move(log))) {}

FrontDoor::~FrontDoor() { Stop(); }

bool FrontDoor::Bind(const std::string& host, int port, std::string& error) {
  beast::error_code ec;
  tcp::endpoint endpoint;
  const auto address = net::ip::make_address(host, ec);
  // A literal address is used as it is; any other name is resolved and its first result taken.
  if (!ec) {
    endpoint = tcp::endpoint(address, static_cast<unsigned short>(port));
  } else {
    tcp::resolver resolver(impl_->ioc);
    const auto found = resolver.resolve(host, std::to_string(port), ec);
    if (ec || found.empty()) {
      error = "cannot resolve " + host;
      return false;
    }
    endpoint = found.begin()->endpoint();
  }
  auto& a = impl_->acceptor;
  a.open(endpoint.protocol(), ec);
  // Lets a restarted service take its port again while old connections still linger in the system.
  // Each step runs only if the last succeeded, so `ec` keeps the first failure.
  if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (!ec) a.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    error = ec.message();
    a.close(ec);
    return false;
  }
  // Read back from the socket, because port 0 lets the system choose one.
  impl_->port = a.local_endpoint().port();
  return true;
}

int FrontDoor::port() const { return impl_->port; }

void FrontDoor::Start() {
  auto& d = *impl_;
  {
    std::lock_guard lock(d.stop_mutex);
    if (d.started) return;
    d.started = true;
  }
  // The pool and the work guard must exist before the threads run: an accepted request needs the
  // pool, and run() would return without work. A second call of Start does nothing.
  d.workers = std::make_unique<WorkerPool>(d.limits.workers);
  d.keep_running.emplace(d.ioc.get_executor());
  d.Accept();
  for (int i = 0; i < std::max(1, d.limits.io_threads); ++i) d.io_threads.emplace_back([&d] { d.ioc.run(); });
}

void FrontDoor::Wait() {
  std::unique_lock lock(impl_->stop_mutex);
  impl_->stopped_changed.wait(lock, [this] { return impl_->stopped; });
}

void FrontDoor::Stop() { impl_->Stop(); }

}  // namespace backend
