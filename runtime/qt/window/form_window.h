#pragma once
// The window itself: a fixed tool window whose client area shows the background picture at
// its natural size over the back colour. It takes the focus when shown and is never left
// minimised. Where the program draws its own frame (title_bar.h), the title bar is part of
// the window and the client area lies below it. Where a compositor makes it larger (a
// maximised or fullscreen native Wayland window), the client area keeps its size in the
// middle of the back colour, below the title bar but in fullscreen.

#include "runtime/qt/desktop/window_frame.h"
#include "runtime/qt/desktop/x11_window_state.h"
#include "runtime/qt/window/background_picture.h"
#include "runtime/qt/window/title_bar.h"
#include "runtime/window_description.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

namespace kestrovel::runtime::qt {

class FormWindow final : public QWidget {
public:
    // Framed as `frame` says. Raises RuntimeError when the picture or the icon cannot be
    // loaded.
    FormWindow(const WindowRecord& record, const WindowFrame& frame);

    // The client area's top-left corner in the window.
    QPoint clientOrigin() const { return clientOrigin_; }

    // The colour the window shows in `area` (in its coordinates) on average: the picture's,
    // the back colour's beyond it.
    QColor shadeBehind(const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const BackgroundPicture& pictureForScreen();
    void placeClientArea();

    QString picturePath_;
    BackgroundPicture picture_;
    // Read once a screen with a device pixel ratio above 1 shows the window.
    std::optional<BackgroundPicture> doublePicture_;
    bool doubleSought_ = false;
    TitleBar* titleBar_ = nullptr; // where the program draws its own frame
    QSize clientSize_;
    QPoint clientOrigin_;
    QSize fixedSize_; // the window's own, title bar and all
    bool takesCompositorsSize_;
    bool limitsLifted_ = false; // for the compositor's states, once the window is shown
    QStringList iconFiles_;     // until the window manager has every size of the icon
    bool restoring_ = false;    // from a minimise, until the window manager shows it again
    std::unique_ptr<WindowStateWatch> stateWatch_;
};

} // namespace kestrovel::runtime::qt
