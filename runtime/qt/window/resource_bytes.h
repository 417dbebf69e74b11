#pragma once
// The artwork carried inside the program, as bytes for its decoders: the program's own bytes,
// not a copy, where the resource is stored as it is; and the one error for artwork the
// window cannot use.

#include <QByteArray>
#include <QString>

#include <string_view>

namespace kestrovel::runtime::qt {

// Raises RuntimeError where there is no resource at `path`, naming it as `what`.
QByteArray resourceBytes(const QString& path, std::string_view what);

// "cannot `verb` the `what`", and ": `reason`" where there is one.
[[noreturn]] void raiseUnusableResource(std::string_view verb, std::string_view what,
                                        std::string_view reason = {});

} // namespace kestrovel::runtime::qt
