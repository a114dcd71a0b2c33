#pragma once
// The client's copy of the player's server state. Index sets travel as objects keyed by the
// decimal index and count maps as objects from code to count; both are read by the merge
// routines of DataManager, never by the plain by-name fill.

#include <cstdint>
#include <string>
#include <vector>

#include "client/data/derived_record.h"
#include "client/data/game_enums.h"
#include "client/data/table_records.h"

namespace Vantor {

// Heart charging state.
struct HEART_DATA {
  std::int64_t CONSUME_DT = 0;  // when the charging clock started; 0 while none runs
  int AD_QTY = 0;               // heart-charging ads watched in this cycle
  std::int64_t AD_DT = 0;       // last heart-charging ad; 0 for none
  VT_RECORD(HEART_DATA, CONSUME_DT, AD_QTY, AD_DT)
};

// Position inside the direction being played (main story or side story).
struct FOLLOWING_DATA {
  int INDEX = 0;  // 0 when nothing is in progress
  int TYPE = 0;
  int SCRIPT_INDEX = 0;  // 0 starts from the entry popup
  int BAD_INDEX = 0;
  int BAD_SCRIPT_INDEX = 0;
  std::vector<int> SELECT;
  std::vector<int> COMPLETE_STORY;
  std::vector<int> CUT_SCENE;
  int NEXT_DIR_INDEX = 0;
  std::vector<ITEM_DATA> INTIMACY;
  VT_RECORD(FOLLOWING_DATA, INDEX, TYPE, SCRIPT_INDEX, BAD_INDEX, BAD_SCRIPT_INDEX, SELECT, COMPLETE_STORY,
            CUT_SCENE, NEXT_DIR_INDEX, INTIMACY)

  void Clear() { *this = FOLLOWING_DATA{}; }
};

// The playthrough of the main story under way.
struct ROUND_DATA {
  int MAIN_INDEX = 0;  // the scene number to play next
  std::vector<int> SELECT;
  std::vector<int> COMPLETE_STORY;
  std::vector<int> CUT_SCENE;
  int CONSUME_CLOVER = 0;
  int CONSUME_KEY = 0;
  VT_RECORD(ROUND_DATA, MAIN_INDEX, SELECT, COMPLETE_STORY, CUT_SCENE, CONSUME_CLOVER, CONSUME_KEY)

  void Clear() { *this = ROUND_DATA{}; }
  void Reset() {
    Clear();
    MAIN_INDEX = 1;
  }
};

// What every playthrough and side story has earned for good.
struct SYNTHESIS_DATA {
  std::vector<int> COMPLETE_STORY;
  std::vector<int> CUT_SCENE;
  std::vector<int> SELECT;
  int COMPLETE_COUNT = 0;  // playthroughs brought to an ending
  VT_RECORD(SYNTHESIS_DATA, COMPLETE_STORY, CUT_SCENE, SELECT, COMPLETE_COUNT)
};

struct BASED_ITEM_DATA {
  int ITEM_CODE = 0;
  int INDEX = 0;  // readers use this; copied from ITEM_CODE after a fill
  int QTY = 0;
  VT_RECORD(BASED_ITEM_DATA, ITEM_CODE, INDEX, QTY)
};

struct MailLocalizationData {
  std::string LANGUAGE;
  std::string TITLE;
  std::string MESSAGE;
  std::string OPEN_URL;
  VT_RECORD(MailLocalizationData, LANGUAGE, TITLE, MESSAGE, OPEN_URL)
};

struct BASED_MAIL_DATA {
  std::int64_t STDT = 0;
  std::int64_t EDDT = 0;  // expiry of a mail of type Expire
  std::int64_t MAIL_ID = 0;
  std::int64_t OPEN_DT = 0;
  std::int64_t OBTAIN_DT = 0;
  std::vector<BASED_ITEM_DATA> REWARD;
  std::string PLATFORM;
  std::string PAYLOAD;
  std::string TRANSACTION_ID;
  VT_RECORD(BASED_MAIL_DATA, STDT, EDDT, MAIL_ID, OPEN_DT, OBTAIN_DT, REWARD, PLATFORM, PAYLOAD,
            TRANSACTION_ID)
};

struct MAIL_DATA : BASED_MAIL_DATA {
  std::string TITLE;    // used when the mail has no localizations
  std::string MESSAGE;  // likewise
  kMAIL_TYPE TYPE = kMAIL_TYPE::Default;
  int RESTORE = 0;
  std::string OpenURL;
  std::vector<MailLocalizationData> LOCALIZATION;
  VT_DERIVED_RECORD(MAIL_DATA, BASED_MAIL_DATA, TITLE, MESSAGE, TYPE, RESTORE, OpenURL, LOCALIZATION)
};

struct USER_DATA {
  int LOBBY_CHAR_INDEX = 0;
  int LOBBY_CHAR_CLOTH_INDEX = 0;
  std::int64_t DT = 0;  // sent back unchanged with every update request
  std::int64_t ACTIVE_DT = 0;
  std::int64_t ATTENDANCE_DT = 0;
  int COMPLETE_NORMAL_ENDING_COUNT = 0;
  int COMPLETE_BAD_ENDING_COUNT = 0;
  int LAST_ENDING_TYPE = 0;
  std::vector<ITEM_DATA> CONSUME_ITEM;  // lifetime amount spent per item code
  std::vector<ITEM_DATA> ITEM;          // amount owned per item code
  std::string NICK;
  std::vector<MAIL_DATA> MAIL;
  FOLLOWING_DATA FOLLOWING;
  FOLLOWING_DATA SIDE_FOLLOWING;
  ROUND_DATA ROUND;
  SYNTHESIS_DATA SYNTHESIS;
  std::vector<int> SIDE_STORY;
  int INVESTIGATION_QTY = 0;
  std::int64_t INVESTIGATION_DT = 0;
  std::string PAYLOAD;
  std::vector<int> INSTAGRAM_SHARED;
  std::vector<int> TWITTER_SHARED;
  std::vector<int> FACEBOOK_SHARED;
  int IMAGE_SELECT_TUTORIAL = 0;
  std::vector<int> COMPLETE_TUTORIAL;
  int ErrorCode = 0;
  int Review = 0;
  std::vector<int> EPISODE;
  std::vector<int> EVIDENCE_PREV;
  std::vector<int> EVIDENCE;
  std::vector<int> CHARACTER;
  std::vector<int> CLOTHES;
  std::int64_t SHOW_SD_RV_DT = 0;
  HEART_DATA HEART;
  std::vector<ITEM_DATA> INTIMACY;  // points per character code
  int RENEWAL = 0;
  bool IS_DO_NOT_SELL = false;
  VT_RECORD(USER_DATA, LOBBY_CHAR_INDEX, LOBBY_CHAR_CLOTH_INDEX, DT, ACTIVE_DT, ATTENDANCE_DT,
            COMPLETE_NORMAL_ENDING_COUNT, COMPLETE_BAD_ENDING_COUNT, LAST_ENDING_TYPE, CONSUME_ITEM, ITEM,
            NICK, MAIL, FOLLOWING, SIDE_FOLLOWING, ROUND, SYNTHESIS, SIDE_STORY, INVESTIGATION_QTY,
            INVESTIGATION_DT, PAYLOAD, INSTAGRAM_SHARED, TWITTER_SHARED, FACEBOOK_SHARED,
            IMAGE_SELECT_TUTORIAL, COMPLETE_TUTORIAL, ErrorCode, Review, EPISODE, EVIDENCE_PREV, EVIDENCE,
            CHARACTER, CLOTHES, SHOW_SD_RV_DT, HEART, INTIMACY, RENEWAL, IS_DO_NOT_SELL)
};

}  // namespace Vantor
