#pragma once
// GNOME's high-contrast switch (Settings, Accessibility: org.gnome.desktop.a11y.interface
// high-contrast). GNOME gives GTK a high-contrast theme for it; Qt 6.4 takes no colours from
// GTK themes, so the program takes GTK's high-contrast colours itself: black on white, white
// on black where the user prefers dark. The switch is read through the GIO that Qt's GTK
// platform theme has loaded on GNOME, looked up there rather than linked: loading GIO would
// cost every start on every desktop 3 MiB. Where GIO is not loaded, nothing is followed.

#include <QObject>
#include <QPalette>

#include <functional>
#include <memory>
#include <optional>

namespace kestrovel::runtime::qt {

// The high-contrast palette where GNOME's switch is on; none where it is off or cannot be
// read.
std::optional<QPalette> gnomeHighContrastPalette();

// Calls `changed` whenever the switch or the dark preference changes, while it lives; does
// nothing where they cannot be read.
class GnomeHighContrastWatch final : public QObject {
public:
    GnomeHighContrastWatch(std::function<void()> changed, QObject* parent);
    ~GnomeHighContrastWatch() override;

private:
    struct Settings;
    std::unique_ptr<Settings> settings_;
    std::function<void()> changed_;
};

} // namespace kestrovel::runtime::qt
