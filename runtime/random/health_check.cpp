#include "runtime/random/health_check.h"

#include "runtime/random/system_random.h"

#include <string>

namespace kestrovel::runtime {

void checkBlockHealth(std::span<const std::uint32_t> words) {
    // Whole-number flags and no branch inside the loop, so that an optimising compiler
    // checks many words at a time.
    unsigned stuck = 0;
    for (std::size_t last = kRepetitionCutoff - 1; last < words.size(); ++last) {
        unsigned run = 1;
        for (std::size_t back = 1; back < kRepetitionCutoff; ++back) {
            run &= static_cast<unsigned>(words[last - back + 1] == words[last - back]);
        }
        stuck |= run;
    }
    if (stuck != 0) {
        raiseRandomSourceUnavailable("it gave the same value " + std::to_string(kRepetitionCutoff) +
                                     " times in a row, as a stuck source does");
    }
}

} // namespace kestrovel::runtime
