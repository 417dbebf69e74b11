#pragma once
// The artwork carried inside the program, as bytes for its decoders: the program's own bytes,
// not a copy, where the resource is stored as it is.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

namespace kestrovel::runtime::qt {

// Raises RuntimeError where there is no resource at `path`, naming it as `what`.
QByteArray resourceBytes(const QString& path, const char* what);

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes);

} // namespace kestrovel::runtime::qt
