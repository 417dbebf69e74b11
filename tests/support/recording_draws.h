#pragma once
// Passes on another source's draws and keeps each one, so that a test can work out what
// the faces must be.

#include "runtime/uniform_draw.h"

#include <vector>

namespace kestrovel::testing {

class RecordingDraws final : public runtime::UniformSource {
public:
    explicit RecordingDraws(runtime::UniformSource& source) : source_(source) {}
    float next() override { return drawn.emplace_back(source_.next()); }

    std::vector<float> drawn;

private:
    runtime::UniformSource& source_;
};

} // namespace kestrovel::testing
