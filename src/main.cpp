// The executable: options, the data directory, then WinMain with the remaining
// words as its command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/executable_directory.h"
#include "base/logfile.h"
#include "base/standard_output.h"
#include "host/audio_mixer.h"
#include "host/pacing_report.h"
#include "host/playback.h"
#include "host/stop_signals.h"
#include "host/web_page.h"
#include "image/file_bytes.h"
#include "shell/frame_clock.h"
#include "shell/options.h"
#include "shell/player_keys.h"
#include "shell/run_outputs.h"
#include "shell/run_settings.h"
#include "shell/screen_choice.h"
#include "shell/startup_failure.h"
#include "shell/winmain.h"
#include "winapi/gdi.h"
#include "winapi/window_extras.h"

namespace fs = std::filesystem;

namespace {

int Usage(const std::string& problem) {
  // Exit status 2 marks a bad command line, distinct from the status 1 of a failed run.
  std::fprintf(stderr, "velmora: %s\nTry 'velmora --help'.\n", problem.c_str());
  return 2;
}

// The first data folder of the places looked in; false, said, when there is none.
bool UseDataFolder(const fs::path& start_directory) {
  const char* variable = std::getenv("VELMORA_DATA");
  std::string looked;
  // The variable goes in twice: once as a place to look, and once as whether it was set and not
  // empty; `looked` collects the places searched, for the message below.
  const fs::path data =
      FindDataFolder(DataFolderPlaces(start_directory, ExecutableDirectory(), variable), variable && *variable, looked);
  if (data.empty()) {
    std::fprintf(stderr, "velmora: no data folder: looked in %s\n", looked.c_str());
    return false;
  }
  SetDataDirectory(data.string());
  return true;
}

void PrintReports(const Options& options) {
  // A web page build reports the audio worklet and how far the picture drifted from the music;
  // other builds report the audio callback timings.
  if (options.audio_report && host::kInWebPage) {
    const host::audio::PageSoundStats a = host::audio::PageStats();
    std::fprintf(stderr,
                 "velmora: audio: worklet, %llu blocks of %.1f ms kept %.0f ms ahead, %llu moments of silence; "
                 "the picture within %.1f ms of the music\n",
                 static_cast<unsigned long long>(a.blocks), a.block_ms, a.ahead_ms,
                 static_cast<unsigned long long>(a.silent_moments), host::LargestSoundDifferenceMs());
  } else if (options.audio_report) {
    const host::audio::CallbackStats a = host::audio::Stats();
    std::fprintf(stderr, "velmora: audio: %llu callbacks, worst %.3f ms for a %.1f ms buffer\n",
                 static_cast<unsigned long long>(a.callbacks), a.worst_ms, a.buffer_ms);
  }
  if (options.pacing_report) std::fputs(host::DescribePacing(host::Pacing()).c_str(), stderr);
}

int AnswerHelpOrVersion(const Options& options) {
  std::fputs(options.help ? UsageText() : "velmora " VELMORA_VERSION "\n", stdout);
  // The status is 0 only when StandardOutputWritten says the text reached stdout, so a failed
  // write gives 1.
  return StandardOutputWritten() ? 0 : 1;
}

// A run ended by a signal says so, as a recording does.
int RunStatus(int result) { return host::StopSignal() ? 128 + host::StopSignal() : result; }

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (std::string problem;
      !ParseOptions(std::vector<std::string>(argv + 1, argv + argc), host::kInWebPage, options, problem))
    return Usage(problem);
  if (options.help || options.version) return AnswerHelpOrVersion(options);
  // Options that went unused are printed as warnings, and the run goes on.
  for (const std::string& unused : options.unused) std::fprintf(stderr, "velmora: %s\n", unused.c_str());
  // The driver plays the default mode unless exactly three words came; say so.
  if (options.mode_words != 0 && options.mode_words != 3)
    std::fprintf(stderr, "velmora: expected WIDTH HEIGHT BITS, playing at 320 x 200 x 32\n");
  // Stop signals are caught before any output or playback starts, so RunStatus can report a signal
  // that arrives at any later point.
  host::CatchStopSignals();
  ApplyRunSettings(options);
  // A screen choice request can end the run here with its own status, before any output is
  // prepared.
  if (const std::optional<int> status = AnswerScreenChoice(options)) return *status;
  RunOutputs outputs(options);
  if (const int status = outputs.Prepare(); status != 0) return status;
  const fs::path start_directory = fs::current_path();
  // The start directory is read before WinMain runs, so the data folder search and the log files
  // both use where the program was started.
  if (!UseDataFolder(start_directory)) return 1;
  if (options.log_files) logging::EnableFiles(start_directory.string());

  // Playback skips ahead to start_ms, measured against g_dwElapsed.
  if (options.start_ms > 0) host::SkipTo(DWORD(options.start_ms), [] { return g_dwElapsed; });
  outputs.Start();
  SetStartingVolume(options.volume);
  InstallPlayerKeys();
  const int result = WinMain(GetModuleHandleA(nullptr), nullptr, options.command_line.data(), 10 /* SW_SHOWDEFAULT */);
  // The outputs are stopped before the winapi layer shuts down and before the reports are printed.
  outputs.Stop();
  winapi::Shutdown();
  PrintReports(options);
  const int outputs_status = outputs.Finish(FirstStartupFailure().empty());
  // Without exactly three mode words the failure names the default mode, the one that was actually
  // played.
  if (ReportStartupFailure(options.mode_words == 3 ? options.command_line : "320 200 32")) return 1;
  // A failing output's status comes first, then a signal (signal 15 gives 143), then WinMain's own
  // result.
  return outputs_status ? outputs_status : RunStatus(result);
}
