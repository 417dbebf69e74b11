/*
 * Turns a negative status into a thrown error whose text reads like "writeText on text box X
 * failed with status -1", and returns at once for 0 or more.
 */
#include "runtime/form.h"

#include "runtime/runtime_error.h"

#include <string>

namespace kestrovel::runtime {
namespace {

std::string_view kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::label:
        return "label";
    case ControlKind::groupFrame:
        return "group frame";
    case ControlKind::optionButton:
        return "option button";
    case ControlKind::button:
        return "button";
    case ControlKind::textBox:
        return "text box";
    }
    // Reached only by a value outside the kinds above; without a default case, a compiler that
    // warns of unhandled enumerators can point out a newly added kind.
    return "control";
}

} // namespace

void raiseOnFailedCall(Status status, const Control& control, std::string_view operation) {
    if (status >= 0) {
        return;
    }
    throw RuntimeError(ErrorNumber::objectCallFailed,
                       std::string(operation) + " on " + std::string(kindName(control.kind())) +
                           " " + std::string(control.name()) + " failed with status " +
                           std::to_string(status));
}

} // namespace kestrovel::runtime
