#pragma once
// Words of the display box's line as a GTK entry has them: runs of letters and digits, the
// spaces and punctuation between them belonging to no word. A line's face is one word, where
// Qt's own word boundaries make each " ", ":" and face one.

#include <QString>

namespace kestrovel::runtime::qt {

// Where the caret stops moving by word: the end of the next word after `from` (or the
// line's end), the start of the word before it (or the line's start).
qsizetype nextWordEnd(const QString& text, qsizetype from);
qsizetype previousWordStart(const QString& text, qsizetype from);

// The stretch from a word's start to the next word's start that holds `offset`, as a screen
// reader asks for the word at an offset (AT-SPI's word-start boundary): "14 : " in
// "14 : 28". Before the first word it runs from the line's start.
struct WordStretch {
    qsizetype start;
    qsizetype end;
};
WordStretch wordStretchAt(const QString& text, qsizetype offset);

} // namespace kestrovel::runtime::qt
