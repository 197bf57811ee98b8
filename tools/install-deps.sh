#!/usr/bin/env bash
# Installs what building, running and testing Vizura needs on Debian 12.
# Run as root (or through sudo).
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev dpkg-dev xvfb xauth x11-utils x11-apps xdotool python3 console-setup-linux
          clang libclang-rt-14-dev emscripten chromium brotli
          tzdata lintian appstream desktop-file-utils openbox python3-sgp4
          indi-bin)
# The browser test's driver runs on Node.js: Debian's unless one is there.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# puppeteer-core, the version pinned in tools/web/package-lock.json, for the
# browser test (it drives the chromium installed above).
if [ ! -d "$(dirname "$0")/web/node_modules/puppeteer-core" ]; then
  (cd "$(dirname "$0")/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
