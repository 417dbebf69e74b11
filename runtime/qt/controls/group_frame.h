#pragma once
// A group frame: a caption at the top left of a flat, single-line border around its options,
// in its fore colour (not the style's etched border), made legible on its fill where the
// scheme's colour is not.

#include <QGroupBox>

namespace kestrovel::runtime::qt {

// With its own meta-object, so that a window's frames can be found by their kind.
class GroupFrame final : public QGroupBox {
    Q_OBJECT

public:
    GroupFrame(const QString& caption, QWidget* parent);

    // Where the caption is drawn, over the border's top line.
    QRect captionBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrovel::runtime::qt
