#include "runtime/runtime_error.h"

namespace kestrovel::runtime {

std::string reportLine(const RuntimeError& error) {
    return "Error " + std::to_string(static_cast<int>(error.number())) + ": " +
           std::string(error.description());
}

} // namespace kestrovel::runtime
