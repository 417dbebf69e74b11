#pragma once
// The program's one error type. Runtime operations raise it; the runtime's event delivery
// is the only place that catches it, reports it and ends the program.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrovel::runtime {

enum class ErrorNumber : int {
    floatingPointFault = 1,
    objectCallFailed = 2,
    noSuchControl = 3,
    badDescription = 4,
    resourceUnusable = 5, // artwork or a face missing, or not decodable
    unexpected = 6,
    randomSourceUnavailable = 7,
    outOfMemory = 8,
    noDisplay = 9,
    systemLimit = 10,
};

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(ErrorNumber number, const std::string& description)
        : std::runtime_error(description), number_(number) {}

    ErrorNumber number() const noexcept { return number_; }
    std::string_view description() const noexcept { return what(); }

private:
    ErrorNumber number_;
};

// The line the runtime shows and prints for an error: "Error 1: ...".
std::string reportLine(const RuntimeError& error);

// Prints the report line on standard error, under the program's file name as other
// programs' messages are: "kestrovel: Error 1: ...".
void printReportLine(std::string_view executable, const RuntimeError& error);

} // namespace kestrovel::runtime
