/*
 * Turns integers, byte runs and text into little-endian bytes and back, whatever the byte order of
 * the machine. Writer appends to a vector it is given; Reader walks a span with a position, and
 * its reads go through one bounds check, so a caller may read several fields and test ok() once at
 * the end.
 */
#pragma once
// Little-endian reading and writing of the bundle file's fixed-size fields.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::bundle_io {

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) { Le(v, 2); }
  void U32(std::uint32_t v) { Le(v, 4); }
  void U64(std::uint64_t v) { Le(v, 8); }
  void Bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  void Text(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }

 private:
  // Lowest byte first: U16(0x1234) appends 0x34, then 0x12.
  void Le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Held by reference, so the vector must outlive the writer.
  std::vector<std::uint8_t>& out_;
};

// Every read checks the remaining length; after a short read ok() is false and values are 0.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  std::uint8_t U8() { return static_cast<std::uint8_t>(Le(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Le(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Le(4)); }
  std::uint64_t U64() { return Le(8); }
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    // Comparing with the rest, not adding n to pos_, cannot overflow for a huge n. The failure
    // sticks: later reads fail too, and pos_ stays put.
    if (!ok_ || n > in_.size() - pos_) {
      ok_ = false;
      return {};
    }
    // A view into the input, not a copy.
    auto s = in_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  std::string Text(std::size_t n) {
    auto b = Bytes(n);
    return {b.begin(), b.end()};
  }
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] std::size_t position() const { return pos_; }
  [[nodiscard]] std::size_t remaining() const { return in_.size() - pos_; }

 private:
  // A short read gives an empty span, so the loop does not run and v stays 0.
  std::uint64_t Le(int n) {
    auto b = Bytes(static_cast<std::size_t>(n));
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < b.size(); ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    return v;
  }
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

inline std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace engine::bundle_io
