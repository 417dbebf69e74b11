#include "runtime/uniform_draw.h"

#include <algorithm>
#include <array>
#include <functional>

namespace kestrovel::runtime {

UniformSequence UniformSequence::fromEntropy() {
    // Eight words seed all of the generator's state through seed_seq's mixing, not just 32 bits.
    std::random_device entropy;
    std::array<std::uint32_t, 8> words{};
    std::generate(words.begin(), words.end(), std::ref(entropy));
    std::seed_seq state(words.begin(), words.end());
    return UniformSequence(state);
}

} // namespace kestrovel::runtime
