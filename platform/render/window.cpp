/*
 * Runs the game's SDL window, from opening it to showing finished frames. Each SDL event drained
 * from the queue becomes app input or a window change, while a wait can be ended by SDL or by a
 * FrameDemand signal. UpdateViewport works out the letterboxed area that both pointer mapping and
 * drawing use, so it runs on opening and on each size change. Events that may have lost the
 * picture set stale_, which makes the next Present of a frame draw even when nothing changed.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"
#include "platform/app/device.h"
#include "platform/app/frame_demand.h"
#include "platform/app/input.h"
#include "platform/render/frame_renderer.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const std::string& title, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Fit the portrait design size into 90% of the display, keeping its shape.
  int w = kDesignWidth / 2;
  // Half the design size stands when the display's usable area cannot be read.
  int h = kDesignHeight / 2;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    // The tighter side decides: a usable area of 1600 x 1000 gives min(2.0, 0.703125), so the
    // window opens at 506 x 900.
    const double scale = std::min(usable.w * 0.9 / kDesignWidth, usable.h * 0.9 / kDesignHeight);
    w = static_cast<int>(kDesignWidth * scale);
    h = static_cast<int>(kDesignHeight * scale);
  }
  std::unique_ptr<Window> win(new Window());
  win->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (win->window_ == nullptr) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  win->renderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_PRESENTVSYNC);
  // Without a vsynced renderer, SDL's software one is tried before giving up.
  if (win->renderer_ == nullptr) win->renderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_SOFTWARE);
  if (win->renderer_ == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  win->UpdateViewport();
  // SDL answers -1 as unsigned when no event number is left; WaitEvents checks for that.
  win->wake_event_ = SDL_RegisterEvents(1);
  return win;
}

// Measures the renderer's output, which on a high-DPI display has more pixels than the window has
// units. An output of 1000 x 1280 gives scale 1, a 720 x 1280 area and bars of 140 on the left and
// right.
void Window::UpdateViewport() {
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  const double scale =
      std::min(static_cast<double>(width_) / kDesignWidth, static_cast<double>(height_) / kDesignHeight);
  view_w_ = std::max(1, static_cast<int>(kDesignWidth * scale + 0.5));
  view_h_ = std::max(1, static_cast<int>(kDesignHeight * scale + 0.5));
  view_x_ = (width_ - view_w_) / 2;
  view_y_ = (height_ - view_h_) / 2;
  Device::info().screenWidth = view_w_;
  Device::info().screenHeight = view_h_;
}

// The texture belongs to the renderer and the renderer to the window, so they go in that order.
// The null tests let a partly opened window be destroyed.
Window::~Window() {
  if (frame_texture_ != nullptr) SDL_DestroyTexture(frame_texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PumpEvents(App& app) {
  SDL_Event e;
  int win_w = 1;
  int win_h = 1;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  // Window coordinates to pixels of the letterboxed area from its bottom-left corner.
  const auto to_pixels = [&](int x, int y) {
    // Mouse positions come in window units, so they are scaled to output pixels first. With a 500
    // wide window, a 1000 wide output and view_x_ 140, x = 250 becomes 500 - 140 = 360.
    const float sx = static_cast<float>(width_) / static_cast<float>(std::max(win_w, 1));
    const float sy = static_cast<float>(height_) / static_cast<float>(std::max(win_h, 1));
    const float px = static_cast<float>(x) * sx - static_cast<float>(view_x_);
    const float py = static_cast<float>(y) * sy - static_cast<float>(view_y_);
    // SDL's y runs down and the game's runs up. A position over the bars falls outside the area's
    // range and is still passed on.
    return Vec2{px, static_cast<float>(view_h_) - py};
  };
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        app.Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) Input::PostPointerDown(to_pixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) Input::PostPointerUp(to_pixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        Input::PostPointerMove(to_pixels(e.motion.x, e.motion.y));
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::PostKey(Key::kBack);
        if (e.key.keysym.sym == SDLK_LEFT) Input::PostKey(Key::kLeftArrow);
        if (e.key.keysym.sym == SDLK_BACKSPACE) Input::PostKey(Key::kBackspace);
        if (e.key.keysym.sym == SDLK_RETURN) Input::PostKey(Key::kReturn);
        break;
      case SDL_TEXTINPUT:
        Input::PostText(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.PostFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.PostFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateViewport();
        // The window system may have dropped what was shown: show the frame again.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
          stale_ = true;
        }
        break;
      default:
        break;
    }
  }
}

bool Window::WaitEvents(double seconds) {
  // With no wake event a signal could not end an SDL wait, so this waits on signals alone, at most
  // 10 ms, since window events cannot end it.
  if (wake_event_ == static_cast<std::uint32_t>(-1)) return FrameDemand::Wait(std::min(seconds, 0.01));
  // Signals from now on post an event, so one that comes before the wait still ends it.
  FrameDemand::SetWaker([type = wake_event_] {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  });
  bool woke = FrameDemand::Signalled();
  if (!woke) {
    // Rounds up so a wait of 0.2 ms does not become 0 and return at once; the cap of an hour keeps
    // the number within an int.
    const int ms = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 3600.0) * 1000));
    // With a null event SDL leaves what came in the queue, for PumpEvents to read.
    woke = SDL_WaitEventTimeout(nullptr, ms) == 1;
    woke = FrameDemand::Signalled() || woke;
  }
  // Signals raised outside a wait then post no events into the queue.
  FrameDemand::SetWaker({});
  return woke;
}

// Fills the back buffer only; the colour is seen after Present().
void Window::Clear(Color c) {
  const auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F); };
  SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  SDL_RenderClear(renderer_);
}

void Window::Present() { SDL_RenderPresent(renderer_); }

void Window::Present(const FrameRenderer& frame) {
  const Image& pixels = frame.frame();
  bool whole = false;
  if (frame_texture_ == nullptr) {
    // SDL reads this hint when a texture is created, so it has to be set first.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    frame_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                       pixels.width(), pixels.height());
    if (frame_texture_ == nullptr) return;
    // A new texture holds no picture yet, so the damaged parts alone would not fill it.
    whole = true;
  }
  // A frame that changed nothing shows nothing new, unless the window lost what it showed.
  if (!frame.changed() && !whole && !stale_) return;
  if (whole) {
    SDL_UpdateTexture(frame_texture_, nullptr, pixels.pixels(), pixels.width() * 4);
  } else {
    // When only stale_ brought us here the damage is empty: nothing is uploaded and the texture's
    // picture is drawn again.
    for (const PixelRect& r : frame.damage()) {
      const SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
      SDL_UpdateTexture(frame_texture_, &area, pixels.At(r.x0, r.y0), pixels.width() * 4);
    }
  }
  stale_ = false;
  // SDL does not promise to keep the back buffer after presenting, so the black bars are painted
  // anew each time.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{view_x_, view_y_, view_w_, view_h_};
  SDL_RenderCopy(renderer_, frame_texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

}  // namespace engine
