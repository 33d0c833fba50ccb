#pragma once
// A picture of 32-bit pixels as the scalers and the CRT look read it.

#include <cstdint>

namespace host {

// 32-bit pixels, bytes B, G, R and one unused.
struct XrgbPixels {
  const uint8_t* pixels;
  int width, height, pitch;
};

// Where a scaler writes: 32-bit rows `pitch` bytes apart, the picture in the
// rectangle at x, y of width x height.
struct XrgbTarget {
  uint8_t* pixels;
  int pitch;
  int x, y, width, height;
};

}  // namespace host
