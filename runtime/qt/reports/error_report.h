#pragma once
// The one place where the runtime catches: whatever a handler or the start-up lets out is
// reported here, in an application-modal message box titled with the program's name and as
// the same line on standard error.

#include "runtime/program_description.h"

#include <QWidget>

#include <functional>

namespace kestrovel::runtime::qt {

// Runs `work`. Returns true when it ran to its end; false once the error it let out (a
// RuntimeError, or any other exception as an unexpected error) has been reported.
bool reportingErrors(const ProgramDescription& program, QWidget* parent,
                     const std::function<void()>& work);

} // namespace kestrovel::runtime::qt
