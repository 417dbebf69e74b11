#pragma once
// GNOME's high-contrast switch (Settings, Accessibility: org.gnome.desktop.a11y.interface
// high-contrast). GNOME gives GTK its high-contrast theme for it; Qt takes nothing from
// that theme, so the program follows the switch itself, as it follows Windows' high contrast:
// Qt's classic controls, whose every edge is drawn in the scheme's colours, in GTK's
// high-contrast colours, black on white. Fusion derives its outlines from the window colour,
// and on white they stay a light grey.
// Qt workaround: 6.4.2 to 6.8.2; Qt 6.10's QAccessibilityHints::contrastPreference reads it.

#include <QPalette>

#include <functional>

namespace kestrovel::runtime::qt {

// Whether the switch is on, read through the GIO that Qt's GTK platform theme has loaded on
// GNOME, its functions looked up there: linking GIO would load it, and the GLib type system
// it starts, into every start on every desktop. False wherever GIO is not loaded or does not know
// the setting.
bool gnomeHighContrastOn();

// Calls `changed` each time the switch is turned, for as long as the application lives, as
// GTK follows it at once; never where gnomeHighContrastOn cannot read it.
void followGnomeHighContrast(std::function<void()> changed);

// GTK's high-contrast colours: black ink on white, every bevel shade black.
QPalette gnomeHighContrastPalette();

} // namespace kestrovel::runtime::qt
