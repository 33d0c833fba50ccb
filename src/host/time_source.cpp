#include "host/time_source.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace host {
namespace {

#ifdef __EMSCRIPTEN__
// The browser's next animation frame, on the clock of performance.now(), which
// is the steady clock's here.
// clang-format off
EM_ASYNC_JS(double, NextAnimationFrameMs, (), {
  return await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
// clang-format on
#endif

class MachineTime final : public TimeSource {
 public:
  uint64_t NowNs() override {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  }
  void SleepUntilNs(uint64_t ns) override {
    const uint64_t now = NowNs();
#ifdef __EMSCRIPTEN__
    // A page's program sleeps by giving the browser its turn; it cannot spin.
    if (ns > now) emscripten_sleep(unsigned((ns - now + 999'999) / 1'000'000));
#else
    // The system's sleep may overshoot by a few tenths of a millisecond: it
    // sleeps to just short of the moment, and the rest is waited out awake.
    constexpr uint64_t kAwake = 400'000;
    if (ns > now + kAwake) std::this_thread::sleep_for(std::chrono::nanoseconds(ns - now - kAwake));
    while (NowNs() < ns) {
    }
#endif
  }
#ifdef __EMSCRIPTEN__
  bool WaitForRefresh(uint64_t& refresh_ns) override {
    refresh_ns = uint64_t(NextAnimationFrameMs() * 1e6);
    return true;
  }
#endif
};

// Never destroyed: the audio thread reads the time until the device closes,
// which may come after static destruction has begun.
MachineTime& Machine() {
  static auto* machine = new MachineTime();
  return *machine;
}
TimeSource* g_source = nullptr;

}  // namespace

TimeSource& Time() {
  if (g_source) return *g_source;
  return Machine();
}
void UseTimeSource(TimeSource* source) { g_source = source; }

}  // namespace host
