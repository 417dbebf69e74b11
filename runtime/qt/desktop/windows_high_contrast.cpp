#include "runtime/qt/desktop/windows_high_contrast.h"

#include <windows.h>

namespace kestrovel::runtime::qt {

bool classicControlsWanted(const QPalette& scheme) {
    HIGHCONTRASTW highContrast{};
    highContrast.cbSize = sizeof(highContrast);
    const bool on =
        SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(highContrast), &highContrast, 0) != 0 &&
        (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    return on || scheme.color(QPalette::ButtonText).lightnessF() > 0.5;
}

} // namespace kestrovel::runtime::qt
