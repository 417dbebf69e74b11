#pragma once
// Passes on another source's draws and counts them.

#include "runtime/uniform_draw.h"

#include <cstddef>

namespace kestrovel::testing {

class CountingDraws final : public runtime::UniformSource {
public:
    explicit CountingDraws(runtime::UniformSource& source) : source_(source) {}
    float next() override {
        ++taken_;
        return source_.next();
    }
    std::size_t taken() const { return taken_; }

private:
    runtime::UniformSource& source_;
    std::size_t taken_ = 0;
};

} // namespace kestrovel::testing
