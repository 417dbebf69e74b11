#include "runtime/qt/window/resource_bytes.h"

#include "runtime/runtime_error.h"

#include <QResource>

#include <string>

namespace kestrovel::runtime::qt {

QByteArray resourceBytes(const QString& path, std::string_view what) {
    const QResource resource(path);
    if (!resource.isValid()) {
        raiseUnusableResource("load", std::string(what) + " " + path.toStdString());
    }
    return resource.uncompressedData();
}

void raiseUnusableResource(std::string_view verb, std::string_view what, std::string_view reason) {
    std::string description = "cannot " + std::string(verb) + " the " + std::string(what);
    if (!reason.empty()) {
        description += ": " + std::string(reason);
    }
    throw RuntimeError(ErrorNumber::resourceUnusable, description);
}

} // namespace kestrovel::runtime::qt
