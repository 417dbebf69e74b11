#include "runtime/qt/desktop/gsettings.h"

// GLib's headers name a struct member "signals", which Qt defines away.
#undef signals
#include <gio/gio.h>

namespace kestrovel::runtime::qt {

void GSettingsUnref::operator()(GSettings* settings) const {
    g_object_unref(settings);
}

GSettingsRef settingsWith(const char* schema, const char* key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* found =
        source != nullptr ? g_settings_schema_source_lookup(source, schema, TRUE) : nullptr;
    if (found == nullptr) {
        return nullptr;
    }
    const bool hasKey = g_settings_schema_has_key(found, key) != FALSE;
    g_settings_schema_unref(found);
    return hasKey ? GSettingsRef(g_settings_new(schema)) : nullptr;
}

} // namespace kestrovel::runtime::qt
