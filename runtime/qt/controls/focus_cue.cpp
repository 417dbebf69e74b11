#include "runtime/qt/controls/focus_cue.h"

#include <QStyle>

namespace kestrovel::runtime::qt {

bool takeFocusCue(QStyleOption& option) {
    const bool shown = option.state.testFlag(QStyle::State_HasFocus) &&
                       option.state.testFlag(QStyle::State_KeyboardFocusChange);
    option.state &= ~QStyle::State_HasFocus;
    return shown;
}

} // namespace kestrovel::runtime::qt
