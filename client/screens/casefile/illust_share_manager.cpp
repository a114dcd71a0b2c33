/*
 * Posts an illustration to a social service and then claims its reward. Share checks the row,
 * loads the picture and calls the hook for the chosen service; a successful post leads to
 * ReqSharedReward, which either logs a repeat or sends the reward request. The caller's callback
 * runs at the very end of that chain, so a refused, cancelled or failed share never reaches it.
 * Outside calls go through m_Services, apart from the reward request, which uses CaseFileServices.
 */
#include "client/screens/casefile/illust_share_manager.h"

#include <sstream>

#include "client/bridges/analytics_manager.h"
#include "client/bridges/android_manager.h"
#include "client/bridges/vt_facebook.h"
#include "client/bridges/vt_instagram.h"
#include "client/bridges/vt_twitter.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_network_progress.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/story_kinds.h"
#include "client/screens/casefile/casefile_services.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/vn/vn_pictures.h"

namespace Vantor {
namespace {

namespace Text = CaseFileText;

void Toast(int code) {
  if (auto* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(code, 0, false);
}

void ConfirmPopup(int code) {
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) return;
  popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, {});
  popup->UpdateUI(code, true);
}

// Empty pieces are dropped but spaces are kept: "a,,b" gives "a" and "b", while "a, b" gives "a"
// and " b".
std::vector<std::string> SplitTags(const std::string& text) {
  std::vector<std::string> tags;
  std::stringstream in(text);
  for (std::string tag; std::getline(in, tag, ',');) {
    if (!tag.empty()) tags.push_back(tag);
  }
  return tags;
}

AnalyticsManager::kTYPE ShareEvent(IllustShareManager::kTYPE type) {
  switch (type) {
    case IllustShareManager::kTYPE::Facebook:
      return AnalyticsManager::kTYPE::SHARE_FACEBOOK;
    case IllustShareManager::kTYPE::Twitter:
      return AnalyticsManager::kTYPE::SHARE_TWITTER;
    case IllustShareManager::kTYPE::Instagram:
      break;
  }
  return AnalyticsManager::kTYPE::SHARE_INSTAGRAM;
}

}  // namespace

IllustShareManager::Services& IllustShareManager::DefaultServices() {
  // The manager copies this set into m_Services when it is constructed. A later change to the
  // defaults does not reach a manager that already exists.
  static Services services = [] {
    Services s;
    s.isInstalled = [](const std::string& package) {
      return AndroidManager::Instance().IsInstalled(package);
    };
    s.sharePicture = [](int index) {
      return LoadBundlePicture(kBUNDLE::Share, "Textures/Share/" + std::to_string(index));
    };
    s.postFacebook = [](Picture picture, std::function<void(kPOST)> done) {
      Fablemint::VtFacebook::Instance().Post("", "", std::move(picture),
                                             [done = std::move(done)](Fablemint::VtFacebook::kPOST_RESULT r) {
                                               // Converted by number, so kPOST_RESULT must keep the
                                               // order of kPOST: Success, Cancel, Error. The
                                               // Instagram hook below depends on the same match.
                                               done(static_cast<kPOST>(static_cast<int>(r)));
                                             });
    };
    s.tweet = [](Picture picture, const std::string& message, const std::vector<std::string>& tags,
                 std::function<void(bool)> done) {
      VtTwitter::Instance().Tweet(std::move(picture), message, tags, std::move(done));
    };
    s.postInstagram = [](Picture picture, std::function<void(kPOST)> done) {
      Fablemint::VtInstagram::Instance().Post(
          std::move(picture), [done = std::move(done)](Fablemint::VtInstagram::kPOST_RESULT r) {
            done(static_cast<kPOST>(static_cast<int>(r)));
          });
    };
    s.logShare = [](kTYPE type, int index, bool rewarded) {
      AnalyticsManager::Instance().Share(ShareEvent(type), index, rewarded);
    };
    s.hideProgress = [] { GameManager::Instance().Hide<UINetworkProgress>(); };
    return s;
  }();
  return services;
}

bool IllustShareManager::IsShareable(const BASE_DIRECTION_SEQ_DATA& row) const {
  // Tested first, so that the general pass for endings below cannot let a hidden ending through. A
  // refusal shows a toast, so this is not a silent query.
  if (row.TYPE == StoryKind::kHiddenEnding) {
    Toast(kTEXT_HIDDEN_ENDING);
    return false;
  }
  // Endings leave before the index test, which therefore applies to the other rows alone.
  if (StoryKind::IsEnding(row.TYPE)) return true;
  if (row.INDEX == kCANT_SHARE_INDEX) {
    Toast(kTEXT_CANT_SHARE);
    return false;
  }
  return true;
}

std::string IllustShareManager::GetShareText(const BASE_DIRECTION_SEQ_DATA& row) const {
  // The scene number is appended without padding for endings: scene 3 gives 623213. Other rows pad
  // it to two digits, so scene 7 gives 632007.
  if (StoryKind::IsEnding(row.TYPE))
    return Text::Bundle(Text::Number("62321" + std::to_string(row.SCEN_NUMBER)));
  return Text::Bundle(Text::Number("6320" + Text::Digits(row.SCEN_NUMBER, 2)));
}

bool IllustShareManager::HasShared(kTYPE type, const BASE_DIRECTION_SEQ_DATA& row) {
  const DataManager& dm = DataManager::Instance();
  switch (type) {
    case kTYPE::Facebook:
      return dm.HasFacebookShared(row);
    case kTYPE::Twitter:
      return dm.HasTwitterShared(row);
    case kTYPE::Instagram:
      break;
  }
  return dm.HasInstagramShared(row);
}

void IllustShareManager::Share(kTYPE type, const BASE_DIRECTION_SEQ_DATA& row,
                               std::function<void()> callback) {
  if (!IsShareable(row)) return;
  // The post may finish after the caller's row is gone, so the reward step keeps its own copy.
  const BASE_DIRECTION_SEQ_DATA copy = row;
  const auto reward = [this, type, copy, callback = std::move(callback)] {
    ReqSharedReward(type, copy, callback);
  };
  const Services& s = m_Services;
  const Picture picture = s.sharePicture ? s.sharePicture(DataManager::GetIllustIndex(row)) : nullptr;
  switch (type) {
    case kTYPE::Facebook:
      // An empty isInstalled hook counts as a missing app and leads to the same popup. The Twitter
      // branch makes no such check.
      if (!s.isInstalled || !s.isInstalled(kFACEBOOK_PACKAGE)) {
        ConfirmPopup(kTEXT_NO_FACEBOOK);
        return;
      }
      if (!s.postFacebook) return;
      // Cancel and Error are treated alike here: the progress display is hidden and no reward is
      // asked for.
      s.postFacebook(picture, [this, reward](kPOST result) {
        if (result == kPOST::Success) {
          reward();
        } else if (m_Services.hideProgress) {
          m_Services.hideProgress();
        }
      });
      return;
    case kTYPE::Twitter: {
      const int tags = row.TYPE == StoryKind::kHappyEnding    ? kTEXT_TAGS_HAPPY
                       : row.TYPE == StoryKind::kNormalEnding ? kTEXT_TAGS_NORMAL
                                                              : kTEXT_TAGS_OTHER;
      if (!s.tweet) return;
      s.tweet(picture, GetShareText(row), SplitTags(Text::Bundle(tags)), [reward](bool ok) {
        if (ok) reward();
      });
      return;
    }
    case kTYPE::Instagram:
      if (!s.isInstalled || !s.isInstalled(kINSTAGRAM_PACKAGE)) {
        ConfirmPopup(kTEXT_NO_INSTAGRAM);
        return;
      }
      if (!s.postInstagram) return;
      s.postInstagram(picture, [this, reward](kPOST result) {
        // Hidden for all three results, before any popup or reward request. A cancel then ends
        // without a message.
        if (m_Services.hideProgress) m_Services.hideProgress();
        if (result == kPOST::Error) ConfirmPopup(kTEXT_NO_INSTAGRAM);
        if (result == kPOST::Success) reward();
      });
      return;
  }
}

void IllustShareManager::ReqSharedReward(kTYPE type, const BASE_DIRECTION_SEQ_DATA& row,
                                         std::function<void()> callback) {
  const int index = DataManager::GetIllustIndex(row);
  // Checked after the post, not before it, so a repeat share still goes out; it is logged as
  // unrewarded and the callback does not run.
  if (HasShared(type, row)) {
    if (m_Services.logShare) m_Services.logShare(type, index, false);
    return;
  }
  const auto& request = CaseFileServices::Get().sharedReward;
  if (!request) return;
  // The same configured amount applies whatever kind of row was shared.
  const int reward = DataManager::Instance().GetValue(Constants::kIVALUE_SHARE_NORMAL_ENDING);
  // The service travels as its enum number, so reordering kTYPE would change what the request
  // means. The log entry and callback wait until the request reports completion.
  request(static_cast<int>(type), index, Constants::kITEM_CLOVER, reward, [this, type, index, callback] {
    if (m_Services.logShare) m_Services.logShare(type, index, true);
    if (callback) callback();
  });
}

}  // namespace Vantor
