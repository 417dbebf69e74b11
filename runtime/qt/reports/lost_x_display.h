#pragma once
// The X server can end while the window is being opened or shown. Qt then either crashes on
// a reply it never got (QXcbScreen::updateColorSpaceAndEdid reads a null one, Qt 6.4 to 6.8)
// or ends the program with status 1 after a warning of its own, at any time. While a
// LostXDisplayReport lives, either ends instead with the program's report line that the X display
// was lost, and status 1. A crash while the X server still answers stays the crash it is, with its
// core; a display over the network is not looked at.

#include <string_view>

namespace kestrovel::runtime::qt {

class LostXDisplayReport {
public:
    explicit LostXDisplayReport(std::string_view executable);
    ~LostXDisplayReport();
    LostXDisplayReport(const LostXDisplayReport&) = delete;
    LostXDisplayReport& operator=(const LostXDisplayReport&) = delete;

    // Once Qt runs on its platform (as Qt names it): a platform other than X needs no report.
    void platformChosen(std::string_view platform);

private:
    static void disarm();
};

} // namespace kestrovel::runtime::qt
