#pragma once
// A group frame as assistive technology reads it: Qt's panel named by its caption, whose
// caption is also its text, one line where the frame draws it. Qt gives the caption only
// as the panel's name, and Orca's flat review reads no name of a container: it read the
// options' rows and never the captions above them, which GTK's frames give as labels. It
// serves any QGroupBox, as the runtime's frames are its only ones: Qt asks for the interface
// while the QGroupBox is still being built, before it is one of ours.
// Qt workaround: 6.4.2 to 6.8.2 (QAccessibleGroupBox has no text); no QTBUG known, no fix yet.

#include <QAccessibleWidget>
#include <QGroupBox>

namespace kestrovel::runtime::qt {

class AccessibleGroupFrame final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleGroupFrame(QGroupBox* frame);

    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Text: the caption, one run of attributes, where the frame draws it; nothing to select.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    int selectionCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;

private:
    QGroupBox* frame() const;
    QRect captionOnScreen() const;
};

} // namespace kestrovel::runtime::qt
