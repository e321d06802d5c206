#!/usr/bin/env bash
# Builds the engine fuzz target with clang (libFuzzer + AddressSanitizer) into build-fuzz/ and
# runs it for SECONDS (default 300) on the seed corpus: the XML regression fixtures and the XML
# of the bundled sample. Crashes and leaks land in build-fuzz/crashes/; keep them as fixtures in
# tests/fixtures/xml/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
scripts/setup.sh
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON -DORVANE_ASAN=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target engine_fuzz orvane-pdf2word
# Leaks count as findings; only those inside the system libraries listed there are forgiven.
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
corpus=build-fuzz/corpus
mkdir -p "$corpus" build-fuzz/crashes
cp tests/fixtures/xml/*.xml "$corpus"/ 2>/dev/null || true
build-fuzz/bin/orvane-pdf2word -y -o build-fuzz --keep-xml "$corpus" samples/sample.pdf >/dev/null || true
ASAN_OPTIONS=detect_leaks=1 build-fuzz/bin/engine_fuzz "$corpus" -max_total_time="$seconds" \
  -max_len=65536 -artifact_prefix=build-fuzz/crashes/ -print_final_stats=1
