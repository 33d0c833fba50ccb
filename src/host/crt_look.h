#pragma once
// The look of the monitors the demo was made for, drawn at the screen's
// resolution after the scaling: each row of the picture a beam whose height
// follows its brightness (a dark row a thin line, a bright one nearly the
// row's height, dark gaps between), across an aperture grille of red, green and
// blue stripes, brightened so that a flat grey keeps its level.
//
// A channel value m (after the grille) at a screen row d from its picture
// row's centre (0 at the centre, 1 at the edge) is drawn as
//   thin(d) * m * (1 - m / 255) + wide(d) * m * m / 255,
// a blend of a thin beam for dark values and a wide one for bright ones. The two
// terms are made once per picture row at the screen's width; a screen row then
// only weighs them by its row's two weights and adds them, which a GPU does with
// row copies, colour modulation and additive blending. The arithmetic is that of
// 8-bit blending (products divided by 255 and rounded down, sums saturated), so
// the two paths draw the same picture.

#include <cstdint>
#include <vector>

#include "host/scale_taps.h"
#include "host/xrgb_pixels.h"

namespace host {

// A picture row needs this many screen rows to be drawn as a beam.
constexpr int kLeastCrtEnlargement = 3;
bool CrtLookFits(int picture_height, int target_height);

class CrtLook {
 public:
  struct RowWeights {
    int picture_row;
    uint8_t thin, wide;  // of 255; the wide term is added twice
  };

  // The tables for a picture of width x height drawn target_width x
  // target_height; kept while the sizes stay.
  void Layout(int width, int height, int target_width, int target_height);
  // The whole look of `picture` into the target's pixels (32-bit rows at
  // `pitch`, the size of the layout).
  void Draw(const XrgbPixels& picture, uint8_t* target, int pitch);
  // The two terms of one picture row, target_width pixels of each.
  void Terms(const uint8_t* picture_row, uint8_t* thin, uint8_t* wide);
  const std::vector<RowWeights>& Rows() const { return rows_; }

 private:
  int width_ = 0, height_ = 0, target_width_ = 0, target_height_ = 0;
  std::vector<Tap> across_;
  std::vector<int> column_, blended_;
  std::vector<uint8_t> grille_;  // per byte of a screen row: 255 on its stripe, dimmer off it
  std::vector<RowWeights> rows_;
  std::vector<uint32_t> scaled_;
  std::vector<uint8_t> thin_, wide_;
};

}  // namespace host
