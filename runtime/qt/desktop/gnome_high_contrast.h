#pragma once
// GNOME's high-contrast switch (Settings, Accessibility: org.gnome.desktop.a11y.interface
// high-contrast). GNOME gives GTK a high-contrast theme for it; Qt 6.4 takes no colours from
// GTK themes, so the program takes GTK's high-contrast colours itself: black on white, white
// on black where the user prefers dark.

#include "runtime/qt/desktop/gsettings.h"

#include <QObject>
#include <QPalette>

#include <functional>
#include <optional>

namespace kestrovel::runtime::qt {

// The high-contrast palette where GNOME's switch is on; none where it is off or the system
// has no such setting.
std::optional<QPalette> gnomeHighContrastPalette();

// Calls `changed` whenever the switch or the dark preference changes, while it lives; does
// nothing where the system has no such setting.
class GnomeHighContrastWatch final : public QObject {
public:
    GnomeHighContrastWatch(std::function<void()> changed, QObject* parent);
    ~GnomeHighContrastWatch() override;

private:
    GSettingsRef accessibility_;
    GSettingsRef interface_;
    std::function<void()> changed_;
};

} // namespace kestrovel::runtime::qt
