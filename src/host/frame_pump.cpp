#include "host/frame_pump.h"

#include <SDL.h>

#include <utility>

#include "host/audio_mixer.h"
#include "host/clock.h"
#include "host/pacing_report.h"
#include "host/playback.h"
#include "host/screen_memory.h"
#include "host/sdl_window.h"
#include "host/settings.h"
#include "host/web_page.h"
#include "host/window.h"
#include "host/window_overlay.h"
#include "host/window_presenter.h"

namespace host {
namespace {

struct Hooks {
  PresentHook present;
  PresentHook snapshot;
  std::function<std::optional<PresentedFrame>()> shown;
};
Hooks& hooks() {
  static Hooks h;
  return h;
}

// The screen the window is on (the first when the system does not say), and
// its refresh rate: 0 when the system does not say (as under Xvfb).
int ScreenOf(Window* handle) {
  SDL_Window* window = SdlWindow(handle);
  const int screen = window && SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowDisplayIndex(window) : 0;
  return screen < 0 ? 0 : screen;
}
unsigned ScreenRefreshRate(int screen) {
  SDL_DisplayMode mode;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(screen, &mode) == 0 && mode.refresh_rate > 0)
    return unsigned(mode.refresh_rate);
  return 0;
}

// The pacing takes the rate of the screen the window is on, and again when the
// window moves to another.
void FollowScreen(Window* window) {
  static int last_screen = -1;
  const int screen = ScreenOf(window);
  if (!RefreshRateKnown())
    SetRefreshRate(ScreenRefreshRate(screen));
  else if (screen != last_screen)
    ScreenRateChanged(ScreenRefreshRate(screen));
  last_screen = screen;
}

void ShowInWindow(Window* window, ScreenMemory& memory, const FramePixels& f) {
  // A window resized behind our back has dropped its surface already; take the
  // pixels back before asking for the new one.
  // A frame with an overlay over it is copied into the window: its own pixels
  // must not take the overlay.
  if (memory.Lent() && (!memory.LentTo(window) || !WindowStillFits(window, f.width, f.height) || AnyOverlay()))
    memory.TakeBack();
  if (!memory.Lent() && !AnyOverlay())
    if (uint8_t* shown = WindowSurfaceFor(window, f.width, f.height, f.pitch, f.bytes_per_pixel))
      memory.Lend(window, shown);
  // A surface SDL has given up (a change not yet heard of) is not shown: the
  // pixels come back and go the ordinary way.
  if (memory.Lent() && !ShowWindowSurface(window)) ScreenMemory::TakeBackFrom(window);
  if (!memory.Lent())
    PresentInWindow(window, FramePixels{memory.data(), f.width, f.height, f.pitch, f.bytes_per_pixel});
}

}  // namespace

void SetPresentHook(PresentHook hook) { hooks().present = std::move(hook); }
void SetSnapshotHook(PresentHook hook) { hooks().snapshot = std::move(hook); }
void SetShownFrameSource(std::function<std::optional<PresentedFrame>()> source) { hooks().shown = std::move(source); }

void SaveShownFrame() {
  if (!hooks().snapshot || !hooks().shown) return;
  if (const std::optional<PresentedFrame> frame = hooks().shown()) hooks().snapshot(*frame);
}

void PresentFrame(Window* window, ScreenMemory& memory, int width, int height, int pitch, int bytes_per_pixel) {
  if (SkippingFrame()) {
    AdvanceClockForPresentedFrame();
    return;
  }
  const bool shown = window && PresentToWindow() && !WindowMinimised(window);
  if (PacedClockInUse()) {
    FollowScreen(window);
    if (PacedPictureMs() < 0) audio::StartPageSound();
    // The GPU's vsync waits for the refresh itself.
    if (!(shown && Vsync() && PresentingOnGpu())) WaitForFrameDue();
  }
  if (shown) ShowInWindow(window, memory, FramePixels{memory.data(), width, height, pitch, bytes_per_pixel});
  if (shown) ShowPageFrame();
  // A page's sound is mixed on the page's thread: topped up before the frame
  // after is drawn.
  audio::FeedPage();
  NotePresent();
  if (hooks().present) hooks().present(PresentedFrame{memory.data(), width, height, pitch, bytes_per_pixel * 8});
  AdvanceClockForPresentedFrame();
  if (PacedClockInUse()) FollowMusic();
}

void CountUnshownFrame() { AdvanceClockForPresentedFrame(); }

}  // namespace host
