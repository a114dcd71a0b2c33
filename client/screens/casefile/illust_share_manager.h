#pragma once
// IllustShareManager: shares an illustration of the case file on Facebook, Twitter or Instagram,
// and grants the clover reward once per service and illustration. A hidden ending, and the one
// illustration that may not leave the game, are never shared.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/enum_names.h"
#include "client/core/singleton.h"
#include "client/data/direction_records.h"

namespace engine {
class Image;
}

namespace Vantor {

class IllustShareManager : public SingletonObject<IllustShareManager> {
 public:
  VT_MEMBER_ENUM(kTYPE, Facebook, Twitter, Instagram)
  VT_MEMBER_ENUM(kPOST, Success, Cancel, Error)
  static constexpr int kCANT_SHARE_INDEX = 1046;
  static constexpr const char* kFACEBOOK_PACKAGE = "com.facebook.katana";
  static constexpr const char* kINSTAGRAM_PACKAGE = "com.instagram.android";
  // Bundle texts: the toasts of what cannot be shared, the popups of a missing app, hashtags.
  static constexpr int kTEXT_HIDDEN_ENDING = 623217;
  static constexpr int kTEXT_CANT_SHARE = 641001;
  static constexpr int kTEXT_NO_FACEBOOK = 51020;
  static constexpr int kTEXT_NO_INSTAGRAM = 51046;
  static constexpr int kTEXT_TAGS_NORMAL = 623228;
  static constexpr int kTEXT_TAGS_HAPPY = 623229;
  static constexpr int kTEXT_TAGS_OTHER = 623230;

  using Picture = std::shared_ptr<const engine::Image>;
  // The social services and the request (tests stand in).
  struct Services {
    std::function<bool(const std::string& package)> isInstalled;
    std::function<Picture(int illustIndex)> sharePicture;
    std::function<void(Picture, std::function<void(kPOST)>)> postFacebook;
    std::function<void(Picture, const std::string& message, const std::vector<std::string>& tags,
                       std::function<void(bool)>)>
        tweet;
    std::function<void(Picture, std::function<void(kPOST)>)> postInstagram;
    std::function<void(kTYPE, int illustIndex, bool rewarded)> logShare;
    std::function<void()> hideProgress;
  };
  static Services& DefaultServices();

  // Posts the row's share picture; `callback` runs when the reward was granted.
  void Share(kTYPE type, const BASE_DIRECTION_SEQ_DATA& row, std::function<void()> callback);
  // False, with its toast, for a hidden ending or the illustration that may not be shared.
  bool IsShareable(const BASE_DIRECTION_SEQ_DATA& row) const;
  [[nodiscard]] std::string GetShareText(const BASE_DIRECTION_SEQ_DATA& row) const;
  // The reward once per service and illustration; a share already rewarded only logs.
  void ReqSharedReward(kTYPE type, const BASE_DIRECTION_SEQ_DATA& row, std::function<void()> callback);
  [[nodiscard]] static bool HasShared(kTYPE type, const BASE_DIRECTION_SEQ_DATA& row);

  Services m_Services = DefaultServices();

 private:
  friend class SingletonObject<IllustShareManager>;
  IllustShareManager() = default;
};

}  // namespace Vantor
