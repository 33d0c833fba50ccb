#include "host/xrgb_scaler.h"

#include <cstring>

namespace host {
namespace {

uint32_t* TargetRow(const XrgbTarget& to, int y) {
  return reinterpret_cast<uint32_t*>(to.pixels + size_t(to.y + y) * size_t(to.pitch)) + to.x;
}

// A whole row blended byte by byte in 16-bit lanes, which the compiler turns into
// SIMD; per channel the same (a * (256 - w) + b * w) >> 8 as Blend.
void BlendRow(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int n) {
  const auto* pa = reinterpret_cast<const uint8_t*>(a);
  const auto* pb = reinterpret_cast<const uint8_t*>(b);
  auto* po = reinterpret_cast<uint8_t*>(out);
  const uint16_t wb = uint16_t(w), wa = uint16_t(256 - w);
  for (int i = 0; i < 4 * n; ++i) po[i] = uint8_t(uint16_t(pa[i] * wa + pb[i] * wb) >> 8);
}

}  // namespace

bool XrgbScaler::Keep(const XrgbPixels& from, int kx, int ky, const XrgbTarget& to) {
  if (width_ == from.width && height_ == from.height && kx_ == kx && ky_ == ky && to_width_ == to.width &&
      to_height_ == to.height)
    return true;
  *this = XrgbScaler{};
  width_ = from.width, height_ = from.height, kx_ = kx, ky_ = ky, to_width_ = to.width, to_height_ = to.height;
  return false;
}

// A row at a time; an enlarged row that repeats the one above is copied whole.
void XrgbScaler::Nearest(const XrgbPixels& from, const XrgbTarget& to) {
  if (!Keep(from, 0, 0, to)) {
    column_.resize(size_t(to.width));
    for (int x = 0; x < to.width; ++x) column_[size_t(x)] = int(int64_t(x) * from.width / to.width);
  }
  const int* column = column_.data();
  const uint32_t* previous_source = nullptr;
  const uint32_t* previous_row = nullptr;
  for (int y = 0; y < to.height; ++y) {
    const auto* source = reinterpret_cast<const uint32_t*>(from.pixels + size_t(int64_t(y) * from.height / to.height) *
                                                                             size_t(from.pitch));
    uint32_t* row = TargetRow(to, y);
    if (source == previous_source) {
      std::memcpy(row, previous_row, size_t(to.width) * 4);
    } else {
      for (int x = 0; x < to.width; ++x) row[x] = source[column[x]];
    }
    previous_source = source;
    previous_row = row;
  }
}

// Both axes in one separable pass: each source row is filtered across once,
// and output rows that fall inside one enlarged row are copies of it; only rows
// on a boundary are blended.
void XrgbScaler::Filtered(const XrgbPixels& from, int kx, int ky, const XrgbTarget& to) {
  if (!Keep(from, kx, ky, to)) {
    across_ = Taps(from.width, kx, to.width);
    down_ = Taps(from.height, ky, to.height);
    // Across a row most pixels copy one source pixel: a gather, then the few
    // blended columns on the boundaries.
    column_.resize(size_t(to.width));
    for (int x = 0; x < to.width; ++x) {
      column_[size_t(x)] = across_[size_t(x)].first;
      if (across_[size_t(x)].weight) blended_.push_back(x);
    }
    rows_[0].resize(size_t(to.width));
    rows_[1].resize(size_t(to.width));
  }
  int held[2] = {-1, -1};
  auto filtered = [&](int source_row) -> const uint32_t* {
    for (int s = 0; s < 2; ++s)
      if (held[s] == source_row) return rows_[s].data();
    const int s = held[0] == source_row - 1 ? 1 : 0;  // keep the row above when moving down
    const auto* src = reinterpret_cast<const uint32_t*>(from.pixels + size_t(source_row) * size_t(from.pitch));
    uint32_t* out = rows_[s].data();
    const int* col = column_.data();
    for (int x = 0; x < to.width; ++x) out[x] = src[col[x]];
    for (int x : blended_) {
      const Tap& t = across_[size_t(x)];
      out[x] = Blend(src[t.first], src[t.second], t.weight);
    }
    held[s] = source_row;
    return out;
  };
  for (int y = 0; y < to.height; ++y) {
    const Tap& t = down_[size_t(y)];
    uint32_t* row = TargetRow(to, y);
    const uint32_t* a = filtered(t.first);
    if (!t.weight)
      std::memcpy(row, a, size_t(to.width) * 4);
    else
      BlendRow(a, filtered(t.second), t.weight, row, to.width);
  }
}

}  // namespace host
