#pragma once
// The desktop window: portrait, the 720 x 1280 design size scaled to fit the display. It turns
// SDL's events into the app's input (the mouse is the primary pointer, Escape the back key) and
// presents the finished frame scaled and letterboxed into the window. The game sees the letterboxed
// area as its screen: the device size is that area's, and pointer positions are measured from its
// bottom-left corner.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class App;
class FrameRenderer;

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
  void Clear(Color background);
  void Present();
  // Shows `frame` scaled into the letterboxed area, with black bars around it; uploads only what
  // changed and presents nothing when nothing did.
  void Present(const FrameRenderer& frame);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  void UpdateViewport();
  SDL_Texture* frame_texture_ = nullptr;
  bool stale_ = true;
  std::uint32_t wake_event_ = 0;  // posted by other threads to end a wait  // the window must be shown again
                                  // even if the frame did not change
  int width_ = kDesignWidth;
  int height_ = kDesignHeight;
  // The letterboxed area in output pixels, from the top-left corner.
  int view_x_ = 0;
  int view_y_ = 0;
  int view_w_ = kDesignWidth;
  int view_h_ = kDesignHeight;
};

}  // namespace engine
