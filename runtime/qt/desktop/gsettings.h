#pragma once
// The desktop's settings through GSettings, as GNOME keeps them.

#include <memory>

using GSettings = struct _GSettings;

namespace kestrovel::runtime::qt {

struct GSettingsUnref {
    void operator()(GSettings* settings) const;
};
using GSettingsRef = std::unique_ptr<GSettings, GSettingsUnref>;

// The settings of `schema`, where the system knows it and it has `key` (GSettings ends the
// program for a schema it does not know); none otherwise.
GSettingsRef settingsWith(const char* schema, const char* key);

} // namespace kestrovel::runtime::qt
