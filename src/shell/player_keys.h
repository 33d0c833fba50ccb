#pragma once
// The player's own keys and mouse, which the demo never sees, as a video
// player has them: Alt+Enter and F switch between window and full screen, F12
// saves the frame on the screen, P, K, Space and Pause pause and go on, M
// mutes, + and - (and the keyboard's volume keys) change the volume; while no
// console is open the arrows, J and L, Page Up and Down, Home, End and the
// digits move the demo (see seek.h). A click pauses and plays, a double-click
// switches full screen, the wheel moves 5 s. Escape lifts a pause and goes on
// to the demo (which then ends).

#include <span>
#include <string>

// One line of the keys' table: the keys and what they do, short enough for
// the console's 40 columns.
struct KeyHelp {
  const char* keys;
  const char* does;
};
// The keys and the mouse, as --help, the console's help, README and the
// manual list them.
std::span<const KeyHelp> PlayerKeyHelp();
// The table as lines of text, each `indent` spaces in.
std::string PlayerKeyLines(int indent);

// Takes those keys from the window from now on, and sets the volume heard.
void InstallPlayerKeys();
// The volume heard from the start, 0 to 100 % (--volume); 100 by default.
void SetStartingVolume(int percent);
// While on, the letters are keys the player types rather than the player's
// (a console is taking text).
void SetTextInput(bool on);
bool TextInput();
