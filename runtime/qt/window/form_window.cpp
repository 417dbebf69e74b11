#include "runtime/qt/window/form_window.h"

#include "runtime/qt/controls/colours.h"
#include "runtime/qt/desktop/wayland_toplevel.h"
#include "runtime/qt/desktop/windows_place.h"
#include "runtime/qt/desktop/x11_taskbar.h"
#include "runtime/qt/reports/fatal_messages.h"
#include "runtime/qt/text.h"
#include "runtime/qt/window/program_icon.h"
#include "runtime/qt/window/resource_bytes.h"
#include "runtime/runtime_error.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <string>
#include <utility>

namespace kestrovel::runtime::qt {
namespace {

QStringList iconFiles(std::string_view folder) {
    const QDir sizes(toQString(folder));
    if (!sizes.exists() || sizes.isEmpty()) {
        raiseUnusableResource("load", "icon sizes " + std::string(folder));
    }
    QStringList files;
    for (const QString& name : sizes.entryList(QDir::Files, QDir::Name)) {
        files << sizes.filePath(name);
    }
    return files;
}

} // namespace

FormWindow::FormWindow(const WindowRecord& record, const WindowFrame& frame)
    : picturePath_(toQString(record.picture)), picture_(picturePath_, 1.0),
      clientSize_(pixels(record.clientWidth), pixels(record.clientHeight)),
      clientOrigin_(0, frame.ownTitleBar ? TitleBar::kHeight : 0),
      fixedSize_(clientSize_.width(), clientOrigin_.y() + clientSize_.height()),
      takesCompositorsSize_(frame.takesCompositorsSize), iconFiles_(iconFiles(record.iconSizes)) {
    setObjectName(toQString(record.name));
    setWindowTitle(toQString(record.caption));
    // The window manager gets the icon's other sizes once the first frame is drawn: reading
    // them all, up to 256 x 256, would slow the start.
    setWindowIcon(describedIcon(toQString(record.icon)));

    setWindowFlags(frame.flags);
    // Qt::Tool clears this, and closing the only window must end the program.
    setAttribute(Qt::WA_QuitOnClose, true);
    setFixedSize(fixedSize_);
    if (frame.ownTitleBar) {
        titleBar_ = new TitleBar(*this); // owned by the window
    }

    setAutoFillBackground(true);
    setColour(*this, Layer::back, record.back);

    if (frame.skipTaskbar) {
        skipTaskbar(*this);
    }
    placeAsTheDesktopDoes(*this);
}

// Window managers leave a new tool window unfocused (metacity, and openbox once it skips the
// taskbar) unless the program asks for activation once the window is shown. The focused
// control shows its focus frame from the first paint, not only once a key has moved the
// focus (giving a control the focus clears that mark, so it is set here, after the build).
void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
    activateWindow();
    if (takesCompositorsSize_ && !std::exchange(limitsLifted_, true)) {
        // Once Qt has shown the window: its toplevel is made then.
        QMetaObject::invokeMethod(
            this, [this] { fixSizeForCompositorOnly(*this); }, Qt::QueuedConnection);
    }
}

// Where the window's limits are lifted for the compositor, it keeps its own size but where
// the compositor's binds it, as a fixed Qt window does.
void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (limitsLifted_ && size() != fixedSize_ && !compositorSizeBinds(windowState())) {
        resize(fixedSize_);
        return;
    }
    placeClientArea();
}

// The controls move with the client area; the title bar spans the window.
void FormWindow::placeClientArea() {
    int top = 0;
    if (titleBar_ != nullptr) {
        titleBar_->setVisible(!isFullScreen());
        titleBar_->setGeometry(0, 0, width(), TitleBar::kHeight);
        top = isFullScreen() ? 0 : TitleBar::kHeight;
    }
    const QPoint origin(std::max(0, (width() - clientSize_.width()) / 2),
                        top + std::max(0, (height() - top - clientSize_.height()) / 2));
    const QPoint moved = origin - std::exchange(clientOrigin_, origin);
    if (moved.isNull()) {
        return;
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != titleBar_) {
            child->move(child->pos() + moved);
        }
    }
    update();
}

// The frame offers no minimise, and without a taskbar button nothing would bring the window
// back: a minimise request (a window manager's shortcut, a button it draws despite the
// hints) is undone as soon as it arrives. The focus is asked for again once the window
// manager has shown the window: asked for only as Qt shows it, the request could carry a
// time older than the manager's own move of the focus away, or reach it while the window
// was still minimised, and the window stayed without the focus (seen under xfwm4).
void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        placeClientArea(); // the title bar goes in fullscreen
    }
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        restoring_ = true;
        if (!stateWatch_) {
            stateWatch_ = std::make_unique<WindowStateWatch>(*this, [this] {
                if (std::exchange(restoring_, false)) {
                    activateWindow();
                }
            });
        }
        QMetaObject::invokeMethod(this, &QWidget::showNormal, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

// On a scaled screen (a device pixel ratio above 1) the picture drawn at twice the size, if
// the artwork has it beside the picture under Qt's "@2x" name: it covers the same logical
// pixels, crisp instead of scaled up. Read only once such a screen shows the window, so that
// a start on a 1x screen reads only the 1x picture; one that cannot be decoded is passed
// over for the 1x picture the window was built with, as a missing one is.
const BackgroundPicture& FormWindow::pictureForScreen() {
    if (devicePixelRatioF() <= 1.0) {
        return picture_;
    }
    if (!std::exchange(doubleSought_, true)) {
        const qsizetype dot = picturePath_.lastIndexOf(QLatin1Char('.'));
        const QString doublePath =
            picturePath_.left(dot) + QStringLiteral("@2x") + picturePath_.mid(dot);
        if (dot >= 0 && QFile::exists(doublePath)) {
            try {
                doublePicture_.emplace(doublePath, 2.0);
            } catch (const RuntimeError&) { // left empty: the 1x picture serves
            }
        }
    }
    return doublePicture_ ? *doublePicture_ : picture_;
}

QColor FormWindow::shadeBehind(const QRect& area) const {
    const QColor shade = picture_.shade(area.translated(-clientOrigin_));
    return shade.isValid() ? shade : palette().color(backgroundRole());
}

void FormWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!painter.isActive()) {
        // Qt cannot paint on some screens (an X screen of 256 colours, say): the window would
        // stay blank for ever.
        endAsUnshowable("Qt cannot paint on its screen, " + std::to_string(screen()->depth()) +
                        " bits deep");
    }
    // One image pixel to one logical pixel, from the top-left corner, clipped at the client
    // area's edges; smooth only where a high-DPI screen scales it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect client(clientOrigin_, clientSize_);
    painter.setClipRect(client);
    pictureForScreen().draw(painter, clientOrigin_, event->rect().intersected(client));
    if (!iconFiles_.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this, files = std::exchange(iconFiles_, {})] {
                setWindowIcon(withSizesFrom(windowIcon(), files));
            },
            Qt::QueuedConnection);
    }
}

} // namespace kestrovel::runtime::qt
