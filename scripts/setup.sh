#!/usr/bin/env bash
# Installs every system package the build, the tests and the tools need (Debian 12).
# Safe to run again: packages already present are left as they are.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config make
  libgtest-dev
  libpoppler-private-dev poppler-utils
  libpng-dev libjpeg-dev zlib1g-dev
  libzip-dev unzip libxml2-utils strace
  ghostscript
  time
  libqpdf-dev qpdf
  libtesseract-dev libleptonica-dev tesseract-ocr-eng tesseract-ocr-deu
  libfontconfig-dev libfreetype-dev
  fonts-liberation fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fonts-noto-cjk fonts-urw-base35
  qt6-base-dev
  libreoffice-writer-nogui libreoffice-calc-nogui python3-uno
  clang libclang-rt-14-dev
  man-db bash-completion parallel
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
