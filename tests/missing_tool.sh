# Sourced by the test scripts: a tool the test needs is missing. CTest counts exit 77 as a
# skip; where every test must run (KESTROVEL_REQUIRE_ALL_TESTS=1) it is a failure.
missing_tool() {
    echo "skipped: needs $1"
    [ "${KESTROVEL_REQUIRE_ALL_TESTS:-0}" = 1 ] && exit 1
    exit 77
}

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing_tool "$tool"
    done
}
