#!/usr/bin/env bash
# Builds the programs of the tests that start neither LibreOffice nor Ghostscript (and what they
# run) with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/, and runs those
# tests there with leak checking on.
# Leaks are forgiven only inside the system libraries listed in tests/support/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
ORVANE_SANITIZE=address,undefined scripts/build.sh --target orvane_fast_tests
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-sanitize
# The programs of slow tests are not built here; each stands in ctest as "<program>_NOT_BUILT".
ctest -LE slow -E '_NOT_BUILT$' --output-on-failure -j"$(nproc)"
