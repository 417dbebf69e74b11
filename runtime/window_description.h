#pragma once
// The records a window is described by: one for the window, one for each control. The
// runtime builds the window from them; program code never touches a control's look.
// Positions and sizes are in twips, 15 to the pixel at 96 dpi.

#include <cstdint>
#include <span>
#include <string_view>

namespace kestrovel::runtime {

inline constexpr int kTwipsPerPixel = 15;

// Twips to logical pixels; the toolkit's high-DPI scaling takes it from there.
constexpr int pixels(int twips) {
    return twips / kTwipsPerPixel;
}

enum class ControlKind { label, groupFrame, optionButton, button, textBox };

// A fixed RGB value, or a system colour: a reference by index into the user's current scheme.
// Left unset, a control keeps its kind's standard colour.
struct Colour {
    enum class Source { kindStandard, system, fixed };
    Source source = Source::kindStandard;
    std::uint32_t value = 0; // the system colour's index, or 0xRRGGBB

    static constexpr Colour system(std::uint32_t index) { return {Source::system, index}; }
    static constexpr Colour fixed(std::uint32_t rgb) { return {Source::fixed, rgb}; }
};

// The system colours the runtime knows, by the index the description uses.
namespace system_colour {
inline constexpr std::uint32_t windowBackground = 5;
inline constexpr std::uint32_t windowText = 8;
inline constexpr std::uint32_t highlightedText = 14;
} // namespace system_colour

struct Font {
    std::string_view face;
    int centipoints; // 1425 is 14.25 pt
    int weight;      // 400 regular, 700 bold
};

enum class BackStyle { opaque, transparent };
enum class Alignment { left, centre };

// What a screen reader is told when a click of a button writes nothing, so that a user who
// cannot see that nothing changed hears why: said where each of `unchosen`, a group frame,
// has no option selected.
struct ClickHint {
    std::span<const std::string_view> unchosen;
    std::string_view text;
};

// What a record may say of a control beyond its place and colours, by name; what it leaves out
// keeps its kind's standard.
struct ControlDetails {
    BackStyle backStyle = BackStyle::opaque;
    Alignment alignment = Alignment::left;
    const Font* font = nullptr; // none: the default user-interface font
    // What a screen reader calls a control that has no caption to be named by.
    std::string_view accessibleName = {};
    // A button's hints, the first whose groups all have nothing selected told.
    std::span<const ClickHint> clickHints = {};
};

struct ControlRecord {
    std::string_view name;
    ControlKind kind;
    std::string_view container; // the window's name, or a group frame's
    std::string_view caption;
    int left;
    int top;
    int width;
    int height;
    int tabIndex;
    Colour back = {};
    Colour fore = {};
    ControlDetails details = {};
};

struct WindowRecord {
    std::string_view name;
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    bool showInTaskbar;
    Colour back;
    std::string_view picture; // the background picture's resource path
    std::string_view icon;    // the program icon's resource path
    // A resource folder: the same image in the other sizes a desktop may ask for.
    std::string_view iconSizes;
};

struct WindowDescription {
    WindowRecord window;
    std::span<const ControlRecord> controls;
};

constexpr bool inWholePixels(const ControlRecord& c) {
    return c.left % kTwipsPerPixel == 0 && c.top % kTwipsPerPixel == 0 &&
           c.width % kTwipsPerPixel == 0 && c.height % kTwipsPerPixel == 0;
}

} // namespace kestrovel::runtime
