// Stands in for the C library's getrandom(2) when preloaded into the real program, broken in
// the way KESTROVEL_GETRANDOM names (a row of kModes), or, given a number, failing with that
// errno. The sources that look random are a fixed xorshift stream: what the program must
// catch is the fault, not the stream.

#include <sys/random.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

std::uint32_t state = 2463534242u;

void restart() {
    state = 2463534242u;
}

std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

std::uint32_t counter = 0;
bool firstOfTwo = true;

// Fills `length` bytes, word by word, from `word()`.
template <typename Word> ssize_t fill(void* buffer, size_t length, Word word) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t at = 0; at < length; at += sizeof(std::uint32_t)) {
        const std::uint32_t value = word();
        std::memcpy(bytes + at, &value, std::min(sizeof value, length - at));
    }
    return static_cast<ssize_t>(length);
}

using Mode = ssize_t (*)(void*, size_t, unsigned int);

struct Row {
    std::string_view name;
    Mode mode;
};

const Row kModes[] = {
    {"no-bytes", [](void*, size_t, unsigned) -> ssize_t { return 0; }},
    {"zeros",
     [](void* buffer, size_t length, unsigned) { return fill(buffer, length, [] { return 0u; }); }},
    // The kernel's generator before it has gathered enough entropy: a read waits for it.
    {"not-ready",
     [](void*, size_t, unsigned flags) -> ssize_t {
         while ((flags & GRND_NONBLOCK) == 0) {
             pause();
         }
         errno = EAGAIN;
         return -1;
     }},
    {"too-many",
     [](void* buffer, size_t length, unsigned) { return fill(buffer, length, next) + 1; }},
    // Faces 1 and 6 of a d6 by turns.
    {"alternating",
     [](void* buffer, size_t length, unsigned) {
         return fill(buffer, length,
                     [] { return (firstOfTwo = !firstOfTwo) ? 0xE1D2C3B4u : 0x1F2E3D4Cu; });
     }},
    // Every face the top one.
    {"top-byte-stuck",
     [](void* buffer, size_t length, unsigned) {
         return fill(buffer, length, [] { return next() | 0xFF000000u; });
     }},
    // Every face the first.
    {"counter", [](void* buffer, size_t length,
                   unsigned) { return fill(buffer, length, [] { return counter++; }); }},
    {"same-block",
     [](void* buffer, size_t length, unsigned) {
         restart();
         return fill(buffer, length, next);
     }},
};

} // namespace

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int flags) {
    const char* chosen = std::getenv("KESTROVEL_GETRANDOM");
    const std::string_view broken = chosen != nullptr ? chosen : "";
    for (const Row& row : kModes) {
        if (row.name == broken) {
            return row.mode(buffer, length, flags);
        }
    }
    errno = std::atoi(broken.data());
    return -1;
}
