#include "runtime/qt/desktop/windows_place.h"

#include <windows.h>

namespace kestrovel::runtime::qt {

// As CreateWindow's CW_USEDEFAULT places it. Qt's Windows plugin centres every new window itself,
// so a second instance would open exactly over the first, which has no taskbar button to
// bring it back by. A throwaway window made with CW_USEDEFAULT and destroyed at once tells the
// place. Before the window is first shown.
void placeAsTheDesktopDoes(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT frame{};
    GetWindowRect(handle, &frame);
    // CW_USEDEFAULT places overlapped windows only; Qt makes its windows pop-ups.
    const HWND probe =
        CreateWindowExW(static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE)), L"STATIC", L"",
                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr) {
        return; // Qt's own place stands
    }
    RECT place{};
    GetWindowRect(probe, &place);
    DestroyWindow(probe);
    SetWindowPos(handle, nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace kestrovel::runtime::qt
