"""Renders an SVG document to rows of RGBA pixels with the system's librsvg (the library the
packer renders demo pictures with), for the atlas scripts that reuse demo art."""
import ctypes
import ctypes.util


class _Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("width", ctypes.c_double),
                ("height", ctypes.c_double)]


def _lib(name, fallback):
    return ctypes.CDLL(ctypes.util.find_library(name) or fallback)


def render(svg_text, width, height):
    rsvg = _lib("rsvg-2", "librsvg-2.so.2")
    cairo = _lib("cairo", "libcairo.so.2")
    gobject = _lib("gobject-2.0", "libgobject-2.0.so.0")
    rsvg.rsvg_handle_new_from_data.restype = ctypes.c_void_p
    rsvg.rsvg_handle_render_document.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(_Rect),
                                                 ctypes.c_void_p]
    cairo.cairo_image_surface_create.restype = ctypes.c_void_p
    cairo.cairo_create.restype = ctypes.c_void_p
    cairo.cairo_create.argtypes = [ctypes.c_void_p]
    cairo.cairo_image_surface_get_data.restype = ctypes.POINTER(ctypes.c_ubyte)
    cairo.cairo_image_surface_get_data.argtypes = [ctypes.c_void_p]
    cairo.cairo_image_surface_get_stride.argtypes = [ctypes.c_void_p]
    for f in (cairo.cairo_destroy, cairo.cairo_surface_destroy, cairo.cairo_surface_flush):
        f.argtypes = [ctypes.c_void_p]
    gobject.g_object_unref.argtypes = [ctypes.c_void_p]
    data = svg_text.encode("utf-8")
    handle = rsvg.rsvg_handle_new_from_data(data, ctypes.c_size_t(len(data)), None)
    if not handle:
        raise ValueError("librsvg cannot read the picture")
    surface = cairo.cairo_image_surface_create(0, width, height)   # ARGB32, premultiplied
    cr = cairo.cairo_create(surface)
    ok = rsvg.rsvg_handle_render_document(handle, cr, ctypes.byref(_Rect(0, 0, width, height)), None)
    cairo.cairo_surface_flush(surface)
    stride = cairo.cairo_image_surface_get_stride(surface)
    raw = ctypes.string_at(cairo.cairo_image_surface_get_data(surface), stride * height)
    cairo.cairo_destroy(cr)
    cairo.cairo_surface_destroy(surface)
    gobject.g_object_unref(handle)
    if not ok:
        raise ValueError("librsvg cannot draw the picture")
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            b, g, r, a = raw[y * stride + x * 4:y * stride + x * 4 + 4]
            row.append((0, 0, 0, 0) if a == 0 else (min(255, r * 255 // a), min(255, g * 255 // a),
                                                   min(255, b * 255 // a), a))
        rows.append(row)
    return rows
