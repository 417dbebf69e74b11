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
void fillFromSystem(std::span<std::uint32_t> words) {
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    std::size_t left = words.size_bytes();
    // A signal can cut a long read short; what has been read stays and the rest is read on.
    while (left > 0) {
        const ssize_t read = getrandom(bytes, left, 0);
        if (read < 0) {
            if (errno == EINTR) {
                continue;
            }
            raiseRandomSourceUnavailable(std::generic_category().message(errno));
        }
        // A call that makes no progress would make none the next time either.
        if (read == 0) {
            raiseRandomSourceUnavailable("the system call returned no bytes");
        }
        bytes += read;
        left -= static_cast<std::size_t>(read);
    }
}
#endif

} // namespace kestrovel::runtime
