#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# and runs the tests that start neither LibreOffice nor Ghostscript there, with leak checking on.
# Leaks are forgiven only inside the system libraries listed in tests/support/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
ORVANE_SANITIZE=address,undefined scripts/build.sh
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-sanitize
ctest -LE slow --output-on-failure -j"$(nproc)"
