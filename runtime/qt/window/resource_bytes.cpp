#include "runtime/qt/window/resource_bytes.h"

#include "runtime/runtime_error.h"

#include <QResource>

#include <string>

namespace kestrovel::runtime::qt {

QByteArray resourceBytes(const QString& path, const char* what) {
    const QResource resource(path);
    if (!resource.isValid()) {
        throw RuntimeError(ErrorNumber::resourceMissing,
                           std::string("cannot load the ") + what + " " + path.toStdString());
    }
    return resource.uncompressedData();
}

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

} // namespace kestrovel::runtime::qt
