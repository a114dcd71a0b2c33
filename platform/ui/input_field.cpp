/*
 * Edits a line of text from the frame's input snapshot and shows it through a label. Update builds
 * the next text from Backspace, typed characters and the limit, and only a real difference is
 * stored, shown and reported to the change handlers. SetValue takes the same path for text set by
 * code. Show derives the label's content from the value, the selection and the blink timer, so it
 * has to run after any of them changes what is seen.
 */
#include "platform/app/frame_demand.h"
#include "platform/ui/input_field.h"

#include "platform/app/input.h"
#include "platform/app/time.h"
#include "platform/scene/scene_object.h"
#include "platform/templates/register.h"
#include "platform/ui/camera.h"
#include "platform/ui/handler_list.h"
#include "platform/ui/label.h"
#include "platform/ui/text_layout.h"

namespace engine {
namespace {
// Shared by all fields: RunHandlers receives it with each call, and handlers read it through
// current().
UIInput* g_current = nullptr;
constexpr double kBlink = 0.5;  // seconds the caret shows, then hides

}  // namespace

std::size_t Utf8Count(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += Utf8Length(s, i)) ++n;
  return n;
}

// The cut falls between characters, never inside one. With "aéb" and n = 2, i goes 0, 1, 3, so the
// three bytes of "aé" are kept. A shorter text comes back whole.
std::string Utf8Truncate(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) i += Utf8Length(s, i);
  return s.substr(0, i);
}

void UIInput::Describe(ComponentType<UIInput>& t) {
  t.Field("label", &UIInput::label);
  t.Field("characterLimit", &UIInput::characterLimit);
  t.Field("defaultText", &UIInput::defaultText);
  t.Custom("value", [](UIInput& in, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (!v.is_string()) return ctx.Error(where, "expected a text");
    // Stored directly, so loading runs no change handlers; Awake applies the limit later, when
    // characterLimit has been read too.
    in.value_ = v.get<std::string>();
  });
  HandlerListField(t, "onSubmit", &UIInput::onSubmit);
  HandlerListField(t, "onChange", &UIInput::onChange);
}

UIInput* UIInput::current() { return g_current; }

void UIInput::Awake() {
  if (characterLimit > 0) value_ = Utf8Truncate(value_, static_cast<std::size_t>(characterLimit));
  Show();
}

// The label may have been set after waking.
void UIInput::Start() { Show(); }

void UIInput::SetValue(std::string text) {
  if (characterLimit > 0) text = Utf8Truncate(text, static_cast<std::size_t>(characterLimit));
  if (text == value_) return;
  value_ = std::move(text);
  Show();
  Changed();
}

void UIInput::Changed() { RunHandlers(onChange, g_current, this); }

void UIInput::SetSelected(bool selected) {
  if (UICamera* cam = UICamera::main()) {
    if (selected) cam->SetSelectedObject(&gameObject());
    if (!selected && cam->selectedObject() == &gameObject()) cam->SetSelectedObject(nullptr);
  }
  // Without a camera (or when the camera already agreed) the flag is set here.
  OnSelect(selected);
}

void UIInput::OnSelect(bool selected) {
  // SetSelected can reach this twice, through the camera and by its own call; the second one stops
  // here and does not restart the blink.
  if (selected_ == selected) return;
  selected_ = selected;
  blink_ = 0;
  Show();
}

void UIInput::Update() {
  if (!selected_) return;
  const InputSnapshot& in = Input::current();
  std::string next = value_;
  if (in.backspacePressed && !next.empty()) {
    // Walks from the front to find where the last character starts, so a character of several
    // bytes is erased whole.
    std::size_t last = 0;
    for (std::size_t i = 0; i < next.size(); i += Utf8Length(next, i)) last = i;
    next.erase(last);
  }
  for (char c : in.text) {
    if (c == '\n' || c == '\r') continue;
    next += c;
  }
  // Cutting after the typed characters are appended keeps the front of the text: at the limit, new
  // characters are dropped and old ones stay.
  if (characterLimit > 0) next = Utf8Truncate(next, static_cast<std::size_t>(characterLimit));
  const bool changed = next != value_;
  const double before = blink_;
  blink_ += Time::deltaTime();
  if (changed) {
    value_ = std::move(next);
    // Restarting the timer keeps the caret visible right after an edit.
    blink_ = 0;
  }
  // Compares the number of the half-second interval before and after: 0.49 to 0.51 goes from 0 to
  // 1, so the label is refreshed; 0.51 to 0.60 stays at 1 and costs nothing.
  const bool caret_flipped =
      static_cast<long long>(before / kBlink) != static_cast<long long>(blink_ / kBlink);
  if (changed || caret_flipped) Show();
  if (changed) Changed();
  // The caret blinks while the field is edited.
  FrameDemand::In(kBlink - std::fmod(blink_, kBlink));
  // Comes after the change handling, so text typed in the same frame as Return is already stored
  // when the submit handlers run.
  if (in.returnPressed) {
    RunHandlers(onSubmit, g_current, this);
  }
}

void UIInput::Show() {
  if (label == nullptr) return;
  label->supportEncoding = false;
  if (!selected_ && value_.empty()) {
    label->SetText(defaultText);
    return;
  }
  // Even intervals show the caret: 0 to 0.5 seconds shown, 0.5 to 1 hidden.
  const bool caret = selected_ && static_cast<long long>(blink_ / kBlink) % 2 == 0;
  label->SetText(value_ + (caret ? "|" : ""));
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UIInput, "UIInput")
