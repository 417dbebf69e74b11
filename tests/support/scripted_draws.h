#pragma once
// A uniform source that hands out a fixed list of draws and counts what it hands out.

#include "runtime/uniform_draw.h"

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kestrovel::testing {

class ScriptedDraws final : public runtime::UniformDraw {
public:
    explicit ScriptedDraws(std::vector<float> draws) : draws_(std::move(draws)) {}

    float next() override {
        if (taken_ == draws_.size()) {
            throw std::logic_error("more draws taken than scripted");
        }
        return draws_[taken_++];
    }

    std::size_t taken() const { return taken_; }

private:
    std::vector<float> draws_;
    std::size_t taken_ = 0;
};

} // namespace kestrovel::testing
