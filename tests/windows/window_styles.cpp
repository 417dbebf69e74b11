// Prints the top-level window titled by the first argument as the window manager of Windows
// sees it: "style=0x... exstyle=0x... place=X,Y client=X,Y", its styles and the top-left
// corners of its frame and of its client area, on the screen.
// With "--default-place" instead, where Windows puts a new window that names no place
// ("place=X,Y"); with "--message-face", the face Windows draws its message text in, as GDI
// draws the message font of the user's settings ("face=NAME"). For the Wine tests.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

POINT topLeft(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return {frame.left, frame.top};
}

int printDefaultPlace() {
    const HWND probe =
        CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 400,
                        300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr) {
        std::fputs("cannot make a window\n", stderr);
        return 1;
    }
    const POINT place = topLeft(probe);
    DestroyWindow(probe);
    std::printf("place=%ld,%ld\n", place.x, place.y);
    return 0;
}

int printMessageFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        std::fputs("no message font in the settings\n", stderr);
        return 1;
    }
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC context = CreateCompatibleDC(nullptr);
    SelectObject(context, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(context, LF_FACESIZE, face);
    DeleteDC(context);
    DeleteObject(font);
    std::wprintf(L"face=%ls\n", face);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: window_styles TITLE | --default-place | --message-face\n", stderr);
        return 2;
    }
    if (std::wstring(argv[1]) == L"--default-place") {
        return printDefaultPlace();
    }
    if (std::wstring(argv[1]) == L"--message-face") {
        return printMessageFace();
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr) {
        std::fwprintf(stderr, L"no window titled %ls\n", argv[1]);
        return 1;
    }
    const POINT place = topLeft(window);
    POINT client{};
    ClientToScreen(window, &client);
    std::printf("style=0x%08lx exstyle=0x%08lx place=%ld,%ld client=%ld,%ld\n",
                static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)), place.x,
                place.y, client.x, client.y);
    return 0;
}
