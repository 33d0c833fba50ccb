#include "shell/player_keys.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/audio_mixer.h"
#include "host/clock.h"
#include "host/event.h"
#include "host/frame_pump.h"
#include "host/playback.h"
#include "host/web_page.h"
#include "host/window_shape.h"
#include "shell/seek.h"
#include "shell/timeline.h"
#include "shell/timeline_bar.h"

namespace {

using host::Key;

bool g_text_input = false;

// What the listener hears; a recording never hears it.
struct Listening {
  int volume = 100;  // %, in steps of kVolumeStep
  bool muted = false;
};
Listening g_listening;
constexpr int kVolumeStep = 10;
// The wheel's notch moves the demo this far.
constexpr long kWheelMoveMs = 5000;

// What a key (or a click) does for the viewer.
enum class Action { kNone, kFullScreen, kSnapshot, kPause, kMute, kLouder, kQuieter };

void ApplyListening(bool show) {
  host::audio::SetHeardGain(g_listening.muted ? 0.0 : g_listening.volume / 100.0);
  host::TellPageVolume(g_listening.volume, g_listening.muted);
  if (show) TheTimelineBar().Wake(g_listening.muted ? "muted" : "volume " + std::to_string(g_listening.volume) + " %");
}

void TogglePause() {
  host::SetPaused(!host::Paused());
  TheTimelineBar().Wake();
}

void Do(Action action, host::Window* window) {
  switch (action) {
    case Action::kFullScreen: host::ToggleFullScreen(window); break;
    case Action::kSnapshot: host::SaveShownFrame(); break;
    case Action::kPause: TogglePause(); break;
    case Action::kMute:
      g_listening.muted = !g_listening.muted;
      ApplyListening(true);
      break;
    case Action::kLouder:
    case Action::kQuieter:
      g_listening.volume =
          std::clamp(g_listening.volume + (action == Action::kLouder ? kVolumeStep : -kVolumeStep), 0, 100);
      g_listening.muted = false;
      ApplyListening(true);
      break;
    case Action::kNone: break;
  }
}

// A letter as the layout prints it (a video player's keys go by their
// letters), or where it sits when the desktop gives no symbol.
bool Letter(const host::Event& e, char lower) {
  return e.symbol ? e.symbol == lower : e.key == host::KeyAfter(Key::kA, lower - 'a');
}

Action ActionFor(const host::Event& e) {
  const bool enter = e.key == Key::kReturn || e.key == Key::kKeypadEnter;
  if (enter && (e.modifiers & host::kAlt)) return Action::kFullScreen;
  if (e.key == Key::kF12) return Action::kSnapshot;
  if (e.key == Key::kPause) return Action::kPause;
  // The keyboard's own volume keys, whatever else takes the keys.
  if (e.key == Key::kMute || e.key == Key::kAudioMute) return Action::kMute;
  if (e.key == Key::kVolumeUp) return Action::kLouder;
  if (e.key == Key::kVolumeDown) return Action::kQuieter;
  // The letters and signs are the viewer's while no console takes text; Alt
  // and Ctrl with them are left to the desktop.
  if (g_text_input || (e.modifiers & (host::kAlt | host::kCtrl))) return Action::kNone;
  if (Letter(e, 'p') || Letter(e, 'k') || e.key == Key::kSpace) return Action::kPause;
  if (Letter(e, 'f')) return Action::kFullScreen;
  if (Letter(e, 'm')) return Action::kMute;
  if (e.symbol == '+' || e.symbol == '=' || e.key == Key::kKeypadPlus) return Action::kLouder;
  if (e.symbol == '-' || e.key == Key::kKeypadMinus) return Action::kQuieter;
  return Action::kNone;
}

void Move(long demo_ms) {
  RequestSeek(demo_ms);
  TheTimelineBar().Wake();
}

// A web page's timeline, pause button and volume, as the keys that do the same.
bool TakePageControl(const host::Event& e) {
  if (e.type == host::EventType::kVolume) {
    g_listening = Listening{std::clamp(e.volume, 0, 100), e.down};
    ApplyListening(true);
    return true;
  }
  if (e.type == host::EventType::kMoveTo) RequestSeek(e.ms);
  if (e.type == host::EventType::kPause && !host::VirtualClockInUse()) host::SetPaused(e.down);
  TheTimelineBar().Wake();
  return true;
}

// A click on the picture pauses and plays, a double-click's second press also
// switches full screen (as video players do), and the wheel moves the demo.
// The engine's mouse still hears them.
bool TakeMouse(const host::Event& e) {
  if (e.type == host::EventType::kMouseButton && e.down && e.button == host::MouseButton::kLeft) {
    TogglePause();
    if (e.clicks == 2) host::ToggleFullScreen(e.window);
  }
  // Moves go from the frame on the screen (the clock may stand a step ahead of
  // it): 10 s on from the frame shown at t lands on the first frame at t + 10 s.
  if (e.type == host::EventType::kMouseWheel && e.wheel) Move(MoveTarget(LastFrameDrawnMs(), e.wheel * kWheelMoveMs));
  return false;
}

bool TakePlayerKey(const host::Event& e) {
  if (e.type == host::EventType::kMoveTo || e.type == host::EventType::kPause || e.type == host::EventType::kVolume)
    return TakePageControl(e);
  if (e.type == host::EventType::kMouseButton || e.type == host::EventType::kMouseWheel) return TakeMouse(e);
  if (e.type != host::EventType::kKey) return false;
  const std::optional<long> seek = g_text_input || (e.modifiers & (host::kAlt | host::kCtrl))
                                       ? std::nullopt
                                       : SeekTargetFor(e.key, LastFrameDrawnMs());
  if (seek) {
    if (e.down) Move(*seek);
    return true;
  }
  // While paused, . and , step a frame forward and back.
  if (host::Paused() && !g_text_input && (e.key == Key::kPeriod || e.key == Key::kComma)) {
    if (e.down && e.key == Key::kPeriod) RequestStep();
    if (e.down && e.key == Key::kComma) RequestSeek(PreviousFrameTime(LastFrameDrawnMs(), host::PacedFrameRate()));
    if (e.down) TheTimelineBar().Wake();
    return true;
  }
  const Action action = ActionFor(e);
  if (action == Action::kNone) {
    // Escape ends a paused demo too: the pause gives way so the message is taken.
    if (e.key == Key::kEscape && e.down) host::SetPaused(false);
    return false;
  }
  // Volume steps repeat while held; the switches do not.
  const bool repeats = action == Action::kLouder || action == Action::kQuieter;
  if (e.down && (!e.repeat || repeats)) Do(action, e.window);
  return true;
}

constexpr KeyHelp kKeyHelp[] = {
    {"Escape", "end the demo"},
    {"F8", "display again at 320x200"},
    {"F, Alt+Enter", "full screen and back"},
    {"Space, K, P", "pause and play"},
    {". and ,", "paused: a frame on, back"},
    {"M", "mute and back"},
    {"+ and -", "volume up, down by 10 %"},
    {"Left, Right", "5 s back, forward"},
    {"J, L", "10 s back, forward"},
    {"Down, Up", "30 s back, forward"},
    {"Page Up", "this part's start, or the"},
    {"", "one before within 3 s"},
    {"Page Down", "the next part"},
    {"Home, End", "the start, the end"},
    {"0 to 9", "0 %, 10 % ... 90 % of it"},
    {"F12", "save the frame shown"},
    {"` (under Esc)", "the console"},
    {"click", "pause and play"},
    {"double-click", "full screen and back"},
    {"wheel", "5 s back, forward"},
};

}  // namespace

std::span<const KeyHelp> PlayerKeyHelp() { return kKeyHelp; }

std::string PlayerKeyLines(int indent) {
  std::string lines;
  for (const KeyHelp& k : kKeyHelp) {
    std::string line = std::string(size_t(indent), ' ') + k.keys;
    line.resize(size_t(indent) + 14, ' ');
    lines += line + k.does + "\n";
  }
  return lines;
}

void InstallPlayerKeys() {
  static bool installed = false;
  if (!installed) host::ListenToEventsFirst(TakePlayerKey);
  installed = true;
  std::vector<std::pair<uint32_t, std::string>> parts;
  for (int part = kPartBios; part <= kPartCola; ++part) parts.emplace_back(PartStartMs(part), PartName(part));
  host::DescribePageTimeline(kDemoEndMs, parts);
  ApplyListening(false);
}

void SetStartingVolume(int percent) { g_listening = Listening{std::clamp(percent, 0, 100), false}; }

void SetTextInput(bool on) { g_text_input = on; }
bool TextInput() { return g_text_input; }
