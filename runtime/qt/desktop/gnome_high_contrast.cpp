#include "runtime/qt/desktop/gnome_high_contrast.h"

#include <QColor>

// GLib's headers name a struct member "signals", which Qt defines away.
#undef signals
#include <gio/gio.h>

#include <utility>

namespace kestrovel::runtime::qt {
namespace {

constexpr const char* kAccessibility = "org.gnome.desktop.a11y.interface";
constexpr const char* kInterface = "org.gnome.desktop.interface";
constexpr int kPreferDark = 1; // of org.gnome.desktop.color-scheme

QPalette highContrast(bool dark) {
    const QColor ink = dark ? Qt::white : Qt::black;
    const QColor paper = dark ? Qt::black : Qt::white;
    QPalette palette;
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Highlight,
          QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        palette.setColor(role, ink);
    }
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::HighlightedText}) {
        palette.setColor(role, paper);
    }
    return palette;
}

void onChange(GSettings*, const char*, gpointer changed) {
    (*static_cast<std::function<void()>*>(changed))();
}

} // namespace

std::optional<QPalette> gnomeHighContrastPalette() {
    const GSettingsRef accessibility = settingsWith(kAccessibility, "high-contrast");
    if (!accessibility || g_settings_get_boolean(accessibility.get(), "high-contrast") == FALSE) {
        return std::nullopt;
    }
    const GSettingsRef interface = settingsWith(kInterface, "color-scheme");
    return highContrast(interface &&
                        g_settings_get_enum(interface.get(), "color-scheme") == kPreferDark);
}

GnomeHighContrastWatch::GnomeHighContrastWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent), accessibility_(settingsWith(kAccessibility, "high-contrast")),
      interface_(settingsWith(kInterface, "color-scheme")), changed_(std::move(changed)) {
    // GSettings tells of a change on the GLib main context, which Qt's event loop runs.
    if (accessibility_) {
        g_signal_connect(accessibility_.get(), "changed::high-contrast", G_CALLBACK(onChange),
                         &changed_);
    }
    if (interface_) {
        g_signal_connect(interface_.get(), "changed::color-scheme", G_CALLBACK(onChange),
                         &changed_);
    }
}

GnomeHighContrastWatch::~GnomeHighContrastWatch() {
    for (GSettings* settings : {accessibility_.get(), interface_.get()}) {
        if (settings != nullptr) {
            g_signal_handlers_disconnect_by_data(settings, &changed_);
        }
    }
}

} // namespace kestrovel::runtime::qt
