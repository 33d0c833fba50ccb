/*
 * Builds, for each output pixel, the two source pixels it samples and the weight of the second.
 */
#include "host/scale_taps.h"

namespace host {

std::vector<Tap> Taps(int in, int k, int out) {
  std::vector<Tap> taps(static_cast<size_t>(out));
  const double big = double(in) * k;
  for (int i = 0; i < out; ++i) {
    double u = (i + 0.5) * big / out - 0.5;
    u = u < 0 ? 0 : u > big - 1 ? big - 1 : u;
    const int at = int(u);
    const int next = at + 1 < int(big) ? at + 1 : at;
    const int a = at / k, b = next / k;
    // Both taps land in one source pixel when its weight is 0. For example, in 2, k 1, out 4 at i
    // = 1 gives u 0.25 and a weight of 64.
    taps[size_t(i)] = Tap{a, b, a == b ? 0u : uint32_t((u - at) * 256 + 0.5)};
  }
  return taps;
}

}  // namespace host
