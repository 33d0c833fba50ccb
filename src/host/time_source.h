#pragma once
// The machine's monotonic time in nanoseconds and a sleep to a moment of it.
// Pacing reads and waits on it; a test puts a simulated one in its place.

#include <cstdint>

namespace host {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual uint64_t NowNs() = 0;
  // Returns at `ns` or soon after (never before).
  virtual void SleepUntilNs(uint64_t ns) = 0;
  // Where the platform shows frames at moments of its own (a web page's
  // animation frames), waits for the next one and gives its time; false where
  // a frame is shown when it is handed over and the clock sleeps to its moment.
  virtual bool WaitForRefresh(uint64_t& refresh_ns) {
    (void)refresh_ns;
    return false;
  }
};

// The source in use: the machine's unless a test set its own.
TimeSource& Time();
// Null puts the machine's back.
void UseTimeSource(TimeSource* source);

}  // namespace host
