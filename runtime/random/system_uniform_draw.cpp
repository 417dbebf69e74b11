#include "runtime/random/system_uniform_draw.h"

#include <utility>

namespace kestrovel::runtime {

SystemUniformDraw::SystemUniformDraw(Fill fill) : fill_(std::move(fill)) {
    refill();
}

void SystemUniformDraw::refill() {
    fill_(block_);
    health_.check(block_);
    used_ = 0;
}

} // namespace kestrovel::runtime
