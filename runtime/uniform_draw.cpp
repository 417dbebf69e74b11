#include "runtime/uniform_draw.h"

#include "runtime/health_check.h"

#include <utility>

namespace kestrovel::runtime {

UniformSequence::UniformSequence(Fill fill) : fill_(std::move(fill)) {
    refill();
}

void UniformSequence::refill() {
    fill_(block_);
    checkBlockHealth(block_);
    used_ = 0;
}

} // namespace kestrovel::runtime
