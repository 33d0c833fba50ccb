#pragma once
// The web page around the WebAssembly build (web/index.html): what the program
// hands to it. In the desktop build these do nothing.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/picture_geometry.h"

namespace host {

#ifdef __EMSCRIPTEN__
constexpr bool kInWebPage = true;
#else
constexpr bool kInWebPage = false;
#endif

// The shape the page shows the picture at (--aspect); the canvas itself always
// holds the display mode's pixels one for one.
void SetPageAspect(Aspect aspect);
// The canvas now holds a picture of this many pixels: the page sizes it.
void ShapePageCanvas(int width, int height);
// A frame saved at `path` (a PNG file): the page keeps it as a data URL in
// window.velmoraShots, named by the path relative to the working folder.
void HandShotToPage(const std::string& path);
// Alt+Enter: the page's full-screen switch.
void TogglePageFullScreen();
// A frame is on the canvas: the page shows it now, in the animation frame it
// was presented in.
void ShowPageFrame();

// The page's own controls (pause and play, a timeline to move on): the
// demo's length and where its parts start, with their names, said once.
void DescribePageTimeline(uint32_t length_ms, const std::vector<std::pair<uint32_t, std::string>>& parts);
// The demo's time and whether it stands, at every frame and while paused.
void TellPageTimeline(uint32_t demo_ms, bool paused);
// The listener's volume (0 to 100 %) and mute, for the page's slider and button.
void TellPageVolume(int percent, bool muted);
// What the controls ask comes as host events (kMoveTo, kPause, kVolume); a hidden tab
// pauses the demo and its sound itself, and coming back goes on where it stood.

}  // namespace host
