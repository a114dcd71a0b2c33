#pragma once
// The presenter interfaces of the episode stepper. Each end callback may run at once (nothing to
// animate) or on a later frame.

#include <functional>
#include <memory>
#include <vector>

#include "client/vn/ui_base_cvn_layer.h"
#include "client/vn/vn_records.h"

namespace Vantor {

using VNEndCallback = std::function<void()>;
using VNSelectList = std::vector<std::shared_ptr<VN_SELECT_DATA>>;

class UIBaseBackground : public UIBaseCVNLayer {
 public:
  // Calls `end` once the background is in place.
  virtual void UpdateUI(const VN_BG_DATA& data, VNEndCallback end) = 0;
};

class UIBaseCharacter : public UIBaseCVNLayer {
 public:
  virtual void UpdateUI(const VN_CHARACTER_DATA& data) = 0;
};

class UIBaseCutScene : public UIBaseCVNLayer {
 public:
  virtual void UpdateUI(const VN_CUTSCENE_DATA& data) = 0;
};

class UIBaseTalkBox : public UIBaseCVNLayer {
 public:
  // Calls `end` once the line has been shown in full.
  virtual void UpdateUI(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& text, VNEndCallback end) = 0;
};

// A full-screen text presenter with the talk box's contract.
class UIBaseScript : public UIBaseCVNLayer {
 public:
  virtual void UpdateUI(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& text, VNEndCallback end) = 0;
};

class UIBaseSelect : public UIBaseCVNLayer {
 public:
  virtual void UpdateUI(int selectCode, const VNSelectList& choices) = 0;
};

class UIBaseVNDebug : public UIBaseCVNLayer {
 public:
  virtual void UpdateUI(int rowNumber) = 0;
};

}  // namespace Vantor
