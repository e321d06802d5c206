#!/usr/bin/env bash
# Rebuilds the committed test documents (tests/fixtures/documents/*.pdf) from their sources
# with LibreOffice. Run by hand after changing a source; the tests use the committed PDFs.
set -euo pipefail
cd "$(dirname "$0")/../tests/fixtures/documents"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice --headless --norestore "-env:UserInstallation=file://$profile" --convert-to pdf --outdir . ./*.fodt
