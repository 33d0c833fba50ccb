#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP end a run as closing its window does,
// and the program exits with 128 + the signal, a recording keeping what it has
// recorded. A signal the program was started with ignored (nohup, a script's
// background job) stays ignored.

namespace host {

// Takes the three signals from now on (SDL is told to leave them alone).
void CatchStopSignals();
// The signal that asked the run to stop, 0 for none. The desktop's events then
// carry a quit (PumpEvents).
int StopSignal();

}  // namespace host
