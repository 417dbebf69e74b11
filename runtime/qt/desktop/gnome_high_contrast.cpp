#include "runtime/qt/desktop/gnome_high_contrast.h"

#include <QColor>

#include <dlfcn.h>

// GLib's headers name a struct member "signals", which Qt defines away. Only their types are
// used: the functions are looked up in the GIO already loaded.
#undef signals
#include <gio/gio.h>

#include <utility>

namespace kestrovel::runtime::qt {
namespace {

constexpr const char* kAccessibility = "org.gnome.desktop.a11y.interface";
constexpr const char* kInterface = "org.gnome.desktop.interface";
constexpr int kPreferDark = 1; // of org.gnome.desktop.interface color-scheme

// `name` from the GIO (and the GObject it stands on) the process has loaded; null where it
// has not.
template <typename Function> Function loaded(const char* name) {
    void* gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (gio == nullptr) {
        return nullptr;
    }
    auto* found = reinterpret_cast<Function>(dlsym(gio, name));
    dlclose(gio); // the load that was there before stays
    return found;
}
#define KESTROVEL_GIO(function) loaded<decltype(&function)>(#function)

struct Unref {
    void operator()(GSettings* settings) const {
        if (const auto unref = KESTROVEL_GIO(g_object_unref)) {
            unref(settings);
        }
    }
};
using SettingsRef = std::unique_ptr<GSettings, Unref>;

// The settings of `schema`, where GIO is loaded and knows the schema and its `key` (GSettings
// ends the program for a schema it does not know); none otherwise.
SettingsRef settingsWith(const char* schema, const char* key) {
    const auto source = KESTROVEL_GIO(g_settings_schema_source_get_default);
    const auto lookup = KESTROVEL_GIO(g_settings_schema_source_lookup);
    const auto hasKey = KESTROVEL_GIO(g_settings_schema_has_key);
    const auto unref = KESTROVEL_GIO(g_settings_schema_unref);
    const auto create = KESTROVEL_GIO(g_settings_new);
    if (!source || !lookup || !hasKey || !unref || !create || source() == nullptr) {
        return nullptr;
    }
    GSettingsSchema* found = lookup(source(), schema, TRUE);
    if (found == nullptr) {
        return nullptr;
    }
    const bool known = hasKey(found, key) != FALSE;
    unref(found);
    return known ? SettingsRef(create(schema)) : nullptr;
}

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

struct GnomeHighContrastWatch::Settings {
    SettingsRef accessibility = settingsWith(kAccessibility, "high-contrast");
    SettingsRef interface = settingsWith(kInterface, "color-scheme");
};

std::optional<QPalette> gnomeHighContrastPalette() {
    const auto boolean = KESTROVEL_GIO(g_settings_get_boolean);
    const auto enumeration = KESTROVEL_GIO(g_settings_get_enum);
    const SettingsRef accessibility = settingsWith(kAccessibility, "high-contrast");
    if (!accessibility || !boolean || !enumeration ||
        boolean(accessibility.get(), "high-contrast") == FALSE) {
        return std::nullopt;
    }
    const SettingsRef interface = settingsWith(kInterface, "color-scheme");
    return highContrast(interface && enumeration(interface.get(), "color-scheme") == kPreferDark);
}

GnomeHighContrastWatch::GnomeHighContrastWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent), settings_(std::make_unique<Settings>()), changed_(std::move(changed)) {
    // GSettings tells of a change on the GLib main context, which Qt's event loop runs.
    const auto connect = KESTROVEL_GIO(g_signal_connect_data);
    if (!connect) {
        return;
    }
    if (settings_->accessibility) {
        connect(settings_->accessibility.get(), "changed::high-contrast", G_CALLBACK(onChange),
                &changed_, nullptr, GConnectFlags(0));
    }
    if (settings_->interface) {
        connect(settings_->interface.get(), "changed::color-scheme", G_CALLBACK(onChange),
                &changed_, nullptr, GConnectFlags(0));
    }
}

GnomeHighContrastWatch::~GnomeHighContrastWatch() {
    const auto disconnect = KESTROVEL_GIO(g_signal_handlers_disconnect_matched);
    for (GSettings* settings : {settings_->accessibility.get(), settings_->interface.get()}) {
        if (settings != nullptr && disconnect) {
            disconnect(settings, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &changed_);
        }
    }
}

} // namespace kestrovel::runtime::qt
