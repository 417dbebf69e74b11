#pragma once

namespace kestrovel::runtime::qt {

// How far the Wayland session's compositor scales its most scaled output: an output's pixels
// over its size in the session's layout (2 for KWin at 200 %, 1.5 for GNOME at 150 % with
// fractional scaling). A compositor scales an X client's window by as much, so through XWayland
// it would be blurred. 1 where no compositor answers, or it lays outputs out in their pixels
// (GNOME's integer scales, whose X clients scale themselves).
double largestOutputScale();

} // namespace kestrovel::runtime::qt
