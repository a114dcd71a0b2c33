#pragma once
// Records of the tables that screens and managers read afresh on each use.

#include <string>
#include <vector>

#include "client/data/table_records.h"
#include "platform/json/enum.h"
#include "platform/json/record.h"

namespace Vantor {

// A character episode.
struct EPISODE_SEQ_DATA {
  VT_VALUED_MEMBER_ENUM(kTYPE, int, None = 0, Intimacy = 1)

  int INDEX = 0;
  int CHAR_CODE = 0;
  std::string DIRECTION_FILE;
  std::string SCRIPT_FILE;
  int STRING_INDEX = 0;
  int SCEN_NUMBER = 0;
  int QTY = 0;
  kTYPE NEED_TYPE = kTYPE::None;
  int NEED_VALUE = 0;
  VT_RECORD(EPISODE_SEQ_DATA, INDEX, CHAR_CODE, DIRECTION_FILE, SCRIPT_FILE, STRING_INDEX, SCEN_NUMBER, QTY,
            NEED_TYPE, NEED_VALUE)
};

// A photo that a cut scene adds to the case file.
struct CUTSCENE_PHOTO_DATA {
  int INDEX = 0;
  int CUT_NAME = 0;
  VT_RECORD(CUTSCENE_PHOTO_DATA, INDEX, CUT_NAME)
};

struct PROFILE_COMMENT_DATA {
  int CODE = 0;
  int STRING = 0;
  VT_RECORD(PROFILE_COMMENT_DATA, CODE, STRING)
};

struct PROFILE_DATA {
  int CHAR_CODE = 0;
  std::vector<PROFILE_COMMENT_DATA> COMMENT;
  VT_RECORD(PROFILE_DATA, CHAR_CODE, COMMENT)
};

// A range of speech-bubble texts for a lobby character at one intimacy level.
struct TOOLTIP_DATA {
  int CHAR_CODE = 0;
  int STRING_START = 0;
  int STRING_END = 0;
  int INTIMACY_LV = 0;
  VT_RECORD(TOOLTIP_DATA, CHAR_CODE, STRING_START, STRING_END, INTIMACY_LV)
};

struct REVIEW_DATA {
  int STRING = 0;
  int CHAR_CODE = 0;
  int ANS_YES = 0;
  int ANS_NO = 0;
  VT_RECORD(REVIEW_DATA, STRING, CHAR_CODE, ANS_YES, ANS_NO)
};

// One tutorial step.
struct TUTORIAL_DATA {
  int INDEX = 0;
  int STRING_INDEX = 0;
  int DIRECTION = 0;  // arrow direction; 0 hides the arrow
  int POS_X = 0;
  int POS_Y = 0;
  int TARGET_POS_X = 0;
  int TARGET_POS_Y = 0;
  int EVENT = 0;      // 0: any touch advances
  int FIXED_POS = 0;  // how the y positions follow the screen's pixel offset
  VT_RECORD(TUTORIAL_DATA, INDEX, STRING_INDEX, DIRECTION, POS_X, POS_Y, TARGET_POS_X, TARGET_POS_Y, EVENT,
            FIXED_POS)
};

// Which steps make up a tutorial: its rows in file order.
struct TUTORIAL_DIRECTION_DATA {
  int TYPE = 0;
  int TUTORIAL_INDEX = 0;
  VT_RECORD(TUTORIAL_DIRECTION_DATA, TYPE, TUTORIAL_INDEX)
};

struct INVESTIGATION_REWARD_DATA {
  int INDEX = 0;  // 1-based
  std::vector<ITEM_DATA> REWARD;
  VT_RECORD(INVESTIGATION_REWARD_DATA, INDEX, REWARD)
};

struct ACHIEVEMENT_DATA {
  int INDEX = 0;
  std::string AOS_ID;
  std::string IOS_ID;
  VT_RECORD(ACHIEVEMENT_DATA, INDEX, AOS_ID, IOS_ID)
};

// Refund on account renewal for a choice of the old story.
struct LEGACY_SELECT_DATA {
  int SELECT_CODE = 0;
  int QTY = 0;
  VT_RECORD(LEGACY_SELECT_DATA, SELECT_CODE, QTY)
};

// Refund on account renewal for an owned evidence card.
struct LEGACY_EVIDENCE_DATA {
  int INDEX = 0;
  int CLOVER = 0;
  int KEY = 0;
  VT_RECORD(LEGACY_EVIDENCE_DATA, INDEX, CLOVER, KEY)
};

// A cross-promotion entry.
struct BASE_AD_DATA {
  std::string AOS_URL;
  std::string IOS_URL;
  std::string IMAGE_NAME;
  std::string BANNER_NAME;
  std::string BUNDLE_NAME;
  std::string AOS_SCHEME;
  std::string IOS_SCHEME;
  int ITEM_CODE = 0;
  int ITEM_QTY = 0;
  VT_RECORD(BASE_AD_DATA, AOS_URL, IOS_URL, IMAGE_NAME, BANNER_NAME, BUNDLE_NAME, AOS_SCHEME, IOS_SCHEME,
            ITEM_CODE, ITEM_QTY)
};

// One line of the credits, shown as is.
struct CREDIT_DATA {
  int INDEX = 0;
  std::string STRING;
  VT_RECORD(CREDIT_DATA, INDEX, STRING)
};

}  // namespace Vantor
