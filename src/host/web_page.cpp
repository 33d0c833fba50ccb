/*
 * Hands the picture's shape, saved shots, the timeline, the volume and full-screen requests to
 * JavaScript hooks on Module. Each hook is called only if the page defines it. The page's controls
 * come back as queued host events. In the desktop build the calls do nothing. Only the stored
 * aspect remains. Hiding the tab pauses through the playback state and remembers whether it did
 * so. Showing the tab again then resumes only a pause it caused itself.
 */
#include "host/web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "host/event.h"
#include "host/playback.h"
#endif

namespace host {
namespace {
Aspect page_aspect = Aspect::kCrt;
}

void SetPageAspect(Aspect aspect) { page_aspect = aspect; }

#ifdef __EMSCRIPTEN__

void ShapePageCanvas(int width, int height) {
  // Uses the aspect last given to SetPageAspect, which is kCrt until a call changes it.
  const double shape = PictureShape(width, height, page_aspect);
  EM_ASM(
      {
        if (Module.velmoraShapeCanvas) Module.velmoraShapeCanvas($0, $1, $2);
      },
      width, height, shape);
}

void HandShotToPage(const std::string& path) {
  EM_ASM(
      {
        if (Module.velmoraKeepShot) Module.velmoraKeepShot(UTF8ToString($0));
      },
      path.c_str());
}

void TogglePageFullScreen() {
  EM_ASM({
    if (Module.velmoraToggleFullScreen) Module.velmoraToggleFullScreen();
  });
}

void ShowPageFrame() {
  EM_ASM({
    if (Module.velmoraShowFrame) Module.velmoraShowFrame();
  });
}

void DescribePageTimeline(uint32_t length_ms, const std::vector<std::pair<uint32_t, std::string>>& parts) {
  EM_ASM(
      {
        if (Module.velmoraTimeline) Module.velmoraTimeline($0);
      },
      length_ms);
  // Each part goes over in its own call after the length, so the page receives them in the
  // vector's order.
  for (const auto& [start_ms, name] : parts)
    EM_ASM(
        {
          if (Module.velmoraTimelinePart) Module.velmoraTimelinePart($0, UTF8ToString($1));
        },
        start_ms, name.c_str());
}

void TellPageTimeline(uint32_t demo_ms, bool paused) {
  EM_ASM(
      {
        if (Module.velmoraAt) Module.velmoraAt($0, $1);
      },
      demo_ms, paused);
}

void TellPageVolume(int percent, bool muted) {
  EM_ASM(
      {
        if (Module.velmoraVolume) Module.velmoraVolume($0, $1);
      },
      percent, muted);
}

#else

void ShapePageCanvas(int, int) {}
void HandShotToPage(const std::string&) {}
void TogglePageFullScreen() {}
void ShowPageFrame() {}
void DescribePageTimeline(uint32_t, const std::vector<std::pair<uint32_t, std::string>>&) {}
void TellPageTimeline(uint32_t, bool) {}
void TellPageVolume(int, bool) {}

#endif

}  // namespace host

#ifdef __EMSCRIPTEN__
namespace {
bool g_paused_while_hidden = false;
}

// The page's controls, called between the program's steps (while it waits
// for an animation frame or sleeps).
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_move_to(double demo_ms) {
  host::Event e;
  e.type = host::EventType::kMoveTo;
  // Fractional milliseconds are cut toward zero by the conversion.
  e.ms = long(demo_ms);
  host::QueueEvent(e);
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_set_paused(int paused) {
  host::Event e;
  e.type = host::EventType::kPause;
  // Here down carries the paused flag, as it carries mute in velmora_set_volume.
  e.down = paused != 0;
  host::QueueEvent(e);
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_set_volume(int percent, int muted) {
  host::Event e;
  e.type = host::EventType::kVolume;
  e.volume = percent;
  e.down = muted != 0;
  host::QueueEvent(e);
}

// A hidden tab has no animation frames and should not be heard: the demo
// stands until the tab is shown again, unless the viewer had paused it.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_page_hidden(int hidden) {
  if (hidden && !host::Paused()) {
    host::SetPaused(true);
    // This reads Paused() back rather than storing true. Showing the tab again then unpauses only
    // if this pause actually took hold.
    g_paused_while_hidden = host::Paused();
  } else if (!hidden && g_paused_while_hidden) {
    g_paused_while_hidden = false;
    host::SetPaused(false);
  }
}
#endif
