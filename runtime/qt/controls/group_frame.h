#pragma once
// A group frame: a caption at the top left of a border around its options. The flat kind
// draws a single-line border in its fore colour instead of the style's etched one, made
// legible on its fill where the scheme's colour is not.

#include <QGroupBox>

namespace kestrovel::runtime::qt {

// With its own meta-object, so that a window's frames can be found by their kind.
class GroupFrame final : public QGroupBox {
    Q_OBJECT

public:
    GroupFrame(const QString& caption, bool flat, QWidget* parent);

    // Where the caption is drawn, over the border's top line.
    QRect captionBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool flat_;
};

} // namespace kestrovel::runtime::qt
