#!/usr/bin/env bash
# Rebuilds test documents (tests/fixtures/documents/*.pdf) from their flat ODF sources with
# LibreOffice: the named sources (e.g. letter.fodt), or all of them. Run by hand after changing
# a source; the tests use the committed PDFs.
set -euo pipefail
cd "$(dirname "$0")/../tests/fixtures/documents"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
if [ $# -eq 0 ]; then set -- ./*.fodt; fi
soffice --headless --norestore "-env:UserInstallation=file://$profile" --convert-to pdf --outdir . "$@"
