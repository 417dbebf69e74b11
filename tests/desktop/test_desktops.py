"""The desktops' list the tests hold (harness/desktops.py) and the runtime's table of desktops,
as the build writes it into the window table, say the same of every desktop: what the tests
expect of a desktop is what the program makes of it there."""

import pytest

from harness.desktops import DESKTOPS
from harness.program_window import window_table


@pytest.mark.parametrize("entry", DESKTOPS, ids=str)
def test_the_tests_expect_of_each_desktop_what_the_program_does_there(entry):
    name = entry.session().desktop_name
    table = window_table()
    row = table["desktops"].get((name or "").lower(), table["otherDesktop"])
    family = entry.family
    assert (not row["utilityType"], row["skipTaskbar"], row["throughXWayland"]) == (
        family.normal_window, family.skips_taskbar, family.through_xwayland), (
        "the runtime's row for %r and the %s family" % (name, family))
