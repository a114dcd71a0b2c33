/*
 * Runs one HTTP request as a coroutine, reporting progress each frame until it ends, then gives
 * the error and body text to the result callback.
 */
#include "client/bridges/twitter_api_packet.h"

#include "client/content/http_call.h"

namespace Vantor {

engine::Task TwitterApiPacket::Execute(std::function<void()> completion) {
  engine::HttpRequest request;
  request.url = m_sPath;
  request.headers = m_Headers;
  auto call = HttpCall::Start(std::move(request));
  while (!call->done) {
    InvokeProgress(call->progress);
    co_await engine::NextFrame();
  }
  InvokeProgress(1);
  if (m_ResultCallback) m_ResultCallback(call->error(), call->response.body);
  if (completion) completion();
}

void TwitterApiPacket::DisposePacket() {
  // The callback goes too, releasing whatever it captured.
  DownloadBasedPacket::DisposePacket();
  m_ResultCallback = nullptr;
}

}  // namespace Vantor
