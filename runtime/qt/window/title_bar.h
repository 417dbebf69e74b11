#pragma once
// The frame of a fixed tool window where the program draws its own: a native Wayland client
// with no frame from the compositor. Qt's own title bar there offers minimise and
// maximise whatever the window asks, and a maximise ends a fixed-size window on a protocol
// error (weston configures the maximised size, which the window cannot take). This one holds
// the title and a close button only, moves the window when dragged, opens the compositor's
// window menu on a right click, and dims while another window is active, as GTK's and
// Breeze's bars do.
// Qt workaround: Qt Wayland 6.4.2 to 6.8.2 (bradient); no QTBUG known, no fix yet.

#include <QWidget>

namespace kestrovel::runtime::qt {

class TitleBar final : public QWidget {
public:
    static constexpr int kHeight = 30;

    // Across the top of `window`, whose title it shows.
    explicit TitleBar(QWidget& window);

    // The close button's box in a title bar `width` wide.
    static constexpr QRect closeButtonIn(int width) {
        return {width - kButtonRight - kButton, (kHeight - kButton) / 2, kButton, kButton};
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kButton = 18;     // the close button's side
    static constexpr int kButtonRight = 5; // from the button to the window's right edge

    enum class Press { none, onClose, onBar };
    Press press_ = Press::none;
    QPoint pressedAt_;
};

} // namespace kestrovel::runtime::qt
