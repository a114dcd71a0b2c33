#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"
#include "platform/app/device.h"
#include "platform/app/frame_demand.h"
#include "platform/app/input.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/window.h"

// The canvas holds the design frame at its own size; the page scales and letterboxes it (see
// web/index.html). Only the damaged rows and columns are copied into it.
// clang-format off
EM_JS(int, vt_canvas_open, (int width, int height), {
  const canvas = document.getElementById("canvas");
  if (!canvas) return 0;
  canvas.width = width;
  canvas.height = height;
  Module.vtCanvas = {canvas: canvas, context: canvas.getContext("2d", {alpha: false})};
  return Module.vtCanvas.context ? 1 : 0;
});
EM_JS(void, vt_canvas_put, (const std::uint8_t* pixels, int stride, int x, int y, int w, int h), {
  const c = Module.vtCanvas;
  const area = new ImageData(w, h);
  for (let row = 0; row < h; ++row) {
    const from = pixels + (y + row) * stride + x * 4;
    area.data.set(HEAPU8.subarray(from, from + w * 4), row * w * 4);
  }
  c.context.putImageData(area, x, y);
});
// Where a page position falls on the canvas, in design pixels from its top-left corner.
EM_JS(void, vt_canvas_map, (double client_x, double client_y, float* out), {
  const box = Module.vtCanvas.canvas.getBoundingClientRect();
  HEAPF32[out >> 2] = (client_x - box.left) * Module.vtCanvas.canvas.width / Math.max(box.width, 1);
  HEAPF32[(out >> 2) + 1] = (client_y - box.top) * Module.vtCanvas.canvas.height / Math.max(box.height, 1);
});
// clang-format on

namespace engine {

struct Window::Backend {
  bool stale = true;  // the canvas must be filled whole (first frame)
  bool touching = false;
  long touch_id = -1;  // the touch that is the pointer; other fingers are ignored
  bool came = false;   // an event arrived since the last wait
};

namespace {

Vec2 ToPixels(double client_x, double client_y) {
  float p[2] = {0, 0};
  vt_canvas_map(client_x, client_y, p);
  // The game measures from the bottom-left corner.
  return {p[0], static_cast<float>(Window::kDesignHeight) - p[1]};
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  auto* b = static_cast<Window::Backend*>(data);
  b->came = true;
  const Vec2 at = ToPixels(e->clientX, e->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) Input::PostPointerDown(at);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) Input::PostPointerUp(at);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) Input::PostPointerMove(at);
  return EM_TRUE;
}

// The first finger is the pointer, as a phone's engine makes it; a touch that ends is a release.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  auto* b = static_cast<Window::Backend*>(data);
  b->came = true;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged == 0) continue;
    const Vec2 at = ToPixels(t.clientX, t.clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !b->touching) {
      b->touching = true;
      b->touch_id = t.identifier;
      Input::PostPointerDown(at);
    } else if (t.identifier == b->touch_id && b->touching) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        Input::PostPointerMove(at);
      } else {
        b->touching = false;
        Input::PostPointerUp(at);
      }
    }
  }
  return EM_TRUE;  // no mouse events are made up from the touch, and the page does not scroll
}

EM_BOOL OnKey(int /*type*/, const EmscriptenKeyboardEvent* e, void* data) {
  static_cast<Window::Backend*>(data)->came = true;
  const std::string key = e->key;
  if (key == "Escape" || key == "GoBack" || key == "BrowserBack") {
    Input::PostKey(Key::kBack);
  } else if (key == "ArrowLeft") {
    Input::PostKey(Key::kLeftArrow);
  } else if (key == "Backspace") {
    Input::PostKey(Key::kBackspace);
  } else if (key == "Enter") {
    Input::PostKey(Key::kReturn);
  } else if (key.size() >= 1 && (e->ctrlKey == 0 && e->metaKey == 0 && e->altKey == 0) &&
             (key.size() == 1 || static_cast<unsigned char>(key[0]) >= 0x80)) {
    Input::PostText(key);  // a typed character (one code point, in UTF-8)
  } else {
    return EM_FALSE;  // the browser's own keys (reload, tabs) stay the browser's
  }
  return EM_TRUE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* /*e*/, void* data) {
  static_cast<Window::Backend*>(data)->came = true;
  if (App* app = App::Current()) app->PostFocus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

}  // namespace

Window::Window() : backend_(std::make_unique<Backend>()) {}

Window::~Window() { emscripten_html5_remove_all_event_listeners(); }

int Window::width() const { return kDesignWidth; }
int Window::height() const { return kDesignHeight; }

std::unique_ptr<Window> Window::Open(const std::string& title, std::string& error) {
  if (vt_canvas_open(kDesignWidth, kDesignHeight) == 0) {
    error = "the page has no canvas to draw on";
    return nullptr;
  }
  emscripten_set_window_title(title.c_str());
  std::unique_ptr<Window> win(new Window());
  Backend* b = win->backend_.get();
  const char* canvas = "#canvas";
  emscripten_set_mousedown_callback(canvas, b, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, b, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, b, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(canvas, b, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, b, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, b, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, b, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, b, EM_TRUE, OnKey);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, b, EM_TRUE, OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, b, EM_TRUE, OnFocus);
  // The canvas is the design frame: the game's screen is that size, whatever the page's zoom.
  Device::info().screenWidth = kDesignWidth;
  Device::info().screenHeight = kDesignHeight;
  return win;
}

void Window::PumpEvents(App& /*app*/) {
  // The page runs its events (input, answers of fetch, the canvas shown) only while the game yields
  // to it: once a frame at least, however busy the frames are.
  emscripten_sleep(0);
}

bool Window::WaitEvents(double seconds) {
  // The page runs its events only while the game yields to it, so the wait is a sleep in
  // short slices that ends when something came.
  backend_->came = false;
  const int total = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 3600.0) * 1000));
  int slept = 0;
  do {
    if (FrameDemand::Signalled()) return true;
    const int slice = std::min(total - slept, 4);
    emscripten_sleep(static_cast<unsigned>(std::max(slice, 0)));
    slept += std::max(slice, 1);
    if (backend_->came) return true;
  } while (slept < total);
  return FrameDemand::Signalled();
}

void Window::Present(const FrameRenderer& frame) {
  const Image& pixels = frame.frame();
  const int stride = pixels.width() * 4;
  if (backend_->stale) {
    vt_canvas_put(pixels.pixels(), stride, 0, 0, pixels.width(), pixels.height());
    backend_->stale = false;
    return;
  }
  for (const PixelRect& r : frame.damage()) {
    vt_canvas_put(pixels.pixels(), stride, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  }
}

}  // namespace engine
