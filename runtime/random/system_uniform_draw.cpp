#include "runtime/random/system_uniform_draw.h"

#include "runtime/random/health_check.h"

#include <utility>

namespace kestrovel::runtime {

SystemUniformDraw::SystemUniformDraw(Fill fill) : fill_(std::move(fill)) {
    refill();
}

void SystemUniformDraw::refill() {
    fill_(block_);
    checkBlockHealth(block_);
    used_ = 0;
}

} // namespace kestrovel::runtime
