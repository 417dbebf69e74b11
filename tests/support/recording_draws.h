#pragma once
// Passes on another source's draws and keeps each one, so that a test can work out what
// the faces must be.

#include "runtime/uniform_draw.h"

#include <vector>

namespace kestrovel::testing {

class RecordingDraws final : public runtime::UniformDraw {
public:
    explicit RecordingDraws(runtime::UniformDraw& source) : source_(source) {}
    float next() override { return drawn.emplace_back(source_.next()); }

    std::vector<float> drawn;

private:
    runtime::UniformDraw& source_;
};

} // namespace kestrovel::testing
