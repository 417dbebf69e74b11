#include "runtime/qt/reports/lost_x_display.h"

#include "runtime/exit_status.h"
#include "runtime/runtime_error.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace kestrovel::runtime::qt {
namespace {

using SignalAction = struct sigaction;

// A signal handler and an exit handler have no context of their own: what they need is made
// here beforehand, since neither may allocate.
struct LostState {
    std::atomic<bool> armed = false;
    sockaddr_un socket{};       // the X server's, in the file system
    sockaddr_un abstractName{}; // and its abstract name, which Linux's X servers listen on too
    std::string line;
    SignalAction previousSegv{};
    SignalAction previousBus{};
};
LostState state;

// The number of a local display (":0", ":0.1", "unix:0"); empty for one over the network.
std::string localDisplayNumber(std::string_view display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos || (colon != 0 && display.substr(0, colon) != "unix")) {
        return {};
    }
    const std::string_view rest = display.substr(colon + 1);
    const std::string_view number = rest.substr(0, rest.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
        return {};
    }
    return std::string(number);
}

// Whether an X server answers there, within half a second. It answers a connection's first
// request, even one it refuses; a socket that takes the connection and never answers (a
// server that is ending, or stopped) shows no window.
bool answers(const sockaddr_un& address, socklen_t length) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) {
        return true; // cannot tell: taken as there
    }
    // Byte order, protocol 11.0, no authorisation.
    constexpr unsigned char kSetup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    pollfd reply{probe, POLLIN, 0};
    unsigned char first = 0;
    const bool answered =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        ::write(probe, kSetup, sizeof kSetup) == static_cast<ssize_t>(sizeof kSetup) &&
        ::poll(&reply, 1, 500) == 1 && ::read(probe, &first, 1) == 1;
    ::close(probe);
    return answered;
}

bool serverGone() {
    if (state.socket.sun_path[0] == '\0') {
        return false;
    }
    const std::size_t abstractLength = 1 + std::strlen(state.abstractName.sun_path + 1);
    return !answers(state.socket, sizeof state.socket) &&
           !answers(state.abstractName,
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + abstractLength));
}

void reportIfGone() {
    if (state.armed && serverGone()) {
        const ssize_t written = ::write(STDERR_FILENO, state.line.data(), state.line.size());
        static_cast<void>(written); // nothing more can be done about standard error
        ::_exit(kEndedByError);
    }
}

// Under the action before this one (the default's core, or a sanitizer's report): a fault
// comes again as the handler returns; a signal sent by a process is sent again.
void onFault(int signal, siginfo_t* info, void* /*context*/) {
    reportIfGone();
    ::sigaction(signal, signal == SIGSEGV ? &state.previousSegv : &state.previousBus, nullptr);
    if (info->si_code <= 0) {
        ::raise(signal);
    }
}

} // namespace

LostXDisplayReport::LostXDisplayReport(std::string_view executable) {
    const char* display = std::getenv("DISPLAY");
    const std::string number = localDisplayNumber(display != nullptr ? display : "");
    if (number.empty()) {
        return;
    }
    const std::string path = "/tmp/.X11-unix/X" + number;
    state.socket.sun_family = AF_UNIX;
    path.copy(state.socket.sun_path, sizeof state.socket.sun_path - 1);
    state.abstractName.sun_family = AF_UNIX;
    path.copy(state.abstractName.sun_path + 1, sizeof state.abstractName.sun_path - 2);
    state.line =
        std::string(executable) + ": " +
        reportLine(RuntimeError(ErrorNumber::noDisplay,
                                "the connection to the X display \"" + std::string(display) +
                                    "\" named by DISPLAY was lost; nothing was "
                                    "changed")) +
        "\n";
    SignalAction onFaultAction{};
    onFaultAction.sa_sigaction = onFault;
    onFaultAction.sa_flags = SA_SIGINFO;
    sigemptyset(&onFaultAction.sa_mask);
    ::sigaction(SIGSEGV, &onFaultAction, &state.previousSegv);
    ::sigaction(SIGBUS, &onFaultAction, &state.previousBus);
    // Qt's own end, exit(1) once its connection broke, passes through the exit handlers; the
    // program's own end disarms this first.
    static const bool exitHandlerSet = std::atexit(reportIfGone) == 0;
    static_cast<void>(exitHandlerSet);
    state.armed = true;
}

LostXDisplayReport::~LostXDisplayReport() {
    disarm();
}

void LostXDisplayReport::platformChosen(std::string_view platform) {
    if (platform != "xcb") {
        disarm();
    }
}

void LostXDisplayReport::disarm() {
    if (!state.armed) {
        return;
    }
    state.armed = false;
    ::sigaction(SIGSEGV, &state.previousSegv, nullptr);
    ::sigaction(SIGBUS, &state.previousBus, nullptr);
}

} // namespace kestrovel::runtime::qt
