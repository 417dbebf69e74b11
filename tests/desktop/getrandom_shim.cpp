// Stands in for the C library's getrandom(2) when preloaded into the real program, broken in
// the way KESTROVEL_GETRANDOM names: "no-bytes" returns 0, "zeros" fills with zero bytes,
// a number fails with that errno.

#include <sys/types.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    const char* mode = std::getenv("KESTROVEL_GETRANDOM");
    const std::string_view broken = mode != nullptr ? mode : "";
    if (broken == "no-bytes") {
        return 0;
    }
    if (broken == "zeros") {
        std::memset(buffer, 0, length);
        return static_cast<ssize_t>(length);
    }
    errno = std::atoi(broken.data());
    return -1;
}
