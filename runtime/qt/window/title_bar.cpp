#include "runtime/qt/window/title_bar.h"

#include "runtime/qt/desktop/wayland_toplevel.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace kestrovel::runtime::qt {
namespace {

constexpr int kCrossInset = 5; // from the button's edge to its cross

// Halfway from the text's colour to the bar's: still read, plainly not the active window's.
QColor inactiveInk(const QPalette& palette) {
    const QColor text = palette.color(QPalette::WindowText);
    const QColor bar = palette.color(QPalette::Window);
    return QColor::fromRgbF((text.redF() + bar.redF()) / 2, (text.greenF() + bar.greenF()) / 2,
                            (text.blueF() + bar.blueF()) / 2);
}

} // namespace

TitleBar::TitleBar(QWidget& window) : QWidget(&window) {
    setObjectName(QStringLiteral("titleBar"));
    setGeometry(0, 0, window.width(), kHeight);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink =
        window()->isActiveWindow() ? palette().color(QPalette::WindowText) : inactiveInk(palette());
    painter.setPen(ink);
    painter.drawText(rect().adjusted(kButton, 0, -kButton - kButtonRight, 0), Qt::AlignCenter,
                     window()->windowTitle());
    QPen cross(ink, 2);
    painter.setPen(cross);
    const QRect box =
        closeButtonIn(width()).adjusted(kCrossInset, kCrossInset, -kCrossInset, -kCrossInset);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topRight());
}

// A window's widgets hear of its activation as these, not as a change event.
bool TitleBar::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        update();
    }
    return QWidget::event(event);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        showWindowMenu(*window(), mapTo(window(), event->position().toPoint()));
    }
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
        press_ = closeButtonIn(width()).contains(pressedAt_) ? Press::onClose : Press::onBar;
    }
}

// The window moves once the bar is dragged, not when it is only clicked.
void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (press_ == Press::onBar && (event->buttons() & Qt::LeftButton) &&
        window()->windowHandle() != nullptr &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        press_ = Press::none;
        window()->windowHandle()->startSystemMove();
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && press_ == Press::onClose &&
        closeButtonIn(width()).contains(event->position().toPoint())) {
        window()->close();
    }
    press_ = Press::none;
}

} // namespace kestrovel::runtime::qt
