#pragma once
// Enlarges a picture of 32-bit pixels into a rectangle of a larger one, a row
// at a time: nearest neighbour, or the sharp filter (nearest to whole multiples
// kx, ky, then linear for the last fraction; k = 1 is plain bilinear). The
// window's CPU path and the recorder both draw with it, so a recording is
// scaled as the screen is.

#include <cstdint>
#include <vector>

#include "host/scale_taps.h"
#include "host/xrgb_pixels.h"

namespace host {

class XrgbScaler {
 public:
  void Nearest(const XrgbPixels& from, const XrgbTarget& to);
  void Filtered(const XrgbPixels& from, int kx, int ky, const XrgbTarget& to);

 private:
  // The column and row tables of one scaling (source size, target size and
  // filter), kept while they stay the same: rebuilding them is as much work as
  // a small frame.
  bool Keep(const XrgbPixels& from, int kx, int ky, const XrgbTarget& to);
  int width_ = 0, height_ = 0, kx_ = -1, ky_ = -1, to_width_ = 0, to_height_ = 0;
  std::vector<int> column_, blended_;
  std::vector<Tap> across_, down_;
  std::vector<uint32_t> rows_[2];
};

}  // namespace host
