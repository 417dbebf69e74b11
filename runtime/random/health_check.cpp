#include "runtime/random/health_check.h"

#include "runtime/random/system_random.h"

#include <algorithm>
#include <string>

namespace kestrovel::runtime {
namespace {

// The four byte places of the words are checked side by side, a byte of a word to each:
// whole-number operations and no branch inside the loops, so that an optimising compiler
// checks many words at a time.

// 0x80 in each byte of `word` that is zero, and nothing else.
constexpr std::uint32_t zeroBytes(std::uint32_t word) {
    return ~(((word & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | word | 0x7F7F7F7Fu);
}

// Whether one place holds one byte kRepetitionCutoff times in a row: that many words in a
// row that equal the one before them there.
bool repeatsTooOften(std::span<const std::uint32_t> words) {
    std::uint32_t stuck = 0;
    for (std::size_t last = kRepetitionCutoff - 1; last < words.size(); ++last) {
        std::uint32_t run = 0x80808080u;
        for (std::size_t back = 0; back + 1 < kRepetitionCutoff; ++back) {
            run &= zeroBytes(words[last - back] ^ words[last - back - 1]);
        }
        stuck |= run;
    }
    return stuck != 0;
}

// Whether, in one place, a window's first byte comes kProportionCutoff times in it, itself
// included. Each whole window apart; a shorter end is left unchecked. The four counts are
// kept in 16 bits each of one word.
bool oneValueTooCommon(std::span<const std::uint32_t> words) {
    for (std::size_t start = 0; start + kProportionWindow <= words.size();
         start += kProportionWindow) {
        std::uint64_t counts = 0;
        for (std::size_t i = start; i < start + kProportionWindow; ++i) {
            const std::uint64_t seen = zeroBytes(words[i] ^ words[start]) >> 7;
            counts += (seen & 0x1u) | (seen & 0x100u) << 8 | (seen & 0x10000u) << 16 |
                      (seen & 0x1000000u) << 24;
        }
        for (unsigned place = 0; place < 4; ++place) {
            if (((counts >> (16 * place)) & 0xFFFFu) >= kProportionCutoff) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

void BlockHealth::check(std::span<const std::uint32_t> words) {
    if (repeatsTooOften(words)) {
        raiseRandomSourceUnavailable("it gave one byte " + std::to_string(kRepetitionCutoff) +
                                     " times in a row, as a stuck source does");
    }
    if (oneValueTooCommon(words)) {
        raiseRandomSourceUnavailable("it gave one byte " + std::to_string(kProportionCutoff) +
                                     " times in " + std::to_string(kProportionWindow) +
                                     ", as a source far from uniform does");
    }
    if (words.size() >= kRepeatWords) {
        std::array<std::uint32_t, kRepeatWords> beginning{};
        std::copy_n(words.begin(), kRepeatWords, beginning.begin());
        if (lastBeginning_ == beginning) {
            raiseRandomSourceUnavailable("it gave the same block twice, as a source that "
                                         "repeats itself does");
        }
        lastBeginning_ = beginning;
    }
}

} // namespace kestrovel::runtime
