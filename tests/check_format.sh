#!/usr/bin/env bash
# Fails when any of our C++ sources differs from what .clang-format asks for.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/missing_tool.sh
require_tools clang-format
find app bench roll runtime tests window -name '*.cpp' -o -name '*.h' 2>/dev/null |
    sort | xargs clang-format --dry-run --Werror
