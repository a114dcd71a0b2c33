#pragma once
// The game's screen. On the desktop a window: portrait, the 720 x 1280 design size scaled to fit the display.
// It turns SDL's events into the app's input (the mouse is the primary pointer, Escape the back key) and
// presents the finished frame scaled and letterboxed into the window. The game sees the letterboxed
// area as its screen: the device size is that area's, and pointer positions are measured from its
// bottom-left corner. In the browser a canvas of the design size that the page letterboxes; the
// pointer, touches and keys are mapped the same way.

#include <memory>
#include <string>

namespace engine {

class App;
class FrameRenderer;

// The desktop's window (SDL2) or the browser's canvas: one backend is built in.
class Window {
 public:
  static constexpr int kDesignWidth = 720;
  static constexpr int kDesignHeight = 1280;

  // Opens the window; returns null (with the reason in `error`) when no display can be had.
  static std::unique_ptr<Window> Open(const std::string& title, std::string& error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Feeds pending window events to the input queue; asks the app to quit when the window closes.
  void PumpEvents(App& app);
  // Sleeps until a window event or a FrameDemand signal comes, or `seconds` pass; true when
  // something came.
  bool WaitEvents(double seconds);
  // Shows `frame` scaled into the letterboxed area, with black bars around it; uploads only what
  // changed and presents nothing when nothing did.
  void Present(const FrameRenderer& frame);

  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;

  struct Backend;

 private:
  Window();
  std::unique_ptr<Backend> backend_;
};

}  // namespace engine
