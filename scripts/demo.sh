#!/usr/bin/env bash
# Sets up the machine, builds, and converts the bundled sample PDF into demo-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
mkdir -p demo-output
build/bin/orvane-pdf2word -y --keep-xml demo-output -o demo-output samples/sample.pdf
ls -l demo-output
