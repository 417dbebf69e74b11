#include "runtime/qt/desktop/gnome_high_contrast.h"

#include <QColor>
#include <QCoreApplication>
#include <QObject>

#include <dlfcn.h>

#include <functional>
#include <utility>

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
using Changed = void (*)(void* settings, const char* key, void* watch);
using SignalConnect = unsigned long (*)(void* object, const char* signal, Changed handler,
                                        void* data, void* destroyData, int flags);
using SignalDisconnect = void (*)(void* object, unsigned long handler);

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

// The settings that hold the switch, or null where GIO is not loaded or does not know it;
// unreferenced by the caller.
void* switchSettings(const LoadedGio& gio) {
    const auto source = gio.find<SchemaSourceDefault>("g_settings_schema_source_get_default");
    const auto lookup = gio.find<SchemaLookup>("g_settings_schema_source_lookup");
    const auto hasKey = gio.find<SchemaHasKey>("g_settings_schema_has_key");
    const auto unrefSchema = gio.find<SchemaUnref>("g_settings_schema_unref");
    const auto settingsNew = gio.find<SettingsNew>("g_settings_new");
    if (!source || !lookup || !hasKey || !unrefSchema || !settingsNew || source() == nullptr) {
        return nullptr;
    }
    // GSettings ends the program for a schema or key it does not know: asked first.
    void* schema = lookup(source(), kSchema, 1);
    if (schema == nullptr) {
        return nullptr;
    }
    const bool known = hasKey(schema, kKey) != 0;
    unrefSchema(schema);
    return known ? settingsNew(kSchema) : nullptr;
}

// Holds the settings, and their handler, for as long as the application lives. GLib calls
// the handler from the main loop Qt runs on it, in the main thread.
class SwitchWatch : public QObject {
public:
    SwitchWatch(std::function<void()> changed, QObject* parent)
        : QObject(parent), changed_(std::move(changed)),
          unref_(gio_.find<ObjectUnref>("g_object_unref")),
          disconnect_(gio_.find<SignalDisconnect>("g_signal_handler_disconnect")) {
        const auto connect = gio_.find<SignalConnect>("g_signal_connect_data");
        if (!unref_ || !disconnect_ || !connect) {
            return;
        }
        settings_ = switchSettings(gio_);
        if (settings_ != nullptr) {
            handler_ = connect(settings_, "changed::high-contrast", onChanged, this, nullptr, 0);
        }
    }
    ~SwitchWatch() override {
        if (settings_ != nullptr) {
            disconnect_(settings_, handler_);
            unref_(settings_);
        }
    }
    SwitchWatch(const SwitchWatch&) = delete;
    SwitchWatch& operator=(const SwitchWatch&) = delete;

private:
    static void onChanged(void* /*settings*/, const char* /*key*/, void* watch) {
        static_cast<SwitchWatch*>(watch)->changed_();
    }

    const LoadedGio gio_;
    std::function<void()> changed_;
    ObjectUnref unref_;
    SignalDisconnect disconnect_;
    void* settings_ = nullptr;
    unsigned long handler_ = 0;
};

} // namespace

bool gnomeHighContrastOn() {
    const LoadedGio gio;
    const auto boolean = gio.find<SettingsBoolean>("g_settings_get_boolean");
    const auto unref = gio.find<ObjectUnref>("g_object_unref");
    void* settings = boolean && unref ? switchSettings(gio) : nullptr;
    if (settings == nullptr) {
        return false;
    }
    const bool on = boolean(settings, kKey) != 0;
    unref(settings);
    return on;
}

void followGnomeHighContrast(std::function<void()> changed) {
    new SwitchWatch(std::move(changed), QCoreApplication::instance());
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
