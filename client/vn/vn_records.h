#pragma once
// Episode records: one row of a direction file (what the stage shows at that step), its parts, and
// one line of a script file. Filled from JSON by key name; a missing key or sub-object leaves the
// defaults (0, empty text, a sub-record of defaults).

#include <string>

#include "client/core/enum_names.h"
#include "platform/json/record.h"

namespace Vantor {

// How the stepper advances: on a touch, by itself, or by itself with lines shown whole.
VT_ENUM(kAUTO, None, Auto, FastAuto)

struct VN_BG_DATA {
  std::string BG_IMG;
  int BG_EFFECT = 0;  // UIBackground.kTYPE
  [[nodiscard]] bool IsEmpty() const { return BG_IMG.empty() && BG_EFFECT == 0; }
  VT_RECORD(VN_BG_DATA, BG_IMG, BG_EFFECT)
};

struct VN_CHARACTER_DATA {
  int CHAR_STAND = 0;
  int CHAR_CODE = 0;
  int CHAR_FACE = 0;
  int CHAR_CLOTH = 0;
  int CHAR_TORSO = 0;
  [[nodiscard]] bool IsEmpty() const {
    return CHAR_STAND == 0 && CHAR_CODE == 0 && CHAR_FACE == 0 && CHAR_CLOTH == 0 && CHAR_TORSO == 0;
  }
  VT_RECORD(VN_CHARACTER_DATA, CHAR_STAND, CHAR_CODE, CHAR_FACE, CHAR_CLOTH, CHAR_TORSO)
};

struct VN_TALKBOX_DATA {
  float TEXT_SPEED = 0;  // typing-speed factor; 0 is normal
  int TEXT_BOX = 0;      // box style
  std::string SCRIPT;    // overwritten with the script file's line before the row is shown
  std::string VOICE;
  [[nodiscard]] bool IsEmpty() const { return TEXT_SPEED == 0 && TEXT_BOX == 0; }
  VT_RECORD(VN_TALKBOX_DATA, TEXT_SPEED, TEXT_BOX, SCRIPT, VOICE)
};

struct VN_CUTSCENE_DATA {
  int CUT_CHECK = 0;  // 1: take it down at the next row without a cut scene
  int CUT_NAME = 0;   // cut-scene number, 0 none
  int CUT_X = 0;
  int CUT_Y = 0;
  [[nodiscard]] bool IsEmpty() const { return CUT_NAME == 0 && CUT_CHECK == 0; }
  void Clear() {
    CUT_CHECK = 0;
    CUT_NAME = 0;
  }
  VT_RECORD(VN_CUTSCENE_DATA, CUT_CHECK, CUT_NAME, CUT_X, CUT_Y)
};

struct VN_SELECT_DATA {
  VN_SELECT_DATA() = default;
  VN_SELECT_DATA(const VN_SELECT_DATA&) = default;
  VN_SELECT_DATA& operator=(const VN_SELECT_DATA&) = default;
  virtual ~VN_SELECT_DATA() = default;

  int SELECT_CODE = 0;   // choice group
  int SELECT_INDEX = 0;  // the choice's own code
  int INDEX_BUTTON = 0;  // row of the branch head this choice leads to
  int QTY = 0;           // price, 0 free
  int ADVERTISEMENT = 0;
  float TIME_LIMIT = 0;
  int HIDDEN = 0;
  VT_RECORD(VN_SELECT_DATA, SELECT_CODE, SELECT_INDEX, INDEX_BUTTON, QTY, ADVERTISEMENT, TIME_LIMIT, HIDDEN)
};

// One direction row. Polymorphic: the stepper keeps rows of its subclass's row type.
struct VN_EPISODE_DATA {
  VN_EPISODE_DATA() = default;
  VN_EPISODE_DATA(const VN_EPISODE_DATA&) = default;
  VN_EPISODE_DATA& operator=(const VN_EPISODE_DATA&) = default;
  virtual ~VN_EPISODE_DATA() = default;

  int INDEX = 0;
  int SCRIPT_TYPE = 0;  // 0: every path plays it; otherwise the choice branch it belongs to
  int ESCAPE = 0;       // 1: the last row played
  std::string BGM;
  std::string SOUND;
  int VIB = 0;
  VN_BG_DATA BG;
  VN_TALKBOX_DATA TEXT;
  VN_CHARACTER_DATA CHARACTER;
  VN_CUTSCENE_DATA CUT_SCENE;
  VN_SELECT_DATA SELECT;
  VT_RECORD(VN_EPISODE_DATA, INDEX, SCRIPT_TYPE, ESCAPE, BGM, SOUND, VIB, BG, TEXT, CHARACTER, CUT_SCENE, SELECT)
};

struct EPISODE_DATA : VN_EPISODE_DATA {
  int BAD_INDEX = 0;  // a bad ending that choosing into this row records

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visitor) {
    VN_EPISODE_DATA::VisitFields(self, visitor);
    visitor("BAD_INDEX", self.BAD_INDEX);
  }
  static constexpr std::string_view kRecordName = "EPISODE_DATA";
};

struct VN_SCRIPT_DATA {
  int INDEX = 0;
  std::string SCRIPT;
  VT_RECORD(VN_SCRIPT_DATA, INDEX, SCRIPT)
};

}  // namespace Vantor
