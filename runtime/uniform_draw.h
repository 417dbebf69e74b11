#pragma once
// The uniform draw as program code sees it: the next value of the program's one sequence of
// single-precision values in [0, 1). Program code only asks for the next.

namespace kestrovel::runtime {

class UniformDraw {
public:
    virtual ~UniformDraw() = default;
    virtual float next() = 0;
};

} // namespace kestrovel::runtime
