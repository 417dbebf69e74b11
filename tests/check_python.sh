#!/usr/bin/env bash
# Fails when any of our Python files has what pyflakes finds: names unused or undefined,
# imports that are not used, and the like.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/missing_tool.sh
require_tools pyflakes3 git
git ls-files -z -- '*.py' | xargs -0 pyflakes3
