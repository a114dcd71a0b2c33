/*
 * Turns each packet type into a step-wise task that starts a transfer, polls it once a frame and
 * hands over the outcome. The HTTP packets share Follow over an HttpCall, while the bundle packets
 * poll a BundleRequest and are counted in g_waitingOnWork as they wait. The queued forms of
 * Execute give out the result first and call completion last, since completion lets the manager
 * dispose the packet, which clears its callbacks.
 */
#include "client/content/download_packets.h"

#include "client/content/http_call.h"
#include "platform/bundles/bundle_cache.h"
#include "platform/bundles/bundle_request.h"
#include "platform/storage/folders.h"
#include "platform/storage/resources.h"

namespace Vantor {

namespace {

int g_waitingOnWork = 0;  // main thread only

// Counts a packet as waiting on a worker while it lives (across the packet's frames).
class WaitingOnWork {
 public:
  WaitingOnWork() { ++g_waitingOnWork; }
  // A default copy would not count up, yet its destructor would count down, so copying is off.
  WaitingOnWork(const WaitingOnWork&) = delete;
  WaitingOnWork& operator=(const WaitingOnWork&) = delete;
  ~WaitingOnWork() { --g_waitingOnWork; }
};

// Polls a started call once a frame, reporting progress, until it is done.
engine::Task Follow(std::shared_ptr<HttpCall> call, DownloadBasedPacket& packet) {
  while (!call->done) {
    packet.InvokeProgress(call->progress);
    co_await engine::NextFrame();
  }
  // The call sets its progress to 1 when it is answered, so this last report is 1 even for a
  // failed request.
  packet.InvokeProgress(call->progress);
}

}  // namespace

int PacketsWaitingOnWork() { return g_waitingOnWork; }

engine::Task DownloadFilePacket::Execute(std::function<void()> completion) {
  engine::HttpRequest request;
  request.url = m_sPath;
  auto call = HttpCall::Start(std::move(request));
  co_await Follow(call, *this);
  // Runs for failures too: a 404 passes "HTTP 404" together with whatever body came back.
  if (m_ResultCallback) {
    const auto& body = call->response.body;
    m_ResultCallback(call->error(), std::vector<std::uint8_t>(body.begin(), body.end()));
  }
  if (completion) completion();
}

void DownloadFilePacket::DisposePacket() {
  DownloadBasedPacket::DisposePacket();
  m_ResultCallback = nullptr;
}

engine::Task DownloadTextPacket::Execute(std::function<void()> completion) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = m_sPath;
  request.form = m_Form;
  auto call = HttpCall::Start(std::move(request));
  co_await Follow(call, *this);
  if (m_ResultCallback) m_ResultCallback(call->error(), call->response.body);
  if (completion) completion();
}

void DownloadTextPacket::DisposePacket() {
  DownloadBasedPacket::DisposePacket();
  m_ResultCallback = nullptr;
  m_Form.clear();
}

engine::Task WWWGetPacket::Execute(std::function<void()> completion) {
  engine::HttpRequest request;
  request.url = m_sPath;
  // The map holds one value per key, so a header added twice goes out once, with the later value.
  for (const auto& [key, value] : m_DicOfHeader) request.headers.emplace_back(key, value);
  auto call = HttpCall::Start(std::move(request));
  co_await Follow(call, *this);
  if (m_ResultCallback) m_ResultCallback(call->error(), call->response.body);
  if (completion) completion();
}

void WWWGetPacket::DisposePacket() {
  DownloadBasedPacket::DisposePacket();
  m_ResultCallback = nullptr;
  m_DicOfHeader.clear();
}

engine::Task BundlePacketBase::Execute(ResultCallback result, OnProgresCallback progress) {
  auto& cache = engine::BundleCache::Shared();
  // In the browser the built-in files are the content host's: fetched as a download is, checked
  // against the same hash and kept in the cache the same way.
  auto request =
      engine::BuiltinFiles::Fetched()
          ? engine::BundleRequest::FromServer(
                cache, HttpBundleFetch(), engine::BuiltinFiles::Address(m_sBundleName), m_sBundleName, m_Hash)
          : engine::BundleRequest::FromFile(cache, engine::Folders::builtinFiles() / m_sBundleName,
                                            m_sBundleName, m_Hash);
  {
    // The inner scope ends the count before the result callback runs. A task destroyed in mid-wait
    // gives its count back as well, through the destructor.
    const WaitingOnWork waiting;
    while (true) {
      // Progress comes before the done check, so the finished value is reported too.
      if (ReportsLocalProgress() && progress) progress(request->progress());
      if (request->isDone()) break;
      co_await engine::NextFrame();
    }
  }
  auto bundle = request->bundle();
  if (result) result(bundle == nullptr, m_sBundleName, bundle);
}

void BundlePacketBase::DisposePacket() {
  DownloadBasedPacket::DisposePacket();
  m_ResultCallback = nullptr;
}

// A success holds the queue for three waits of 0.5 seconds, 1.5 seconds in all, before completion.
// With m_bAutoRelease set, the bundle is unloaded after the second wait, so the receiver of the
// result has it for about one second. A failure skips the waits.
engine::Task DownloadBundlePacket::Execute(std::function<void()> completion) {
  auto& cache = engine::BundleCache::Shared();
  while (!cache.ready()) co_await engine::NextFrame();
  auto request = engine::BundleRequest::FromServer(cache, HttpBundleFetch(), m_sPath, m_sBundleName, m_Hash, m_uCRC);
  {
    const WaitingOnWork waiting;
    while (!request->isDone()) {
      InvokeProgress(request->progress());
      co_await engine::NextFrame();
    }
  }
  if (auto bundle = request->bundle()) {
    Report(false, bundle);
    // The line is held a moment after every bundle, so the progress the player sees settles.
    co_await engine::Seconds(0.5);
    // The polling loop ends without reporting the finished value, so it is sent here.
    InvokeProgress(request->progress());
    co_await engine::Seconds(0.5);
    if (m_bAutoRelease) bundle->Unload(true);
    co_await engine::Seconds(0.5);
  } else {
    Report(true, nullptr);
  }
  if (completion) completion();
}

engine::Task AssetBundleLoadPacket::Execute(std::function<void()> completion) {
  auto& cache = engine::BundleCache::Shared();
  while (!cache.ready()) co_await engine::NextFrame();
  auto request = engine::BundleRequest::FromServer(cache, HttpBundleFetch(), m_sPath, m_sBundleName, m_Hash, m_uCRC);
  {
    const WaitingOnWork waiting;
    while (true) {
      InvokeProgress(request->progress());
      if (request->isDone()) break;
      co_await engine::NextFrame();
    }
  }
  if (auto bundle = request->bundle()) {
    Report(false, bundle);
    InvokeProgress(request->progress());
    // There is no wait here: with m_bAutoRelease on, which is the default, the bundle is unloaded
    // as soon as the callbacks return, so the result callback has to take what it needs during its
    // own call.
    if (m_bAutoRelease) bundle->Unload(true);
  } else {
    Report(true, nullptr);
  }
  if (completion) completion();
}

}  // namespace Vantor
