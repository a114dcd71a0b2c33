/*
 * Implements Window on SDL2, with the SDL handles and the view geometry kept in Backend. Open
 * creates them, PumpEvents feeds SDL's events to the app, and Present copies the finished frame
 * into a texture and draws it between black bars. The letterboxed area in Backend ties input to
 * output: pointer positions are measured inside the same rectangle the frame is drawn into, so
 * both follow a resize together. WaitEvents lets the caller sleep until there is input or a
 * FrameDemand signal, without taking events off the queue.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"
#include "platform/app/device.h"
#include "platform/app/frame_demand.h"
#include "platform/app/input.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/window.h"

namespace engine {

// Keeps SDL's types out of window.h. The handles are raw pointers that this struct does not free;
// Window's destructor does, while the Backend is still alive.
struct Window::Backend {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame_texture = nullptr;
  bool stale = true;             // the window must be shown again even if the frame did not change
  std::uint32_t wake_event = 0;  // posted by other threads to end a wait
  // Renderer output in pixels, bars included; the design size holds until UpdateViewport measures
  // it.
  int width = kDesignWidth;
  int height = kDesignHeight;
  // The letterboxed area in output pixels, from the top-left corner.
  int view_x = 0;
  int view_y = 0;
  int view_w = kDesignWidth;
  int view_h = kDesignHeight;

  void UpdateViewport();
};

// The Backend exists before a handle is made, so the destructor can read it however far Open got.
Window::Window() : backend_(std::make_unique<Backend>()) {}

int Window::width() const { return backend_->width; }
int Window::height() const { return backend_->height; }

std::unique_ptr<Window> Window::Open(const std::string& title, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Fit the portrait design size into 90% of the display, keeping its shape.
  int w = kDesignWidth / 2;
  // This half-size window is the fallback for a display whose usable bounds cannot be had.
  int h = kDesignHeight / 2;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    // Taking the smaller ratio keeps both sides within 90%: 1280 x 800 usable gives min(1.6,
    // 0.5625) and a window of 405 x 720.
    const double scale = std::min(usable.w * 0.9 / kDesignWidth, usable.h * 0.9 / kDesignHeight);
    w = static_cast<int>(kDesignWidth * scale);
    h = static_cast<int>(kDesignHeight * scale);
  }
  std::unique_ptr<Window> win(new Window());
  win->backend_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                           h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (win->backend_->window == nullptr) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The -1 lets SDL choose the first driver that supports vsync; the software renderer below is
  // the second try.
  win->backend_->renderer = SDL_CreateRenderer(win->backend_->window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (win->backend_->renderer == nullptr)
    win->backend_->renderer = SDL_CreateRenderer(win->backend_->window, -1, SDL_RENDERER_SOFTWARE);
  if (win->backend_->renderer == nullptr) {
    error = SDL_GetError();
    // Leaving here destroys win, which closes the window and shuts the video subsystem down.
    return nullptr;
  }
  win->backend_->UpdateViewport();
  // The number is reserved for this program, so a wake-up cannot be mistaken for input: PumpEvents
  // drops it in its default case.
  win->backend_->wake_event = SDL_RegisterEvents(1);
  return win;
}

// Fits the design shape into the output and centres it. At 1920 x 1080 the scale is 0.84375, so
// the area is 608 x 1080 (607.5 rounded) and starts at x = 656.
void Window::Backend::UpdateViewport() {
  SDL_GetRendererOutputSize(renderer, &width, &height);
  const double scale =
      std::min(static_cast<double>(width) / kDesignWidth, static_cast<double>(height) / kDesignHeight);
  // At least one pixel each way, so the area and the screen size given to the game are not zero
  // even when the output is tiny.
  view_w = std::max(1, static_cast<int>(kDesignWidth * scale + 0.5));
  view_h = std::max(1, static_cast<int>(kDesignHeight * scale + 0.5));
  view_x = (width - view_w) / 2;
  view_y = (height - view_h) / 2;
  // The game is told the size of the letterboxed area, which is also the range pointer positions
  // are measured in.
  Device::info().screenWidth = view_w;
  Device::info().screenHeight = view_h;
}

// Runs from the innermost handle outwards: destroying the renderer would free its textures, and
// the texture handle could not be used after that.
Window::~Window() {
  if (backend_->frame_texture != nullptr) SDL_DestroyTexture(backend_->frame_texture);
  if (backend_->renderer != nullptr) SDL_DestroyRenderer(backend_->renderer);
  if (backend_->window != nullptr) SDL_DestroyWindow(backend_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Drains the queue without waiting, so input that piled up since the last call reaches the app in
// the order it came.
void Window::PumpEvents(App& app) {
  SDL_Event e;
  int win_w = 1;
  int win_h = 1;
  SDL_GetWindowSize(backend_->window, &win_w, &win_h);
  // Window coordinates to pixels of the letterboxed area from its bottom-left corner.
  const auto to_pixels = [&](int x, int y) {
    // Window units and output pixels differ on a high-DPI display. With twice as many pixels as
    // units and view_x 100, a click at x = 200 lands at 400 - 100 = 300.
    const float sx = static_cast<float>(backend_->width) / static_cast<float>(std::max(win_w, 1));
    const float sy = static_cast<float>(backend_->height) / static_cast<float>(std::max(win_h, 1));
    const float px = static_cast<float>(x) * sx - static_cast<float>(backend_->view_x);
    const float py = static_cast<float>(y) * sy - static_cast<float>(backend_->view_y);
    // Turns the y axis over: the top edge of the area gives view_h and the bottom edge 0.
    return Vec2{px, static_cast<float>(backend_->view_h) - py};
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
      // Motion is posted with or without a button held.
      case SDL_MOUSEMOTION:
        Input::PostPointerMove(to_pixels(e.motion.x, e.motion.y));
        break;
      case SDL_KEYDOWN:
        // AC_BACK is the back key that phones and some keyboards send; it counts as Escape.
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::PostKey(Key::kBack);
        if (e.key.keysym.sym == SDLK_LEFT) Input::PostKey(Key::kLeftArrow);
        if (e.key.keysym.sym == SDLK_BACKSPACE) Input::PostKey(Key::kBackspace);
        if (e.key.keysym.sym == SDLK_RETURN) Input::PostKey(Key::kReturn);
        break;
      case SDL_TEXTINPUT:
        // Typed characters come through this event, already composed as UTF-8; the key cases above
        // carry only control keys.
        Input::PostText(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.PostFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.PostFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) backend_->UpdateViewport();
        // The window system may have dropped what was shown: show the frame again.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
          backend_->stale = true;
        }
        break;
      default:
        break;
    }
  }
}

bool Window::WaitEvents(double seconds) {
  // SDL had no event number left, so signals cannot wake its wait. FrameDemand's own wait is used
  // in slices of at most 10 ms, which lets the caller get back to window events soon.
  if (backend_->wake_event == static_cast<std::uint32_t>(-1))
    return FrameDemand::Wait(std::min(seconds, 0.01));
  // Signals from now on post an event, so one that comes before the wait still ends it.
  FrameDemand::SetWaker([type = backend_->wake_event] {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  });
  // Catches a signal raised before the waker was in place, which posted no event.
  bool woke = FrameDemand::Signalled();
  if (!woke) {
    // Negative waits become 0 and long ones stop at 3600 s, or 3600000 ms; part of a millisecond
    // rounds up, so 0.0002 s waits 1 ms.
    const int ms = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 3600.0) * 1000));
    woke = SDL_WaitEventTimeout(nullptr, ms) == 1;
    // Asked again because a signal counts even if its event could not be queued.
    woke = FrameDemand::Signalled() || woke;
  }
  // Takes the waker away so later signals do not fill the queue with wake events.
  FrameDemand::SetWaker({});
  return woke;
}

void Window::Present(const FrameRenderer& frame) {
  const Image& pixels = frame.frame();
  bool whole = false;
  if (backend_->frame_texture == nullptr) {
    // Must precede the creation: a texture takes its scaling mode from the hint at that moment.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    backend_->frame_texture = SDL_CreateTexture(backend_->renderer, SDL_PIXELFORMAT_RGBA32,
                                                SDL_TEXTUREACCESS_STREAMING, pixels.width(), pixels.height());
    if (backend_->frame_texture == nullptr) return;
    // The fresh texture needs the full frame once, whatever the damage list says.
    whole = true;
  }
  // A frame that changed nothing shows nothing new, unless the window lost what it showed.
  if (!frame.changed() && !whole && !backend_->stale) return;
  if (whole) {
    SDL_UpdateTexture(backend_->frame_texture, nullptr, pixels.pixels(), pixels.width() * 4);
  } else {
    for (const PixelRect& r : frame.damage()) {
      const SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
      // The pointer starts at the rectangle's first pixel while the pitch stays a full frame row,
      // so SDL steps down the frame correctly.
      SDL_UpdateTexture(backend_->frame_texture, &area, pixels.At(r.x0, r.y0), pixels.width() * 4);
    }
  }
  backend_->stale = false;
  // Clears the full output, since the copy below covers only the area between the bars.
  SDL_SetRenderDrawColor(backend_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(backend_->renderer);
  const SDL_Rect dst{backend_->view_x, backend_->view_y, backend_->view_w, backend_->view_h};
  SDL_RenderCopy(backend_->renderer, backend_->frame_texture, nullptr, &dst);
  SDL_RenderPresent(backend_->renderer);
}

}  // namespace engine
