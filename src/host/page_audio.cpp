#include "host/page_audio.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace host::page_audio {

#ifdef __EMSCRIPTEN__

// What the page keeps of the sound is in its own script (page.js,
// Module.velmoraAudio); these ask it.
int Rate(std::string& why) {
  const int rate = EM_ASM_INT({ return Module.velmoraAudio ? Module.velmoraAudio.rate() : 0; });
  if (!rate) {
    // The page says what it lacks, as one of these.
    static const char* const kReasons[] = {"the page opened no sound", "this browser has no Web Audio",
                                           "this browser has no AudioWorklet", "the page's sound did not start"};
    const int reason = EM_ASM_INT({ return Module.velmoraAudio ? Module.velmoraAudio.missing() : 0; });
    // A reason out of range falls back to the first.
    why = kReasons[reason >= 0 && reason < 4 ? reason : 0];
  }
  return rate;
}

void Post(const int16_t* stereo, int frames) {
  // $0 is a byte address; shifting by one turns it into an index into the 16-bit heap, and stereo
  // needs 2 * frames samples: address 4096 with 512 frames is samples 2048 to 3071.
  EM_ASM({ Module.velmoraAudio.post(HEAP16.subarray($0 >> 1, ($0 >> 1) + 2 * $1), $1); }, stereo, frames);
}

void NewRound() {
  EM_ASM({
    if (Module.velmoraAudio) Module.velmoraAudio.newRound();
  });
}

double HeardFrames() {
  return EM_ASM_DOUBLE({ return Module.velmoraAudio ? Module.velmoraAudio.heard() : 0; });
}
double WaitingFrames() {
  return EM_ASM_DOUBLE({ return Module.velmoraAudio ? Module.velmoraAudio.waiting() : 0; });
}
uint64_t SilentMoments() {
  // EM_ASM gives only an int or a double, so the count crosses as a double.
  return uint64_t(EM_ASM_DOUBLE({ return Module.velmoraAudio ? Module.velmoraAudio.silent() : 0; }));
}
void SetGain(double gain) {
  EM_ASM(
      {
        if (Module.velmoraAudio) Module.velmoraAudio.setGain($0);
      },
      gain);
}

#else

int Rate(std::string& why) {
  why = "not a web page";
  return 0;
}
void Post(const int16_t*, int) {}
void NewRound() {}
double HeardFrames() { return 0; }
double WaitingFrames() { return 0; }
uint64_t SilentMoments() { return 0; }
void SetGain(double) {}

#endif

}  // namespace host::page_audio
