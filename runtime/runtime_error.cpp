#include "runtime/runtime_error.h"

#include <cstdio>

namespace kestrovel::runtime {

std::string reportLine(const RuntimeError& error) {
    return "Error " + std::to_string(static_cast<int>(error.number())) + ": " +
           std::string(error.description());
}

void printReportLine(std::string_view executable, const RuntimeError& error) {
    std::fprintf(stderr, "%s: %s\n", std::string(executable).c_str(), reportLine(error).c_str());
    std::fflush(stderr);
}

} // namespace kestrovel::runtime
