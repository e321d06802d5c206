#!/usr/bin/env bash
# Builds the container image "orvane-pdf-converter" from the Containerfile, with podman or
# docker, whichever is installed and has a working engine.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in podman docker; do
  if command -v "$tool" >/dev/null 2>&1; then
    exec "$tool" build -f Containerfile -t orvane-pdf-converter .
  fi
done
echo "container.sh: neither podman nor docker is installed" >&2
exit 1
