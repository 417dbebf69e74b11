#include "runtime/qt/desktop/gnome_high_contrast.h"

#include <QColor>

#include <dlfcn.h>

namespace kestrovel::runtime::qt {
namespace {

// GIO's and GObject's C functions used here, each object an opaque pointer and each boolean
// an int, as their C interface has them.
using SchemaSourceDefault = void* (*)();
using SchemaLookup = void* (*)(void* source, const char* schema, int recursive);
using SchemaHasKey = int (*)(void* schema, const char* key);
using SchemaUnref = void (*)(void* schema);
using SettingsNew = void* (*)(const char* schema);
using SettingsBoolean = int (*)(void* settings, const char* key);
using ObjectUnref = void (*)(void* object);

constexpr const char* kSchema = "org.gnome.desktop.a11y.interface";
constexpr const char* kKey = "high-contrast";

// Looks functions up in the GIO already loaded, never loading it; closes the look-up only,
// the load that was there before stays.
class LoadedGio {
public:
    LoadedGio() : library_(dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD)) {}
    ~LoadedGio() {
        if (library_ != nullptr) {
            dlclose(library_);
        }
    }
    LoadedGio(const LoadedGio&) = delete;
    LoadedGio& operator=(const LoadedGio&) = delete;

    template <typename Function> Function find(const char* name) const {
        return library_ == nullptr ? nullptr : reinterpret_cast<Function>(dlsym(library_, name));
    }

private:
    void* library_;
};

} // namespace

bool gnomeHighContrastOn() {
    const LoadedGio gio;
    const auto source = gio.find<SchemaSourceDefault>("g_settings_schema_source_get_default");
    const auto lookup = gio.find<SchemaLookup>("g_settings_schema_source_lookup");
    const auto hasKey = gio.find<SchemaHasKey>("g_settings_schema_has_key");
    const auto unrefSchema = gio.find<SchemaUnref>("g_settings_schema_unref");
    const auto settingsNew = gio.find<SettingsNew>("g_settings_new");
    const auto boolean = gio.find<SettingsBoolean>("g_settings_get_boolean");
    const auto unref = gio.find<ObjectUnref>("g_object_unref");
    if (!source || !lookup || !hasKey || !unrefSchema || !settingsNew || !boolean || !unref ||
        source() == nullptr) {
        return false;
    }
    // GSettings ends the program for a schema or key it does not know: asked first.
    void* schema = lookup(source(), kSchema, 1);
    if (schema == nullptr) {
        return false;
    }
    const bool known = hasKey(schema, kKey) != 0;
    unrefSchema(schema);
    if (!known) {
        return false;
    }
    void* settings = settingsNew(kSchema);
    const bool on = boolean(settings, kKey) != 0;
    unref(settings);
    return on;
}

QPalette gnomeHighContrastPalette() {
    QPalette palette;
    for (const QPalette::ColorRole ink :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Highlight,
          QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        palette.setColor(ink, Qt::black);
    }
    for (const QPalette::ColorRole paper :
         {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::HighlightedText}) {
        palette.setColor(paper, Qt::white);
    }
    return palette;
}

} // namespace kestrovel::runtime::qt
