#pragma once
// General packets: one HTTP transfer each, run one at a time by PacketManager.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/task.h"

namespace Fablemint {

class BasedPacket {
 public:
  using OnProgressHandler = std::function<void(float)>;
  virtual ~BasedPacket() = default;

  // The transfer as a step-wise task; `completion` runs when it has finished.
  virtual engine::Task Execute(std::function<void()> completion) = 0;
  virtual void DisposePacket() { m_OnProgress = nullptr; }

  void SetProgressCallback(OnProgressHandler handler) { m_OnProgress = std::move(handler); }
  void SetPath(std::string path) { m_Path = std::move(path); }
  [[nodiscard]] const std::string& GetPath() const { return m_Path; }
  void InvokeProgress(float progress) {
    if (m_OnProgress) m_OnProgress(progress);
  }

 protected:
  std::string m_Path;
  OnProgressHandler m_OnProgress;
};

// Text fields and request headers of a POST.
struct PacketForm {
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<std::pair<std::string, std::string>> headers;
};

// A transfer whose result is raw bytes: a POST of the form when there is one, else a GET.
class BytesPacket : public BasedPacket {
 public:
  // (error text, bytes); the bytes are none when the transfer failed.
  using OnResultHandler = std::function<void(const std::string& error, const std::vector<std::uint8_t>* bytes)>;

  explicit BytesPacket(OnResultHandler result = {}) : m_Result(std::move(result)) {}

  void AddParameter(std::string key, std::string value);
  void AddHeader(std::string key, std::string value);
  [[nodiscard]] const std::optional<PacketForm>& form() const { return m_Form; }

  engine::Task Execute(std::function<void()> completion) override;
  void DisposePacket() override;

 protected:
  OnResultHandler m_Result;
  std::optional<PacketForm> m_Form;
};

}  // namespace Fablemint
