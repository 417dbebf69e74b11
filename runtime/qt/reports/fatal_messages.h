#pragma once
// Qt's own messages, as this runtime reports them. Warnings and notes go on to Qt's usual
// output untouched. A fatal message, which Qt follows with an abort and a core dump, ends the
// program instead with the program's report line on standard error and status 1: before the
// window system is up it means that no display could be opened, and the line says which was
// tried; after that, it is an unexpected failure. So is a warning or a critical message that
// QT_FATAL_WARNINGS or QT_FATAL_CRITICALS makes fatal.

#include <string_view>

namespace kestrovel::runtime::qt {

class FatalMessageReport {
public:
    // Reports under the program's file name, like every other report line.
    explicit FatalMessageReport(std::string_view executable);
    ~FatalMessageReport();
    FatalMessageReport(const FatalMessageReport&) = delete;
    FatalMessageReport& operator=(const FatalMessageReport&) = delete;

    // The display is open: from now on a fatal message is an unexpected failure.
    void windowSystemStarted();
};

// Ends the program, with its report line and status 1, where Qt has opened a display that
// cannot show the window (`why`): Qt itself would run on there, unseen.
[[noreturn]] void endAsUnshowable(std::string_view why);

} // namespace kestrovel::runtime::qt
