#pragma once
// The window as the runtime hands it to a click handler: controls fetched by name for one
// use each, the program's uniform draw, and the end of the program. No Qt type appears here,
// so a test double can stand in for the real window.

#include "runtime/uniform_draw.h"
#include "runtime/window_description.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace kestrovel::runtime {

// What a control operation reports: 0 or more for success, negative for a failure.
using Status = std::int32_t;
inline constexpr Status kSucceeded = 0;
// An operation the control's kind has not: a program asking a text box for its option value.
inline constexpr Status kWrongKind = -1;

// Option values are 16-bit: -1 (all bits set) selected, 0 not.
inline constexpr std::int16_t kOptionSelected = -1;

struct OptionRead {
    std::int16_t value;
    Status status;
};

class Control {
public:
    virtual ~Control() = default;
    virtual std::string_view name() const = 0;
    virtual ControlKind kind() const = 0;
    virtual OptionRead readOption() = 0;
    virtual Status writeText(std::string_view text) = 0;
};

// A fetched control; giving it up is letting it go out of scope.
using ControlRef = std::unique_ptr<Control>;

class Form {
public:
    virtual ~Form() = default;
    // Raises RuntimeError(noSuchControl) for a name the window does not hold.
    virtual ControlRef fetch(std::string_view name) = 0;
    virtual UniformDraw& uniformDraw() = 0;
    // Ends the program with status 0 once the handler returns; no further event is handled.
    virtual void endProgram() = 0;
};

// The object-call test: a failed status raises RuntimeError(objectCallFailed), naming the
// control, its kind and the operation.
void raiseOnFailedCall(Status status, const Control& control, std::string_view operation);

} // namespace kestrovel::runtime
