#pragma once
// How a picture's columns (or rows) are sampled when it is scaled: the two
// source pixels of each output pixel and the weight of the second.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

struct Tap {
  int first, second;
  uint32_t weight;  // 0-256, of `second`
};

// Where output column (or row) i of `out` samples a picture of `in` pixels that
// was first enlarged `k` times by nearest neighbour: the two source pixels and
// the weight of the second, as bilinear filtering of the enlarged picture gives
// them. k = 1 is plain bilinear scaling.
std::vector<Tap> Taps(int in, int k, int out);

// One 32-bit pixel blended with another by the second's weight (0-256), per
// channel (a * (256 - w) + b * w) >> 8; the fourth byte comes out 0.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
  const uint32_t g = (((a & 0x00FF00) * v + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
  return rb | g;
}

}  // namespace host
