/*
 * Measures and draws SVG documents, in one of two builds. With librsvg, Parse checks the document
 * and its size for both SvgSize and RenderSvg, and the latter draws it through Cairo and converts
 * the pixels to straight RGBA. Without librsvg, the same functions exist but return nothing and
 * set an error text, so callers need no conditional code of their own.
 */
#include "tools/pack/svg.h"

#ifdef VT_PACK_HAVE_RSVG
#include <librsvg/rsvg.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pack {

#ifdef VT_PACK_HAVE_RSVG

bool SvgRenderingAvailable() { return true; }

namespace {

// The parsed document and its size; the handle is the caller's to release.
RsvgHandle* Parse(std::span<const std::uint8_t> svg, int& width, int& height, std::string& error) {
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(svg.data(), svg.size(), &gerror);
  if (handle == nullptr) {
    error = std::string("not a readable SVG: ") + (gerror != nullptr ? gerror->message : "unknown error");
    if (gerror != nullptr) g_error_free(gerror);
    return nullptr;
  }
  double w = 0;
  double h = 0;
  // Each side must be from 1 to 8192 pixels, which also bounds the memory a drawing takes. The
  // handle is released here, because the caller gets only null.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1 || w > 8192 || h > 8192) {
    g_object_unref(handle);
    error = "the SVG gives no usable width and height";
    return nullptr;
  }
  // Rounded to whole pixels: a width of 99.6 becomes 100.
  width = static_cast<int>(std::lround(w));
  height = static_cast<int>(std::lround(h));
  return handle;
}

}  // namespace

std::optional<std::pair<int, int>> SvgSize(std::span<const std::uint8_t> svg, std::string& error) {
  int w = 0;
  int h = 0;
  RsvgHandle* handle = Parse(svg, w, h, error);
  if (handle == nullptr) return std::nullopt;
  g_object_unref(handle);
  return std::pair{w, h};
}

std::optional<Image> RenderSvg(std::span<const std::uint8_t> svg, std::string& error) {
  Image image;
  RsvgHandle* handle = Parse(svg, image.width, image.height, error);
  if (handle == nullptr) return std::nullopt;
  GError* gerror = nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_t* cr = cairo_create(surface);
  // The drawing is fitted to the rounded size, so it matches the surface.
  RsvgRectangle viewport{0, 0, static_cast<double>(image.width), static_cast<double>(image.height)};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror) != 0;
  // Released before `ok` is tested, so both outcomes are covered; the surface lives on until its
  // pixels are copied.
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    error = std::string("the SVG cannot be drawn: ") + (gerror != nullptr ? gerror->message : "unknown error");
    if (gerror != nullptr) g_error_free(gerror);
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  // Cairo requires a flush before its pixel memory is read directly.
  cairo_surface_flush(surface);
  // Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA.
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t px = 0;
      // Rows are found by stride, which may be larger than width * 4.
      std::memcpy(&px, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
      std::uint32_t a = px >> 24;
      auto un = [&](std::uint32_t c) {
        // Divides the alpha back out, with a / 2 added to round to nearest: c = 64 at a = 128
        // gives (16320 + 64) / 128 = 128. A fully clear pixel becomes 0, which avoids dividing by
        // zero.
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
      };
      auto* out = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      out[0] = un((px >> 16) & 0xff);
      out[1] = un((px >> 8) & 0xff);
      out[2] = un(px & 0xff);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

#else

bool SvgRenderingAvailable() { return false; }

std::optional<Image> RenderSvg(std::span<const std::uint8_t>, std::string& error) {
  error = "SVG sources need librsvg, which this build did not find (install librsvg2-dev and reconfigure)";
  return std::nullopt;
}

std::optional<std::pair<int, int>> SvgSize(std::span<const std::uint8_t> svg, std::string& error) {
  // Called only for its error text, so both functions give the same message.
  RenderSvg(svg, error);
  return std::nullopt;
}

#endif

}  // namespace pack
