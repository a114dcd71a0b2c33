/*
 * Shares a picture by writing it to a temporary file and giving the path to the Android activity.
 * The activity's message, or a failed call, ends in OnPostResult, which finishes the post from the
 * stored callback and path.
 */
#include "client/bridges/vt_instagram.h"

#include <vector>

#include "client/bridges/android_manager.h"
#include "client/bridges/social_post.h"

namespace Fablemint {

void VtInstagram::Post(std::shared_ptr<const engine::Image> texture, PostCallback successCallback) {
  // Removes the previous post's picture first, since its path is about to be overwritten.
  Vantor::DeleteTemporaryPicture(m_sTmpImagePath);
  m_PostCallback = std::move(successCallback);
  const auto path = Vantor::NewTemporaryPicturePath();
  m_sTmpImagePath = path.string();
  Vantor::WriteTemporaryPicture(texture, path);
  // A share the activity cannot take would never report: it fails here instead.
  if (!Vantor::AndroidManager::Instance().TryCallMethod("ShareWithInstagram", {path.string()}))
    OnPostResult("Error");
}

void VtInstagram::OnPostResult(const std::string& result) {
  Vantor::FinishPost(m_sTmpImagePath, m_PostCallback, result);
}

bool VtInstagram::OnNativeMessage(std::string_view method, const std::string& arg) {
  if (method != "OnPostResult") return false;
  OnPostResult(arg);
  return true;
}

}  // namespace Fablemint
