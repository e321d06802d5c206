#!/usr/bin/env bash
# Spreads an archive of PDF files over machines with GNU parallel: each file is one job, sent to
# a machine, converted there by orvane-pdf2word and its RTF brought back beside the PDF.
#
#   scripts/convert-archive.sh MACHINES FILELIST JOBLOG [orvane-pdf2word options...]
#
# MACHINES is a GNU parallel --sshloginfile ("8/user@host" a line, ":" for this machine);
# FILELIST holds one PDF path a line, relative to the current folder; JOBLOG records every job,
# so running the same command again converts only what failed or never ran.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 MACHINES FILELIST JOBLOG [orvane-pdf2word options...]" >&2
  exit 2
fi
machines=$1 list=$2 joblog=$3
shift 3
exec parallel --sshloginfile "$machines" --joblog "$joblog" --resume-failed \
  --transferfile {} --return {.}.rtf --cleanup -q \
  orvane-pdf2word -y "$@" {} :::: "$list"
