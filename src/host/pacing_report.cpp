/*
 * Records the clock's time at each present, and Pacing turns the gaps between presents into
 * percentiles in milliseconds. It adds figures kept by the clock, the sound and the video code.
 * DescribePacing writes them as lines. The list grows by one entry per present for the whole run.
 */
#include "host/pacing_report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/audio_mixer.h"
#include "host/clock.h"
#include "host/playback.h"
#include "host/time_source.h"
#include "host/video_start.h"

namespace host {
namespace {

std::vector<uint64_t>& presents() {
  static std::vector<uint64_t> p;
  return p;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  // Nearest rank, rounded: for 101 intervals, 0.95 * 100 + 0.5 gives index 95 and 0.5 gives 50;
  // one value gives index 0.
  const size_t at = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
  // Only the chosen rank is put in place; `values` is a copy, so the caller's order stays.
  std::nth_element(values.begin(), values.begin() + long(at), values.end());
  return values[at];
}

}  // namespace

void NotePresent() { presents().push_back(Time().NowNs()); }

PacingFigures Pacing() {
  PacingFigures f;
  const std::vector<uint64_t>& p = presents();
  f.shown = p.size();
  f.skipped = SkippedFrames();
  // A run ended on the way to a move (a loop's restart) was paced all the same.
  f.frame_rate = PacedRun() ? PacedFrameRate() : 0;
  std::vector<double> intervals;
  // Nanoseconds to milliseconds; n presents give n - 1 intervals, so with fewer than two every
  // percentile is 0.
  for (size_t i = 1; i < p.size(); ++i) intervals.push_back(double(p[i] - p[i - 1]) / 1e6);
  f.p5_ms = Percentile(intervals, 0.05);
  f.p50_ms = Percentile(intervals, 0.50);
  f.p95_ms = Percentile(intervals, 0.95);
  f.latency_ms = audio::AssumedLatencyMs();
  f.largest_difference_ms = LargestSoundDifferenceMs();
  f.video_driver = VideoDriverName();
  f.window = LastShownWindowSize();
  return f;
}

std::string DescribePacing(const PacingFigures& f) {
  char text[512];
  const bool paced = f.frame_rate > 0;
  std::snprintf(text, sizeof text,
                "pacing: %llu frames shown%s\n"
                "pacing: between presents %.1f ms (5th percentile), %.1f ms (median), %.1f ms (95th)\n",
                static_cast<unsigned long long>(f.shown),
                paced ? (", " + std::to_string(f.skipped) + " skipped, paced at " +
                         std::to_string(int(f.frame_rate + 0.5)) + " frames a second")
                            .c_str()
                      : "",
                f.p5_ms, f.p50_ms, f.p95_ms);
  std::string report = text;
  if (!f.video_driver.empty()) {
    report += "pacing: shown through the " + f.video_driver + " video driver";
    const ShownWindowSize& w = f.window;
    // The window's part is left out when no width was recorded.
    if (w.width > 0) {
      std::snprintf(text, sizeof text, ", %s %d x %d (%d x %d pixels)",
                    w.full_screen ? "full screen" : "in a window of", w.width, w.height, w.pixel_width, w.pixel_height);
      report += text;
    }
    report += "\n";
  }
  if (paced)
    std::snprintf(text, sizeof text,
                  "pacing: sound latency assumed %.1f ms; largest difference of sound and picture %.1f ms\n",
                  f.latency_ms, f.largest_difference_ms);
  else
    std::snprintf(text, sizeof text, "pacing: sound and picture are compared only when paced by the display\n");
  return report + text;
}

}  // namespace host
