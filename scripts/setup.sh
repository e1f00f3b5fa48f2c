#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need (as root).
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ ccache pkg-config python3 openssl
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-odbc
  libsqlite3-dev unixodbc-dev tdsodbc
  qtkeychain-qt6-dev libsodium-dev qt6-translations-l10n
  libcurl4-openssl-dev ca-certificates qt6-webengine-dev python3-pyftpdlib python3-openssl python3-pil
  libxlsxwriter-dev libzip-dev libfreexl-dev python3-openpyxl poppler-utils
  qt6-image-formats-plugins
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
