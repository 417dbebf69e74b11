#include "runtime/qt/desktop/windows_message_font.h"

#include <windows.h>

namespace kestrovel::runtime::qt {

QString windowsMessageFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return {};
    }
    // The settings may name a face by a name Windows stands another face in for ("MS Shell
    // Dlg", as Wine's do): the face GDI then draws is the one to ask Qt for.
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC context = CreateCompatibleDC(nullptr);
    wchar_t face[LF_FACESIZE] = {};
    if (font != nullptr && context != nullptr) {
        const HGDIOBJ before = SelectObject(context, font);
        GetTextFaceW(context, LF_FACESIZE, face);
        SelectObject(context, before);
    }
    if (context != nullptr) {
        DeleteDC(context);
    }
    if (font != nullptr) {
        DeleteObject(font);
    }
    return QString::fromWCharArray(face[0] != 0 ? face : metrics.lfMessageFont.lfFaceName);
}

} // namespace kestrovel::runtime::qt
