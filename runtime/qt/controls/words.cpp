#include "runtime/qt/controls/words.h"

#include <algorithm>

namespace kestrovel::runtime::qt {
namespace {

bool inWord(const QString& text, qsizetype at) {
    return text.at(at).isLetterOrNumber();
}

bool startsWord(const QString& text, qsizetype at) {
    return inWord(text, at) && (at == 0 || !inWord(text, at - 1));
}

} // namespace

qsizetype nextWordEnd(const QString& text, qsizetype from) {
    while (from < text.size() && !inWord(text, from)) {
        ++from;
    }
    while (from < text.size() && inWord(text, from)) {
        ++from;
    }
    return from;
}

qsizetype previousWordStart(const QString& text, qsizetype from) {
    while (from > 0 && !inWord(text, from - 1)) {
        --from;
    }
    while (from > 0 && inWord(text, from - 1)) {
        --from;
    }
    return from;
}

WordStretch wordStretchAt(const QString& text, qsizetype offset) {
    if (text.isEmpty()) {
        return {0, 0};
    }
    qsizetype start = std::clamp<qsizetype>(offset, 0, text.size() - 1);
    qsizetype end = start + 1;
    while (start > 0 && !startsWord(text, start)) {
        --start;
    }
    while (end < text.size() && !startsWord(text, end)) {
        ++end;
    }
    return {start, std::min(end, text.size())};
}

} // namespace kestrovel::runtime::qt
