#pragma once
// Whether Qt has a face: the family, and the foundry where one is named in brackets
// ("Nimbus Sans [UKWN]"). Unlike QFontDatabase::hasFamily, which first has fontconfig resolve
// the name as an alias (a search of every installed face, slow on a desktop with thousands),
// this looks in Qt's own table alone.

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace kestrovel::runtime::qt {

inline bool faceInstalled(const QString& family) {
    return !QFontDatabase::styles(family).isEmpty();
}

} // namespace kestrovel::runtime::qt
