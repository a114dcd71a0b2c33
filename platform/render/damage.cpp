/*
 * Turns each draw list into comparable keys and works out where the frame can differ from the last
 * one. Update builds a key for every quad, strips the equal start and end of the old and new lists
 * and matches the rest in order by hash. The bounds of whatever stays unmatched, old or new, go to
 * AddDamage, which merges nearby rectangles. The new keys are kept for the next call, so the
 * caller has to repaint the returned areas each time or the frame falls behind the keys.
 */
#include "platform/render/damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace engine {
namespace {

// Rectangles further apart than this stay separate; closer ones are cheaper drawn as one.
constexpr long long kJoinSlack = 48LL * 48LL;
// Beyond this many rectangles the frame is redrawn as their bounding box.
constexpr std::size_t kMaxRects = 24;

// A plain cast rounds toward zero and would turn -0.5 into 0, not -1.
int Floor(float v) { return static_cast<int>(std::floor(v)); }
int Ceil(float v) { return static_cast<int>(std::ceil(v)); }

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Overlaps(const PixelRect& a, const PixelRect& b) { return a.Intersects(b); }

// The bits of a float, with -0 as 0 (memcpy: the browser build's C++ library has no bit_cast).
std::uint32_t Word(float v) {
  const float f = v == 0 ? 0.0F : v;
  std::uint32_t w = 0;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

}  // namespace

PixelRect QuadPixelBounds(const DrawQuad& q, const Rect* clip, int width, int height) {
  float x0 = q.dest.x;
  float y0 = q.dest.y;
  float x1 = q.dest.x + q.dest.width;
  float y1 = q.dest.y + q.dest.height;
  // A turned quad gets the upright box around it, about its centre. A 100 by 20 quad at (0, 0)
  // turned by 90 degrees has its centre at (50, 10) and half sizes 10 and 50, so it spans x 40 to
  // 60 and y -40 to 60. Full turns take the plain path.
  if (std::fmod(std::abs(q.angle), 360.0F) != 0) {
    const float rad = q.angle * std::numbers::pi_v<float> / 180.0F;
    const float c = std::abs(std::cos(rad));
    const float s = std::abs(std::sin(rad));
    const float hw = q.dest.width / 2;
    const float hh = q.dest.height / 2;
    const float cx = q.dest.x + hw;
    const float cy = q.dest.y + hh;
    const float ex = hw * c + hh * s;
    const float ey = hw * s + hh * c;
    x0 = cx - ex;
    x1 = cx + ex;
    y0 = cy - ey;
    y1 = cy + ey;
  }
  if (clip != nullptr) {
    x0 = std::max(x0, clip->x);
    y0 = std::max(y0, clip->y);
    x1 = std::min(x1, clip->x + clip->width);
    y1 = std::min(y1, clip->y + clip->height);
  }
  // Written as negated comparisons so that an edge that is not a number also gives an empty
  // result.
  if (!(x1 > x0) || !(y1 > y0)) return {};
  // One pixel of margin: the rasteriser's own rounding stays inside.
  PixelRect r{std::max(Floor(x0) - 1, 0), std::max(Floor(y0) - 1, 0), std::min(Ceil(x1) + 1, width),
              std::min(Ceil(y1) + 1, height)};
  if (r.empty()) return {};
  return r;
}

DamageTracker::Key DamageTracker::MakeKey(const DrawQuad& q, const Rect* clip, int width, int height) {
  Key k;
  auto& w = k.words;
  const std::uint64_t id = q.image ? q.image->id() : 0;
  const std::uint64_t version = q.image ? q.image->version() : 0;
  w[0] = static_cast<std::uint32_t>(id);
  w[1] = static_cast<std::uint32_t>(id >> 32);
  w[2] = static_cast<std::uint32_t>(version);
  w[3] = static_cast<std::uint32_t>(version >> 32);
  w[4] = Word(q.source.x);
  w[5] = Word(q.source.y);
  w[6] = Word(q.source.width);
  w[7] = Word(q.source.height);
  w[8] = Word(q.dest.x);
  w[9] = Word(q.dest.y);
  w[10] = Word(q.dest.width);
  w[11] = Word(q.dest.height);
  w[12] = Word(q.angle);
  // The clip has a bit of its own because words 18 to 21 stay zero without one, which would look
  // the same as a clip of all zeros.
  w[13] = (q.flipX ? 1U : 0U) | (q.flipY ? 2U : 0U) | (clip != nullptr ? 4U : 0U);
  w[14] = Word(q.tint.r);
  w[15] = Word(q.tint.g);
  w[16] = Word(q.tint.b);
  w[17] = Word(q.tint.a);
  if (clip != nullptr) {
    w[18] = Word(clip->x);
    w[19] = Word(clip->y);
    w[20] = Word(clip->width);
    w[21] = Word(clip->height);
  }
  // FNV-1a over the words.
  std::uint64_t h = 1469598103934665603ULL;
  for (std::uint32_t v : w) {
    h ^= v;
    h *= 1099511628211ULL;
  }
  k.hash = h;
  // The bounds are left out of the comparison: they follow from the words and the frame size, and
  // a new size damages the whole frame anyway.
  k.bounds = QuadPixelBounds(q, clip, width, height);
  return k;
}

void AddDamage(std::vector<PixelRect>& rects, PixelRect r) {
  if (r.empty()) return;
  // Joining one may bring it close to another, so go round until nothing joins.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const PixelRect u = Union(rects[i], r);
      // Two 10 by 10 rectangles 20 pixels apart in a row have a union of 400, well under 100 + 100
      // + 2304, so they join. At (0, 0) and (100, 100) the union is 12100 and they stay apart.
      if (Overlaps(rects[i], r) || u.area() <= rects[i].area() + r.area() + kJoinSlack) {
        r = u;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
        joined = true;
        break;
      }
    }
  }
  rects.push_back(r);
  if (rects.size() > kMaxRects) {
    PixelRect all = rects.front();
    for (const PixelRect& o : rects) all = Union(all, o);
    rects.assign(1, all);
  }
}

std::vector<PixelRect> DamageTracker::Update(const DrawList& list, int width, int height, Color background) {
  next_.clear();
  next_.reserve(list.quads.size());
  for (const DrawQuad& q : list.quads) {
    const Rect* clip = q.clip >= 0 ? &list.clips[static_cast<std::size_t>(q.clip)] : nullptr;
    next_.push_back(MakeKey(q, clip, width, height));
  }
  std::vector<PixelRect> damage;
  if (!valid_ || width != width_ || height != height_ || !(background == background_)) {
    damage.push_back({0, 0, width, height});
  } else {
    const std::size_t n = previous_.size();
    const std::size_t m = next_.size();
    // With old A B C D and new A X C D the prefix is 1 and the suffix 2, which leaves only B and X
    // to be matched.
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && previous_[prefix] == next_[prefix]) ++prefix;
    std::size_t suffix = 0;
    // The suffix stops where the prefix ended, so no quad is counted in both.
    while (suffix < n - prefix && suffix < m - prefix && previous_[n - 1 - suffix] == next_[m - 1 - suffix]) {
      ++suffix;
    }
    // The middles: match in order by hash, greedily; whatever stays unmatched is damage.
    std::vector<std::pair<std::uint64_t, std::size_t>> old_by_hash;
    old_by_hash.reserve(n - prefix - suffix);
    for (std::size_t i = prefix; i < n - suffix; ++i) old_by_hash.emplace_back(previous_[i].hash, i);
    std::sort(old_by_hash.begin(), old_by_hash.end());
    std::vector<bool> old_matched(n, false);
    std::size_t after = prefix;  // old quads before this are passed
    for (std::size_t j = prefix; j < m - suffix; ++j) {
      const Key& k = next_[j];
      bool matched = false;
      // Pairs sort by hash and then index, so the search lands on the first old quad with this
      // hash that is not yet passed. Matches must keep their order, as overlapping quads blend
      // differently when swapped: for old A B and new B A, B matches and A is damaged.
      for (auto it = std::lower_bound(old_by_hash.begin(), old_by_hash.end(), std::make_pair(k.hash, after));
           it != old_by_hash.end() && it->first == k.hash; ++it) {
        if (previous_[it->second] == k) {
          old_matched[it->second] = true;
          after = it->second + 1;
          matched = true;
          break;
        }
      }
      if (!matched) AddDamage(damage, k.bounds);
    }
    // An old quad without a match was removed or changed, so the place it used to cover needs
    // repainting as well.
    for (std::size_t i = prefix; i < n - suffix; ++i) {
      if (!old_matched[i]) AddDamage(damage, previous_[i].bounds);
    }
  }
  std::swap(previous_, next_);
  width_ = width;
  height_ = height;
  background_ = background;
  valid_ = true;
  return damage;
}

}  // namespace engine
