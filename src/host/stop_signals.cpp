/*
 * Catches the stop signals into one flag that the run polls through StopSignal, after telling SDL
 * to install no handlers of its own.
 */
#include "host/stop_signals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace host {
namespace {
// Written only by the handler. When several signals come, the last one caught is kept.
volatile std::sig_atomic_t g_signal = 0;
#ifndef __EMSCRIPTEN__  // a page has no signals
void OnStopSignal(int signal) { g_signal = signal; }
#endif
}  // namespace

void CatchStopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
#elif !defined(__EMSCRIPTEN__)
  // Windows has no sigaction or SIGHUP, so plain signal() takes the two that it has.
  for (int signal : {SIGINT, SIGTERM}) std::signal(signal, OnStopSignal);
#endif
}

int StopSignal() { return g_signal; }

}  // namespace host
