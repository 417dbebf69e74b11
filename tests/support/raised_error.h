#pragma once
// The runtime error an action raises, for a test to look at; empty when it raised none.

#include "runtime/runtime_error.h"

#include <optional>
#include <utility>

namespace kestrovel::testing {

template <typename Action> std::optional<runtime::RuntimeError> raisedError(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const runtime::RuntimeError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace kestrovel::testing
