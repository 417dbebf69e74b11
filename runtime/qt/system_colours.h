#pragma once
// System colours are references into the user's current colour scheme, not copies: a bound
// widget re-reads the scheme whenever the application palette changes.

#include "runtime/window_description.h"

#include <QPalette>
#include <QWidget>

#include <vector>

namespace kestrovel::runtime::qt {

struct RoleColour {
    QPalette::ColorRole role;
    Colour colour;
};

// Sets each colour into its role of `widget`'s palette, now and after every change of the
// application palette. Raises RuntimeError for a system colour the runtime does not know.
void bindColours(QWidget& widget, std::vector<RoleColour> colours);

} // namespace kestrovel::runtime::qt
