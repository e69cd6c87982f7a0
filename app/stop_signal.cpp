/*
 * Turns stop signals into a flag that headless loops poll; the handler only stores the number and
 * restores the default action, so a second signal kills.
 */
#include "app/stop_signal.h"

#include <csignal>
#include <initializer_list>

namespace
{
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStop(int signal)
{
    stopSignal = signal;
    // A second one ends the process at once.
    std::signal(signal, SIG_DFL);
}
} // namespace

void CatchStopSignals()
{
    for (int signal : {SIGINT, SIGHUP, SIGTERM})
    {
        std::signal(signal, NoteStop);
    }
}

bool StopRequested()
{
    return stopSignal != 0;
}

int StopExitCode()
{
    return 128 + stopSignal;
}
