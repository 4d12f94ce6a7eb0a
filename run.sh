#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program, build/quillary.
#   ./run.sh --demo   shows the engine at work on the command line instead.
set -euo pipefail
cd "$(dirname "$0")"

case "${1:-}" in
  "") mode=desktop ;;
  --demo) mode=demo ;;
  *) echo "usage: ./run.sh [--demo]" >&2; exit 2 ;;
esac

scripts/ensure_packages.sh
scripts/build.sh

if [ "$mode" = demo ]; then
  exec scripts/demo.sh
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show Quillary on (neither DISPLAY nor WAYLAND_DISPLAY is set); use the command-line tool instead: ./run.sh --demo, or build/quillary-cli (see README.md)." >&2
  exit 1
fi
if [ ! -x build/quillary ]; then
  echo "build/quillary was not built; the command-line tool is build/quillary-cli (./run.sh --demo)." >&2
  exit 1
fi
exec build/quillary
