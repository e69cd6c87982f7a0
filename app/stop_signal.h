#pragma once
// Ctrl-C, a hang-up or a plain kill (SIGINT, SIGHUP, SIGTERM) ask a headless
// tool to stop after the frame in progress instead of ending the process on
// the spot, so its temporary folders are removed on the way out. (A tool
// killed outright leaves them to the next run, see engine::TempDir.)
void CatchStopSignals();
// Whether one of those signals came.
bool StopRequested();
// The exit status of a process ended by that signal (128 + its number).
int StopExitCode();
