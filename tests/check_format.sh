#!/usr/bin/env bash
# Fails when any of our C++ sources differs from what .clang-format asks for.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/missing_tool.sh
require_tools clang-format git
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
