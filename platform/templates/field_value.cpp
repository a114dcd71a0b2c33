/*
 * Implements the parts of field reading that need no templates: number arrays, colours,
 * null-tolerant steps between a node and its transform, and type names for messages.
 */
#include "platform/templates/field_value.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/scene/scene_object.h"

namespace engine::detail {

// May already have written the first elements when it fails, so callers pass a scratch array. A
// shorter array leaves the rest of `out` alone.
bool ReadFloats(const nlohmann::json& v, float* out, int n) {
  if (!v.is_array() || v.empty() || v.size() > static_cast<std::size_t>(n)) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ReadColor(const nlohmann::json& v, Color& out) {
  if (v.is_array()) {
    float f[4] = {out.r, out.g, out.b, 1.0F};
    if (v.size() < 3 || !ReadFloats(v, f, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  if (!v.is_string()) return false;
  std::string s = v.get<std::string>();
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) return false;
  // Alpha starts opaque: "#FF8000" fills three bytes and gives (255, 128, 0, 255).
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < s.size() / 2; ++i) {
    const int hi = Hex(s[2 * i]);
    const int lo = Hex(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = Color::FromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

SceneObject* NodeOf(Transform* t) { return t == nullptr ? nullptr : &t->gameObject(); }
Transform* TransformOf(SceneObject* o) { return o == nullptr ? nullptr : &o->transform(); }

std::string ShortTypeName(const std::type_info& t) {
  int status = 0;
  // `__cxa_demangle` returns memory from malloc, hence the `free` deleter. "engine::UILabel" is
  // cut to "UILabel"; if demangling fails, the mangled name is used.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), &std::free);
  std::string s = status == 0 && name ? name.get() : t.name();
  const auto colon = s.rfind("::");
  return colon == std::string::npos ? s : s.substr(colon + 2);
}

}  // namespace engine::detail
