#pragma once
// VtInstagram: picture posts through the platform activity, which reports the outcome by calling
// OnPostResult on this object's scene object. The desktop has no storage permission to ask for,
// so a post always goes ahead.

#include <functional>
#include <memory>
#include <string>

#include "client/bridges/native_message.h"
#include "client/core/enum_names.h"
#include "client/core/singleton.h"

namespace engine {
class Image;
}

namespace Fablemint {

class VtInstagram : public Vantor::SingletonGameObject<VtInstagram>, public Vantor::NativeMessageReceiver {
 public:
  VT_MEMBER_ENUM(kPOST_RESULT, Success, Cancel, Error)
  using PostCallback = std::function<void(kPOST_RESULT)>;

  void Post(std::shared_ptr<const engine::Image> texture, PostCallback successCallback);
  void OnPostResult(const std::string& result);

  bool OnNativeMessage(std::string_view method, const std::string& arg) override;
  [[nodiscard]] const std::string& TemporaryImagePath() const { return m_sTmpImagePath; }

 private:
  PostCallback m_PostCallback;
  std::string m_sTmpImagePath;
};

}  // namespace Fablemint
