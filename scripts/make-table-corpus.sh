#!/usr/bin/env bash
# Rebuilds the ruled-table corpus (tests/fixtures/tables/*.pdf): the flat ODF sources through
# LibreOffice, the -ms paper through groff with tbl. Run by hand after changing a source; the
# benchmark uses the committed PDFs.
set -euo pipefail
cd "$(dirname "$0")/../tests/fixtures/tables"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice --headless --norestore "-env:UserInstallation=file://$profile" --convert-to pdf --outdir . ./*.fodt
groff -ms -t -Tpdf paper.ms > paper.pdf
