/*
 * Describes the window as constant data and checks that data at build time against the names and
 * options the click handlers rely on. The controls form one table, in which each row names its
 * container, either the window or a frame. Small constexpr lookups find a row by name and compare
 * its kind, container and caption, and the static assertions run them over the option lists and
 * the handled names. A control renamed, moved to another frame or captioned differently in one
 * place only therefore stops the build instead of failing at a click. Other code sees just
 * frmDice, which joins the window's own settings to the table.
 */
#include "program/frm_dice.h"

#include "program/handled_controls.h"
#include "program/roll_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrovel::program {
namespace {

using runtime::Alignment;
using runtime::BackStyle;
using runtime::Colour;
using runtime::ControlRecord;
using enum runtime::ControlKind;

// All three colour bytes are equal, so the value reads the same in either channel order.
constexpr Colour kWhite = Colour::fixed(0xFFFFFF);
// Named by its role in the system's colours, not by a fixed value; the two group frames use it for
// their captions.
constexpr Colour kWindowText = Colour::system(runtime::system_colour::windowText);
constexpr Colour kHighlightedText = Colour::system(runtime::system_colour::highlightedText);
// A colour left unset. Rows are filled by position, so it is written out where a later field has
// to be reached, as in cmdRoll before its hints; cmdQuit gives no later field and omits both
// colours.
constexpr Colour kStandard = {};
// The title's row stores this object's address, so it must stay at namespace scope, where it lives
// as long as the program.
constexpr runtime::Font kTitleFont{"Century Gothic", 1425, 700};
// Roll without a count and a die leaves the window as it was; a screen-reader user hears
// what is missing.
constexpr auto kNeitherChosen = std::to_array<std::string_view>({"fraNumber", "fraDieType"});
// Holds the name of the frame, not of an option in it, spelled as in kControls; a frame renamed
// there must be renamed in these lists too.
constexpr auto kNoCountChosen = std::to_array<std::string_view>({"fraNumber"});
constexpr auto kNoDieChosen = std::to_array<std::string_view>({"fraDieType"});
// Two groups can be incomplete in three ways, both, count only or die only, and each has its own
// sentence. A third group to choose from would need more entries.
constexpr auto kRollHints = std::to_array<runtime::ClickHint>({
    {kNeitherChosen, "Choose a number of dice rolls and a die type first."},
    {kNoCountChosen, "Choose a number of dice rolls first."},
    {kNoDieChosen, "Choose a die type first."},
});

// clang-format off
constexpr auto kControls = std::to_array<ControlRecord>({
//   name          kind          container     caption                 left   top  width height tab  back       fore
    {"lblTitle",   label,        "frmDice",    "Kestrovel",             240,  240, 6495,  495, 24, kStandard, kHighlightedText,
        {.backStyle = BackStyle::transparent, .alignment = Alignment::centre, .font = &kTitleFont}},
    {"fraNumber",  groupFrame,   "frmDice",    "Number of Dice Rolls",  120, 5400, 3135, 1095,  1, kWhite, kWindowText},
    {"opt1",       optionButton, "fraNumber",  "1",                     120,  360,  495,  255,  2, kWhite},
    {"opt2",       optionButton, "fraNumber",  "2",                     720,  360,  495,  255,  3, kWhite},
    {"opt3",       optionButton, "fraNumber",  "3",                    1320,  360,  495,  255,  4, kWhite},
    {"opt4",       optionButton, "fraNumber",  "4",                    1920,  360,  495,  255,  5, kWhite},
    {"opt5",       optionButton, "fraNumber",  "5",                    2520,  360,  495,  255,  6, kWhite},
    {"opt6",       optionButton, "fraNumber",  "6",                     120,  720,  495,  255,  7, kWhite},
    {"opt7",       optionButton, "fraNumber",  "7",                     720,  720,  495,  255,  8, kWhite},
    {"opt8",       optionButton, "fraNumber",  "8",                    1320,  720,  495,  255,  9, kWhite},
    {"opt9",       optionButton, "fraNumber",  "9",                    1920,  720,  495,  255, 10, kWhite},
    {"opt10",      optionButton, "fraNumber",  "10",                   2520,  720,  495,  255, 11, kWhite},
    {"fraDieType", groupFrame,   "frmDice",    "Die Type",             3480, 5400, 3375, 1095, 12, kWhite, kWindowText},
    {"optD2",      optionButton, "fraDieType", "d2",                    240,  360,  495,  255, 13, kWhite},
    {"optD4",      optionButton, "fraDieType", "d4",                    840,  360,  495,  255, 14, kWhite},
    {"optD6",      optionButton, "fraDieType", "d6",                   1440,  360,  495,  255, 15, kWhite},
    {"optD8",      optionButton, "fraDieType", "d8",                   2040,  360,  495,  255, 16, kWhite},
    {"optD10",     optionButton, "fraDieType", "d10",                  2640,  360,  615,  255, 17, kWhite},
    {"optD12",     optionButton, "fraDieType", "d12",                   360,  720,  615,  315, 18, kWhite},
    {"optD20",     optionButton, "fraDieType", "d20",                  1080,  720,  615,  315, 19, kWhite},
    {"optD30",     optionButton, "fraDieType", "d30",                  1800,  720,  615,  315, 20, kWhite},
    {"optd100",    optionButton, "fraDieType", "d100",                 2520,  720,  735,  315, 21, kWhite},
    {"cmdRoll",    button,       "frmDice",    "Roll",                  120, 6600, 1215,  375, 22, kStandard, kStandard,
        {.clickHints = kRollHints}},
    {"txtDisp",    textBox,      "frmDice",    "",                     1680, 6600, 3615,  285, 23, kStandard, kStandard,
        {.accessibleName = "Result"}},
    {"cmdQuit",    button,       "frmDice",    "Quit",                 5640, 6600, 1215,  375,  0},
});
// clang-format on

static_assert(std::ranges::all_of(kControls, runtime::inWholePixels),
              "every position and size is a whole number of pixels at 96 dpi");

// Whether a caption reads as `prefix` followed by the decimal digits of `number`.
constexpr bool captionReads(std::string_view caption, std::string_view prefix, int number) {
    // A caption that is only the prefix is refused here; otherwise the loop would run zero times
    // and the caption would read as 0.
    if (!caption.starts_with(prefix) || caption.size() == prefix.size()) {
        return false;
    }
    // Builds the number from the left: for "d100" with prefix "d", value goes 1, 10, 100. In the
    // build-time checks a number too large for int is a compile error, since a constant expression
    // may not overflow.
    int value = 0;
    for (const char digit : caption.substr(prefix.size())) {
        // One character that is not a digit refuses the whole caption, so "d8 " or "d-8" does not
        // pass for 8.
        if (digit < '0' || digit > '9') {
            return false;
        }
        value = value * 10 + (digit - '0');
    }
    // Compares values, not spelling, so a leading zero is accepted: "08" reads as 8.
    return value == number;
}

// The record named `name`; null where the table has none.
constexpr const ControlRecord* controlNamed(std::string_view name) {
    // Searches by the name field and stops at the first match, so names must be unique for a check
    // to reach the intended row. A miss gives end(), which is turned into null for callers to
    // test.
    const auto* control = std::ranges::find(kControls, name, &ControlRecord::name);
    return control != kControls.end() ? control : nullptr;
}

// False both for a name the table lacks and for a control of another kind, so one assertion covers
// a mistyped name and a changed kind. It does not compare the container.
constexpr bool holds(std::string_view name, runtime::ControlKind kind) {
    const ControlRecord* control = controlNamed(name);
    return control != nullptr && control->kind == kind;
}

// Checks that the option exists, is an option button, sits in the expected frame and shows the
// expected number. For "optD8" in "fraDieType" with prefix "d" and 8, the row's caption "d8"
// leaves "8" after the prefix, which matches.
constexpr bool isOptionCaptioned(std::string_view name, std::string_view group,
                                 std::string_view prefix, int number) {
    const ControlRecord* control = controlNamed(name);
    // The null test has to come first: && stops there for an unknown name, and the assertion fails
    // with its message instead of an invalid dereference.
    return control != nullptr && control->kind == optionButton && control->container == group &&
           captionReads(control->caption, prefix, number);
}

// What Roll takes each option to mean is what the user reads beside it: "3" three rolls,
// "d8" a die of 8 faces.
static_assert(std::ranges::all_of(kCountOptions,
                                  [](const CountOption& option) {
                                      // With an empty prefix the whole caption must be digits, as
                                      // in "10".
                                      return isOptionCaptioned(option.name, "fraNumber", "",
                                                               option.count.value());
                                  }),
              "each roll-count option Roll reads is a button of fraNumber captioned its count");
// Runs from Roll's list to the table: it covers the options in kDieOptions, and a button present
// only in the table is not looked at.
static_assert(std::ranges::all_of(kDieOptions,
                                  [](const DieOption& option) {
                                      // The face count comes from the die table, so changing a
                                      // die's faces there without changing its caption also fails
                                      // the build.
                                      return isOptionCaptioned(option.name, "fraDieType", "d",
                                                               roll::dieKind(option.die).faces);
                                  }),
              "each die option Roll reads is a button of fraDieType captioned d and its faces");

// The Roll and Quit names are plain strings, so the compiler alone could not tell a misspelt one
// from a right one.
static_assert(holds(kRollButton, button) && holds(kQuitButton, button),
              "each button whose click the program handles is a button of frmDice");
// Roll fetches this box by name only once it has a line to show, so without this check a wrong
// name would come to light only then.
static_assert(holds(kDisplayBox, textBox), "the box Roll writes into is a text box of frmDice");

} // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declaration in the included header is what lets other files link to it. Its name must equal the
// container written in the outermost rows. Those rows reach 6855 across and 6975 down, inside the
// client area of 6990 by 7170; a control moved or enlarged should be checked against that.
const runtime::WindowDescription frmDice{
    .window =
        {
            .name = "frmDice",
            .caption = "Kestrovel",
            .clientWidth = 6990,
            .clientHeight = 7170,
            .showInTaskbar = false,
            .back = Colour::system(runtime::system_colour::windowBackground),
            .picture = ":/kestrovel/background.jpg",
            // The described icon, 32 x 32 in 256 colours, is the image of kestrovel.ico, as a
            // PNG; the theme's other sizes, drawn with it, let a desktop avoid scaling it.
            .icon = ":/kestrovel/icons/kestrovel-32.png",
            .iconSizes = ":/kestrovel/icons",
        },
    .controls = kControls,
};

} // namespace kestrovel::program
