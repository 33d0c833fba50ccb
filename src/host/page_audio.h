#pragma once
// A web page's sound: the mixer renders blocks on the page's own thread and
// posts them to an audio worklet of the page's (web/audio-worklet.js), which
// plays them from a small ring on the browser's audio thread, says what it has
// played and counts the moments it had nothing to play. The page opens it on
// the click that starts the demo. A desktop build has none.

#include <cstdint>
#include <string>

namespace host::page_audio {

// The frames of one block, and how far ahead of the speaker the mixer keeps
// the ring filled: about 70 ms at 44.1 or 48 kHz. Headless Chromium on two
// cores was seen to keep the page's thread from the program for 50 ms and
// more; a pause or a move drops the ring, so its length is never heard.
constexpr int kBlockFrames = 512;
constexpr int kBlocksAhead = 6;

// The sample rate of the page's audio context; 0 when it has none, with the
// reason in `why`.
int Rate(std::string& why);
// One block of interleaved stereo frames, after those posted before.
void Post(const int16_t* stereo, int frames);
// Everything posted from now on is a new round: what waits from before is
// dropped, and the counts of played frames start again.
void NewRound();
// Frames of this round heard by now, the device's own latency taken into
// account (fractional: the ring moves on between the worklet's reports); 0
// before any.
double HeardFrames();
// Frames posted in this round and not yet played.
double WaitingFrames();
// Moments (of the worklet's 128 frames) filled with silence because no block
// was there, since the page opened the sound.
uint64_t SilentMoments();
// What the speaker gives of the sound: `gain` (0 to 1) of it, ramped over a
// few milliseconds on the browser's audio thread, so the ring already filled
// is heard at the new volume at once.
void SetGain(double gain);

}  // namespace host::page_audio
