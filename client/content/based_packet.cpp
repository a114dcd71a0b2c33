/*
 * Runs one HTTP transfer per packet, polled once a frame, and hands the body over as bytes. The
 * presence of a form alone decides that the request is a POST.
 */
#include "client/content/based_packet.h"

#include "client/content/http_call.h"

namespace Fablemint {

void BytesPacket::AddParameter(std::string key, std::string value) {
  if (!m_Form) m_Form.emplace();
  m_Form->fields.emplace_back(std::move(key), std::move(value));
}

void BytesPacket::AddHeader(std::string key, std::string value) {
  // A header alone also creates the form, so it makes the request a POST without fields.
  if (!m_Form) m_Form.emplace();
  m_Form->headers.emplace_back(std::move(key), std::move(value));
}

engine::Task BytesPacket::Execute(std::function<void()> completion) {
  engine::HttpRequest request;
  request.url = m_Path;
  if (m_Form) {
    request.method = "POST";
    request.form = m_Form->fields;
    request.headers = m_Form->headers;
  }
  auto call = Vantor::HttpCall::Start(std::move(request));
  co_await engine::NextFrame();
  while (true) {
    // Progress goes out before the done test, so the last value precedes the result.
    InvokeProgress(call->progress);
    if (call->done) {
      auto error = call->error();
      if (m_Result) {
        if (error.empty()) {
          std::vector<std::uint8_t> bytes(call->response.body.begin(), call->response.body.end());
          m_Result(error, &bytes);
        } else {
          m_Result(error, nullptr);
        }
      }
      break;
    }
    co_await engine::NextFrame();
  }
  // Runs after the result handler, on failure as well as success.
  if (completion) completion();
}

void BytesPacket::DisposePacket() {
  BasedPacket::DisposePacket();
  m_Result = nullptr;
  m_Form.reset();
}

}  // namespace Fablemint
