#pragma once
// UIInput: a text field. A tap selects it; while selected it takes the keyboard's characters
// (engine::Input text), Backspace removes the last character and Return submits. The text never
// grows past `characterLimit` characters (not bytes); the label shows it with a blinking caret,
// or `defaultText` while empty and not selected. Typed brackets are shown as typed, never as tags.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/templates/handler.h"
#include "platform/templates/registry.h"
#include "platform/ui/event_handler.h"

namespace engine {

class UILabel;

class UIInput : public Component, public UIEventHandler {
 public:
  static void Describe(ComponentType<UIInput>& t);

  UILabel* label = nullptr;
  int characterLimit = 0;  // 0: no limit
  std::string defaultText;
  std::vector<Handler> onSubmit;
  std::vector<Handler> onChange;

  [[nodiscard]] const std::string& value() const { return value_; }
  // Sets the text (cut to the limit); the change handlers run when it changes.
  void SetValue(std::string text);
  [[nodiscard]] bool isSelected() const { return selected_; }
  void SetSelected(bool selected);
  // The input whose handlers are running, else null.
  static UIInput* current();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnSelect(bool selected) override;

 private:
  void Show();
  void Changed();
  std::string value_;
  bool selected_ = false;
  double blink_ = 0;
};

// Characters (UTF-8 code points) in `s`, and `s` cut to at most `n` of them.
std::size_t Utf8Count(const std::string& s);
std::string Utf8Truncate(const std::string& s, std::size_t n);

}  // namespace engine
