#include "platform/posix/TerminationSignals.h"

#include <pthread.h>

namespace {

void maskTerminationSignals(int how)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : kTerminationSignals)
        sigaddset(&set, signalNumber);
    pthread_sigmask(how, &set, nullptr);
}

} // namespace

// Apart from the handler's class, so that a program that only blocks (the launcher) takes none of
// its code.
void blockTerminationSignals()
{
    maskTerminationSignals(SIG_BLOCK);
}

void unblockTerminationSignals()
{
    maskTerminationSignals(SIG_UNBLOCK);
}
