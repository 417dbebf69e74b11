#pragma once
// The display box as assistive technology reads it. Qt's own interface for a line edit
// reports no text attributes by an empty run at every offset, which Orca joins into a run one
// character short: it then reads the line a second time with its last face dropped. This one
// reports a single run over the whole text, gives words as the box's caret moves by them,
// and is otherwise the plain editable text box.
// Qt workaround: 6.4.2 to 6.8.2 (QAccessibleLineEdit::attributes); no QTBUG known, no fix yet.

#include <QAccessibleWidget>
#include <QLineEdit>

namespace kestrovel::runtime::qt {

class AccessibleTextBox final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit AccessibleTextBox(QLineEdit* box);

    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Text: the whole text, one run of attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    // Words as the box moves its caret by them (words.h); other units as Qt has them.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // Selection: a line edit has at most one.
    int selectionCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;

    // Editing, as the user may type into the box.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* box() const;
};

} // namespace kestrovel::runtime::qt
