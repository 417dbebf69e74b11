#pragma once

#include "runtime/runtime_error.h"

#include <QWidget>

namespace kestrovel::runtime::qt {

// Shows the error's number and description in an application-modal message box titled
// "Kestrovel", and prints the same line on standard error.
void reportError(const RuntimeError& error, QWidget* parent);

} // namespace kestrovel::runtime::qt
