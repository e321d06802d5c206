#!/usr/bin/env bash
# Configures and builds everything into build/ (programs in build/bin).
# ORVANE_SANITIZE=address,undefined builds with those sanitizers into build-sanitize/ instead.
# Arguments go to the build, e.g. "--target orvane_fast_tests".
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ -n "${ORVANE_SANITIZE:-}" ]; then
  dir=build-sanitize
  options+=(-DORVANE_SANITIZE="$ORVANE_SANITIZE")
fi
# ccache, where installed, makes rebuilds in several work trees cheap.
if command -v ccache >/dev/null 2>&1; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" "${options[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "$@"
