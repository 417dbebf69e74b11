#pragma once
// The description of Kestrovel's one window, frmDice: data the runtime builds it from.

#include "runtime/window_description.h"

namespace kestrovel::program {

extern const runtime::WindowDescription frmDice;

} // namespace kestrovel::program
