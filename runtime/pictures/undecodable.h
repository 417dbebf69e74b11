#pragma once
// The fault each of the artwork's decoders raises: the file's role and name, and what is
// wrong with it.

#include "runtime/runtime_error.h"

#include <string>
#include <string_view>

namespace kestrovel::runtime {

[[noreturn]] inline void raiseUndecodable(std::string_view what, std::string_view why) {
    throw RuntimeError(ErrorNumber::resourceMissing,
                       "cannot decode the " + std::string(what) + ": " + std::string(why));
}

} // namespace kestrovel::runtime
