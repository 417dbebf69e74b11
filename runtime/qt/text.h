#pragma once

#include <QString>

#include <string_view>

namespace kestrovel::runtime::qt {

// The description's UTF-8 texts as Qt's strings.
inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace kestrovel::runtime::qt
