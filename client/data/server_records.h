#pragma once
// The server data: platform versions, notices and feature flags.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/record.h"

namespace Vantor {

struct PlatformData {
  int ESSENTIAL_VERSION = 0;  // lowest client version code allowed
  int REVIEW_VERSION = 0;
  std::string URL;  // the store page
  int BUNDLE_VERSION = 0;
  VT_RECORD(PlatformData, ESSENTIAL_VERSION, REVIEW_VERSION, URL, BUNDLE_VERSION)
};

struct NoticeData {
  std::string AOS_URL;
  std::string IOS_URL;
  std::int64_t STDT = 0;
  std::int64_t EDDT = 0;
  int ORDER_BY_ASC = 0;
  std::string PLATFORM;
  std::string IMAGE_PATH;
  VT_RECORD(NoticeData, AOS_URL, IOS_URL, STDT, EDDT, ORDER_BY_ASC, PLATFORM, IMAGE_PATH)
};

struct SERVER_DATA {
  PlatformData PLATFORM;
  std::vector<NoticeData> NOTICE;
  std::int64_t DT = 0;  // server time at the reply: the base of the client's clock
  bool ENABLE_TUTORIAL = false;
  bool EPISODE_BUG_FIX = false;
  bool ACTIVE_USER_TACKING = false;
  VT_RECORD(SERVER_DATA, PLATFORM, NOTICE, DT, ENABLE_TUTORIAL, EPISODE_BUG_FIX, ACTIVE_USER_TACKING)
};

}  // namespace Vantor
