#pragma once
// A label whose caption reads on what lies behind it: its own back colour where it is
// opaque; where it is transparent, what its container draws there, which `behind` tells
// (the window's picture, a frame's fill). A scheme's colour that does not read there (a
// high-contrast scheme's black highlighted text on the picture's night sky) gives way to
// black or white, whichever reads.

#include <QLabel>

#include <functional>

namespace kestrovel::runtime::qt {

class Label final : public QLabel {
public:
    // The colour `area` of the container (in its coordinates) shows, on average.
    using Behind = std::function<QColor(const QRect& area)>;

    Label(const QString& caption, QWidget* container, Behind behind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Behind behind_;
};

} // namespace kestrovel::runtime::qt
