#pragma once

// The start of the hand-run tools that capture through a virtual microphone
// (the latency and soak tools): the private sound server in place before the
// application exists, since Qt's audio backend keeps the first sound server
// it finds.
#include "support/PrivateSoundServer.h"

#include <QByteArray>
#include <QtGlobal>

#include <csignal>
#include <cstdio>

namespace tiravel::bench {

// Starts the server and points this process at it; false, with the reason
// on standard error, when the sound server programs are missing or it does
// not start.
inline bool startVirtualMicrophone(test::PrivateSoundServer& server)
{
    if (!test::programExists("pulseaudio") || !test::programExists("pactl")) {
        std::fprintf(stderr, "pulseaudio and pactl are needed for the virtual microphone\n");
        return false;
    }
    std::signal(SIGPIPE, SIG_IGN);
    if (!server.start()) {
        std::fprintf(stderr, "the private sound server did not start\n");
        return false;
    }
    server.environment().applyToThisProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

} // namespace tiravel::bench
