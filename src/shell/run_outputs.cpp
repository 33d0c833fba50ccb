/*
 * Prepares, watches and closes the run's outputs: a video recording and the frames to save as
 * shots. Prepare checks every target before anything runs, and for a recording switches the host
 * to a virtual clock, pulled sound and no presentation to the window. Start installs a present
 * hook so each shown frame passes through OnFrame, which feeds the shot capture and the recorder.
 * OnFrame closes the window, or seeks back to the loop start, once the end time is reached, a
 * frame cannot be added or a stop signal arrives. Stop removes the hooks, and Finish reports the
 * shots still missing and closes the recording, folding both into one exit status.
 */
#include "shell/run_outputs.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/window_globals.h"
#include "base/standard_output.h"
#include "host/audio_mixer.h"
#include "host/clock.h"
#include "host/settings.h"
#include "host/stop_signals.h"
#include "host/video_start.h"
#include "host/web_page.h"
#include "recorder/video_sink.h"
#include "shell/frame_clock.h"
#include "shell/seek.h"
#include "shell/timeline.h"

namespace {

// Closes the file and says what it holds: 0, or 1 when it could not be written,
// or 128 + the signal when one ended the recording early (the file still plays).
int FinishRecording(recorder::Recording& recorder, const std::string& path,
                    std::chrono::steady_clock::time_point started, const std::vector<recorder::Chapter>& chapters,
                    uint32_t first_ms) {
  // When Finish fails, the recorder's own error text is the only report, with status 1; no summary
  // or chapter list follows.
  if (!recorder.Finish()) {
    std::fprintf(stderr, "velmora: recording %s failed: %s\n", path.c_str(), recorder.Error().c_str());
    return 1;
  }
  std::error_code ec;
  // The error_code form of file_size keeps a failed size query from throwing.
  const double mb = double(std::filesystem::file_size(path, ec)) / (1024 * 1024);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The speed is recorded seconds over wall seconds: 60 s of video written in 20 s prints 3.0x. A
  // wall time of zero prints 0.0 instead of dividing by it.
  std::fprintf(stderr, "velmora: %s %s: %.1f s, %llu frames of %d x %d, %.1f MB, %.1fx real time\n",
               host::StopSignal() ? "interrupted; recorded up to then in" : "recorded", path.c_str(),
               recorder.Seconds(), static_cast<unsigned long long>(recorder.Frames()), recorder.Size().width,
               recorder.Size().height, mb, wall > 0 ? recorder.Seconds() / wall : 0.0);
  // A recording cut short by a signal gets no chapter list; SIGINT (2), for example, gives status
  // 130.
  if (host::StopSignal()) return 128 + host::StopSignal();
  // The chapters as a video site's description takes them, once the file holds
  // them (the file itself marks every part).
  const std::vector<recorder::Chapter> site = recorder::VideoSiteChapters(recorder::ChaptersFrom(chapters, first_ms));
  // The reason for an empty list goes to standard output, beside where the chapters would have
  // been.
  if (site.empty())
    std::printf("no chapters for a video site: fewer than %zu parts of %u s or more in this span\n",
                recorder::kFewestSiteChapters, recorder::kShortestSiteChapterMs / 1000);
  for (const recorder::Chapter& c : site) std::printf("%s %s\n", MinutesSeconds(c.start_ms).c_str(), c.title.c_str());
  // A failed write to standard output turns the status to 1, even though the file itself is
  // complete.
  return StandardOutputWritten() ? 0 : 1;
}

// The five parts as chapters of the recording, which ends at `end_ms`.
std::vector<recorder::Chapter> PartChapters(uint32_t end_ms) {
  std::vector<recorder::Chapter> chapters;
  // Each part ends where the next one starts, and the last ends at kDemoEndMs. Parts starting at
  // or after end_ms are left out, and the part spanning end_ms is cut there. With end_ms inside
  // the third part, three chapters result, the third ending at end_ms.
  for (int part = kPartBios; part <= kPartCola; ++part) {
    const uint32_t start = PartStartMs(part), end = part < kPartCola ? PartStartMs(part + 1) : kDemoEndMs;
    if (start < end_ms) chapters.push_back({start, std::min(end, end_ms), PartName(part)});
  }
  return chapters;
}

// Returns 2 when the recorder rejects the request (a usage error, hence the --help hint), 1 when
// no video sink or no writable path is available, and 0 otherwise. The host is switched over only
// after every check has passed.
int PrepareRecording(const Options& options, recorder::Recording& recorder) {
  recorder::Recording::Request record = options.record;
  record.chapters = PartChapters(options.end_ms >= 0 ? uint32_t(options.end_ms) : kDemoEndMs);
  std::string error;
  if (!recorder.Prepare(record, error)) {
    std::fprintf(stderr, "velmora: %s\nTry 'velmora --help'.\n", error.c_str());
    return 2;
  }
  if (!recorder::VideoSinkAvailable(error)) {
    std::fprintf(stderr, "velmora: cannot record: %s\n", error.c_str());
    return 1;
  }
  if (std::string problem = ShotTargetProblem(record.path); !problem.empty()) {
    std::fprintf(stderr, "velmora: cannot record to %s: %s\n", record.path.c_str(), problem.c_str());
    return 1;
  }
  // When --fps was given, that clock is kept; otherwise the virtual clock takes the recording's
  // frame rate.
  if (!options.fps) host::UseVirtualClock(unsigned(record.fps));
  // The frames go to the file only, and the sound is pulled in step with them.
  host::audio::UsePullMode(recorder::Recording::kSampleRate);
  host::SetPresentToWindow(false);
  host::RunWithoutDevices();
  return 0;
}

}  // namespace

// The shot capture gets the requested shots and HandShotToPage as the way to pass each saved frame
// on.
RunOutputs::RunOutputs(const Options& options) : options_(options), capture_(options.shots, host::HandShotToPage) {}

int RunOutputs::Prepare() {
#ifndef _WIN32
  // A file-size limit fails the write, which ends a recording (or a shot) with
  // its reason and removes the partial file, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // Recording checks run first, so a bad recording stops Prepare before any shot path is looked
  // at.
  if (!options_.record.path.empty())
    if (int status = PrepareRecording(options_, recorder_); status != 0) return status;
  for (const ShotRequest& shot : options_.shots) {
    if (std::string problem = ShotTargetProblem(shot.path); !problem.empty()) {
      std::fprintf(stderr, "velmora: cannot save a frame as %s: %s\n", shot.path.c_str(), problem.c_str());
      return 1;
    }
  }
  return 0;
}

void RunOutputs::Start() {
  const long start_ms = options_.start_ms, end_ms = options_.end_ms;
  // The progress span runs from the start time, clamped at 0, to end_ms or to kDemoEndMs. It is
  // drawn live only when stderr is a terminal.
  progress_.emplace(uint32_t(std::max(0L, start_ms)), uint32_t(end_ms >= 0 ? end_ms : kDemoEndMs),
                    isatty(STDERR_FILENO) == 1);
  record_start_ = std::chrono::steady_clock::now();
  // Frames are inspected only when there are shots, an end time or a recording to serve. The
  // snapshot hook is installed in every case.
  if (!options_.shots.empty() || end_ms >= 0 || !options_.record.path.empty())
    host::SetPresentHook([this](const host::PresentedFrame& f) { OnFrame(f); });
  host::SetSnapshotHook([](const host::PresentedFrame& f) { SaveNumberedFrame(f, host::HandShotToPage); });
}

void RunOutputs::OnFrame(const host::PresentedFrame& f) {
  // The capture runs before the ended_ check, so frames presented after WM_CLOSE was posted can
  // still fill pending shots.
  capture_.OnFrame(f, g_dwElapsed);
  if (ended_) return;
  // The frame at the end is the last one shown, and recorded too.
  bool end = options_.end_ms >= 0 && g_dwElapsed >= DWORD(options_.end_ms);
  if (!options_.record.path.empty()) {
    const bool added = recorder_.AddFrame(f, g_dwElapsed);
    // A frame the recorder refuses, or a stop signal, ends the run as an end time would.
    end = end || !added || host::StopSignal();
    progress_->Update(g_dwElapsed);
  }
  // With a loop start, the end seeks back instead of closing, and ended_ stays false so the same
  // span can play again.
  if (end && LoopStart()) {
    RequestSeek(*LoopStart());  // the span again
  } else if (end) {
    // ended_ keeps WM_CLOSE from being posted again by the frames that arrive before the window
    // closes.
    ended_ = true;
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
  }
}

void RunOutputs::Stop() {
  // After this the host no longer calls OnFrame or saves numbered frames.
  host::SetPresentHook(nullptr);
  host::SetSnapshotHook(nullptr);
}

int RunOutputs::Finish(bool run_started) {
  for (const std::string& problem : capture_.Problems()) std::fprintf(stderr, "velmora: %s\n", problem.c_str());
  for (const ShotRequest& shot : capture_.Pending())
    std::fprintf(stderr, "velmora: no frame at or after %u ms for %s\n", shot.demo_ms, shot.path.c_str());
  // Any problem or any shot still pending makes the shots' status 1.
  const int shots_status = capture_.Problems().empty() && capture_.Pending().empty() ? 0 : 1;
  if (options_.record.path.empty()) return shots_status;
  if (progress_) progress_->Done();
  // A run that never started leaves the recording abandoned, with no summary.
  if (!run_started) {
    recorder_.Abandon();
    return shots_status;
  }
  // The chapters are rebuilt with the same end as in PrepareRecording, and the clamped start time
  // is passed as first_ms.
  const int record_status = FinishRecording(recorder_, options_.record.path, record_start_,
                                            PartChapters(options_.end_ms >= 0 ? uint32_t(options_.end_ms) : kDemoEndMs),
                                            uint32_t(std::max(0L, options_.start_ms)));
  // A nonzero recording status takes precedence over the shots' status.
  return record_status ? record_status : shots_status;
}
