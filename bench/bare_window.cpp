// The yardstick for start-up: a bare Qt 6 Widgets window of the same size and title. With
// the argument "label" it also shows one line of text, which is what loads the fonts.

#include "program/frm_dice.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    const kestrovel::runtime::WindowRecord& described = kestrovel::program::frmDice.window;
    window.setWindowTitle(QStringLiteral("Kestrovel"));
    window.setFixedSize(kestrovel::runtime::pixels(described.clientWidth),
                        kestrovel::runtime::pixels(described.clientHeight));
    if (argc > 1 && std::strcmp(argv[1], "label") == 0) {
        new QLabel(QStringLiteral("Kestrovel"), &window); // owned by the window
    }
    window.show();
    return QApplication::exec();
}
