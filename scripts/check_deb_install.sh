#!/usr/bin/env bash
# Builds the Debian package from build/, installs it on this machine with apt-get as a
# user would (pulling in what it depends on), checks that its files are in place and that
# the program starts from its menu entry, then removes it again, whatever happened.
#   scripts/check_deb_install.sh            (after ./test.sh or scripts/build.sh; needs root or sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' quillary 2>/dev/null | grep -q "install ok installed"; then
  echo "quillary is installed already; remove it first (apt-get remove quillary)" >&2
  exit 1
fi

work=$(mktemp -d)
home="$work/home"
mkdir -p "$home" && mkdir -m 700 "$home/run"
cleanup() {
  if [ -n "${program_pid:-}" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if dpkg-query -W -f='${Status}' quillary 2>/dev/null | grep -q "install ok installed"; then
    "${sudo[@]}" apt-get remove -y -qq --purge quillary >/dev/null
    echo "Removed the package again."
  fi
  rm -rf "$work"
}
trap cleanup EXIT

(cd build && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/quillary_*.deb)
echo "Installing $(basename "$deb")"
"${sudo[@]}" apt-get install -y -qq "$deb" >/dev/null

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

for f in /usr/bin/quillary /usr/bin/quillary-cli /usr/share/applications/org.quillary.Quillary.desktop \
         /usr/share/metainfo/org.quillary.Quillary.metainfo.xml /usr/share/icons/hicolor/256x256/apps/quillary.png \
         /usr/share/man/man1/quillary.1.gz /usr/share/man/man1/quillary-cli.1.gz \
         /usr/share/bash-completion/completions/quillary-cli /usr/share/doc/quillary/copyright \
         /usr/share/quillary/SampleFile.qdf; do
  [ -e "$f" ] || fail "missing $f"
done
version=$(sed -n 's/^project(quillary VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(quillary --version)" = "quillary $version" ] || fail "quillary --version: $(quillary --version)"
[ "$(quillary-cli --version)" = "quillary-cli $version" ] || fail "quillary-cli --version"
man -w quillary-cli >/dev/null 2>&1 || fail "man quillary-cli finds no page"
bash -c 'source /usr/share/bash-completion/bash_completion 2>/dev/null;
         source /usr/share/bash-completion/completions/quillary-cli; complete -p quillary-cli' >/dev/null ||
  fail "the completion does not load"
sample_csv=$(quillary-cli show /usr/share/quillary/SampleFile.qdf --format csv) || true
grep -q '^current,1,' <<<"$sample_csv" || fail "quillary-cli cannot read the delivered sample"

# The menu entry's command, as a menu would run it, in a fresh home: the program must
# come up (to its disclaimer, on a first run) and keep running until it is closed.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/org.quillary.Quillary.desktop)
if [ -n "${DISPLAY:-}" ]; then platform=${QT_QPA_PLATFORM:-xcb}; else platform=offscreen; fi
env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$home/run" DISPLAY="${DISPLAY:-}" QT_QPA_PLATFORM="$platform" QUILLARY_SPLASH_MS=0 \
    $exec_line >"$work/program.log" 2>&1 &
program_pid=$!
sleep 5
if kill -0 "$program_pid" 2>/dev/null; then
  echo "The menu entry's command ($exec_line) started the program."
else
  fail "the menu entry's command ($exec_line) ended at once: $(cat "$work/program.log")"
fi
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed." >&2
  exit 1
fi
echo "The package installs, its files are in place and the program starts."
