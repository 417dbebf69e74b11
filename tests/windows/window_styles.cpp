// Prints the Windows styles of the top-level window titled by the first argument, as the
// window manager of Windows sees them: "style=0x... exstyle=0x...". For the Wine tests.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: window_styles TITLE\n", stderr);
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr) {
        std::fwprintf(stderr, L"no window titled %ls\n", argv[1]);
        return 1;
    }
    std::printf("style=0x%08lx exstyle=0x%08lx\n",
                static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    return 0;
}
