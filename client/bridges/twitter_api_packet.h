#pragma once
// A GET download packet with request headers, for the signed API requests; the result is
// (error text, answer text).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/content/download_packets.h"

namespace Vantor {

class TwitterApiPacket : public DownloadBasedPacket {
 public:
  using ResultCallback = std::function<void(const std::string& error, const std::string& text)>;
  explicit TwitterApiPacket(ResultCallback result) : m_ResultCallback(std::move(result)) {}

  void AddHeader(std::string key, std::string value) {
    m_Headers.emplace_back(std::move(key), std::move(value));
  }
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& headers() const { return m_Headers; }

  engine::Task Execute(std::function<void()> completion) override;
  void DisposePacket() override;

 private:
  ResultCallback m_ResultCallback;
  std::vector<std::pair<std::string, std::string>> m_Headers;
};

}  // namespace Vantor
