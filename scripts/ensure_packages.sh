#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing (sudo when not root):
# the compilers and libraries, and the tools of the packaging checks (the icons drawn from
# the SVG, the manual pages, the validators of the menu entry and metainfo, lintian), of
# the journal export's check (hledger), of the window-manager test (a virtual screen with
# openbox, xprop and xdotool), and printing (libcups to hand jobs to the print queues; the
# scheduler and a PDF printer's driver for the test that prints through a queue of its own).
set -euo pipefail

QUILLARY_PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
                   nlohmann-json3-dev libxxhash-dev python3
                   qt6-base-dev qt6-svg-dev libgl-dev fonts-liberation2
                   poppler-utils hledger
                   libcups2-dev cups cups-bsd printer-driver-cups-pdf
                   librsvg2-bin dpkg-dev groff-base desktop-file-utils appstream lintian
                   xvfb openbox x11-utils xdotool)

missing=()
for p in "${QUILLARY_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
