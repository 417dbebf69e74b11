#include "runtime/random/system_random.h"

#include "runtime/runtime_error.h"

#include <cerrno>
#include <cstddef>
#include <string>
#include <system_error>

#ifdef _WIN32
// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on
#else
#include <sys/random.h>

#include <chrono>
#include <thread>
#endif

namespace kestrovel::runtime {

void raiseRandomSourceUnavailable(std::string_view reason) {
    throw RuntimeError(ErrorNumber::randomSourceUnavailable,
                       "the system's random number source is not available: " +
                           std::string(reason));
}

#ifdef _WIN32
void fillFromSystem(std::span<std::uint32_t> words) {
    const NTSTATUS status =
        BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(words.data()),
                        static_cast<ULONG>(words.size_bytes()), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (!BCRYPT_SUCCESS(status)) {
        raiseRandomSourceUnavailable("BCryptGenRandom failed with status " +
                                     std::to_string(static_cast<long>(status)));
    }
}
#else
namespace {

// A signal can cut a read short or off; a run of interruptions this long with no byte read
// is a loop, not bad luck.
constexpr int kMostInterruptions = 100;
// A kernel whose generator has not gathered enough entropy yet (early in boot) makes a read
// wait: the program asks without waiting and gives it this long before it says so.
constexpr auto kReadyWait = std::chrono::seconds(1);
constexpr auto kReadyPoll = std::chrono::milliseconds(10);

} // namespace

void fillFromSystem(std::span<std::uint32_t> words) {
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    std::size_t left = words.size_bytes();
    int interruptions = 0;
    const auto readyBy = std::chrono::steady_clock::now() + kReadyWait;
    while (left > 0) {
        errno = 0;
        const ssize_t read = getrandom(bytes, left, GRND_NONBLOCK);
        if (read < 0) {
            const int error = errno;
            if (error == EINTR && ++interruptions < kMostInterruptions) {
                continue;
            }
            if (error == EINTR) {
                raiseRandomSourceUnavailable("the system call was interrupted " +
                                             std::to_string(kMostInterruptions) +
                                             " times in a row");
            }
            if (error == EAGAIN && std::chrono::steady_clock::now() < readyBy) {
                std::this_thread::sleep_for(kReadyPoll);
                continue;
            }
            if (error == EAGAIN) {
                raiseRandomSourceUnavailable(
                    "the kernel's generator was not ready within a second (it gathers "
                    "entropy after boot)");
            }
            raiseRandomSourceUnavailable(error != 0 ? std::generic_category().message(error)
                                                    : "the system call failed and gave no "
                                                      "reason");
        }
        // A call that makes no progress would make none the next time either.
        if (read == 0) {
            raiseRandomSourceUnavailable("the system call returned no bytes");
        }
        if (static_cast<std::size_t>(read) > left) {
            raiseRandomSourceUnavailable("the system call returned more bytes than asked for");
        }
        interruptions = 0;
        bytes += read;
        left -= static_cast<std::size_t>(read);
    }
}
#endif

} // namespace kestrovel::runtime
