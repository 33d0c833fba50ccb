#include "host/crt_look.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// A channel off its stripe keeps 85 %; the beams are brightened by the mean
// loss, 3 / (1 + 2 * 0.85).
constexpr uint8_t kOffStripe = 217;
constexpr double kGrilleMakeUp = 3.0 * 255 / (255 + 2 * kOffStripe);

// A beam flat to `flat` of the half row, then falling as a squared cosine to
// nothing at `edge`.
double Beam(double d, double flat, double edge) {
  if (d <= flat) return 1;
  if (d >= edge) return 0;
  const double c = std::cos(1.5707963267948966 * (d - flat) / (edge - flat));
  return c * c;
}
double ThinBeam(double d) { return Beam(d, 0.3, 0.8); }
double WideBeam(double d) { return Beam(d, 0.7, 1.0); }

#if defined(__x86_64__) && defined(__ELF__)
// The byte loops in twice the lanes where the processor has them (chosen as
// the program loads): a third less time a frame.
#define WIDE_LANES __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_LANES
#endif

// The high half of a 16-bit product: one SIMD instruction.
inline uint16_t HighHalf(uint16_t x, uint16_t y) { return uint16_t((uint32_t(x) * y) >> 16); }
// x / 255 rounded down, exact for every x below 65535.
inline uint16_t Div255(uint16_t x) { return HighHalf(uint16_t(x + 1), 257); }
// A byte weight w below 255 as the factor that makes HighHalf(x, factor) equal
// x * w / 255 rounded down, exactly, for every byte x.
inline uint16_t WeightFactor(uint8_t w) { return uint16_t(w * 257 + 1); }

// The terms of a row of `n` bytes after the grille, in 16-bit lanes, which the
// compiler turns into SIMD.
WIDE_LANES void TermsOfBytes(const uint8_t* __restrict bytes, const uint8_t* __restrict grille,
                             uint8_t* __restrict thin, uint8_t* __restrict wide, int n) {
  for (int i = 0; i < n; ++i) {
    // Rounded to the nearest: dark values would lose a tenth of their level.
    const uint16_t m = Div255(uint16_t(bytes[i] * grille[i] + 127));
    thin[i] = uint8_t(Div255(uint16_t((uint16_t(m * uint16_t(255 - m)) << 2) + 127)));
    wide[i] = uint8_t(Div255(uint16_t(m * m + 127)));
  }
}

// One screen row from its picture row's terms by the row's weights: as 8-bit
// blending computes it, each term times its weight / 255 rounded down, the wide
// term twice, the sum saturated.
WIDE_LANES void WeighRow(const uint8_t* __restrict thin, const uint8_t* __restrict wide, uint8_t a, uint8_t b,
                         uint8_t* __restrict out, int n) {
  const uint16_t fa = WeightFactor(a), fb = WeightFactor(b);
  for (int i = 0; i < n; ++i) {
    const uint16_t w = HighHalf(wide[i], fb);
    // At most 3 * 254: signed 16-bit lanes, whose minimum SSE2 has.
    const int16_t v = int16_t(HighHalf(thin[i], fa) + w + w);
    out[i] = uint8_t(v < 255 ? v : 255);
  }
}

}  // namespace

bool CrtLookFits(int picture_height, int target_height) {
  return picture_height > 0 && target_height >= kLeastCrtEnlargement * picture_height;
}

void CrtLook::Layout(int width, int height, int target_width, int target_height) {
  if (width == width_ && height == height_ && target_width == target_width_ && target_height == target_height_) return;
  width_ = width, height_ = height, target_width_ = target_width, target_height_ = target_height;
  // Across, the sharp filter: whole multiples, the seams blended.
  across_ = Taps(width, std::max(1, target_width / width), target_width);
  column_.assign(size_t(target_width), 0);
  blended_.clear();
  for (int x = 0; x < target_width; ++x) {
    column_[size_t(x)] = across_[size_t(x)].first;
    if (across_[size_t(x)].weight) blended_.push_back(x);
  }
  // Stripes red, green, blue from the picture's left edge.
  grille_.assign(size_t(target_width) * 4, kOffStripe);
  for (int x = 0; x < target_width; ++x) {
    grille_[size_t(x) * 4 + size_t(2 - x % 3)] = 255;
    grille_[size_t(x) * 4 + 3] = 255;
  }
  // Down, each screen row's distance from its beam's centre; the beams are
  // scaled so that over the screen's rows each averages 1.
  rows_.assign(size_t(target_height), RowWeights{});
  std::vector<double> distance(static_cast<size_t>(target_height));
  double thin_sum = 0, wide_sum = 0;
  for (int y = 0; y < target_height; ++y) {
    const double at = (y + 0.5) * height / target_height;
    const int row = std::min(height - 1, int(at));
    distance[size_t(y)] = std::fabs(2 * (at - row) - 1);
    rows_[size_t(y)].picture_row = row;
    thin_sum += ThinBeam(distance[size_t(y)]);
    wide_sum += WideBeam(distance[size_t(y)]);
  }
  // The thin term is 4 m (255 - m) / 255, four times its share so that it
  // fills a byte, and the wide term m m / 255 is added twice: hence the 4 and
  // the 2. The weights stay below 255 (WeightFactor).
  auto weight = [](double beam, double mean, double share) {
    return uint8_t(std::min(254L, std::lround(255 * kGrilleMakeUp * beam / mean / share)));
  };
  for (int y = 0; y < target_height; ++y) {
    rows_[size_t(y)].thin = weight(ThinBeam(distance[size_t(y)]), thin_sum / target_height, 4);
    rows_[size_t(y)].wide = weight(WideBeam(distance[size_t(y)]), wide_sum / target_height, 2);
  }
  scaled_.assign(size_t(target_width), 0);
  thin_.assign(size_t(target_width) * 4, 0);
  wide_.assign(size_t(target_width) * 4, 0);
}

void CrtLook::Terms(const uint8_t* picture_row, uint8_t* thin, uint8_t* wide) {
  const auto* source = reinterpret_cast<const uint32_t*>(picture_row);
  uint32_t* scaled = scaled_.data();
  const int* column = column_.data();
  for (int x = 0; x < target_width_; ++x) scaled[x] = source[column[x]];
  for (int x : blended_) {
    const Tap& t = across_[size_t(x)];
    scaled[x] = Blend(source[t.first], source[t.second], t.weight);
  }
  TermsOfBytes(reinterpret_cast<const uint8_t*>(scaled), grille_.data(), thin, wide, 4 * target_width_);
}

void CrtLook::Draw(const XrgbPixels& picture, uint8_t* target, int pitch) {
  int made = -1;
  for (int y = 0; y < target_height_; ++y) {
    const RowWeights& r = rows_[size_t(y)];
    if (r.picture_row != made) {
      Terms(picture.pixels + size_t(r.picture_row) * size_t(picture.pitch), thin_.data(), wide_.data());
      made = r.picture_row;
    }
    WeighRow(thin_.data(), wide_.data(), r.thin, r.wide, target + size_t(y) * size_t(pitch), 4 * target_width_);
  }
}

}  // namespace host
