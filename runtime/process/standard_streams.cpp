#include "runtime/process/standard_streams.h"

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kestrovel::runtime {

#ifdef _WIN32
// A Windows program has no inherited descriptors that a later file could take, and no
// signal for a closed pipe.
void openMissingStandardStreams() {}
void ignoreSignalsOfFailedWrites() {}
#else
void openMissingStandardStreams() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free descriptor, which is this one. Should /dev/null
            // be missing there is nowhere to say so, and nothing better to put there.
            if (open("/dev/null", O_RDWR) == -1) {
                return;
            }
        }
    }
}

void ignoreSignalsOfFailedWrites() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}
#endif

} // namespace kestrovel::runtime
