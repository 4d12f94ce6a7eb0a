#!/usr/bin/env python3
"""Builds the Debian package into a temporary folder and checks what it would install and
what it depends on (dpkg-deb lists it; nothing is installed)."""
import argparse
import pathlib
import subprocess
import sys
import tempfile


def run(*command, cwd=None):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed:\n{result.stdout}\n{result.stderr}")
    return result.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--expect-program", action="store_true", help="the desktop program is built")
    args = parser.parse_args()
    build = pathlib.Path(args.build_dir).resolve()

    expected = {
        "./usr/bin/quillary-cli",
        "./usr/share/applications/quillary.desktop",
        "./usr/share/icons/hicolor/scalable/apps/quillary.svg",
        "./usr/share/quillary/SampleFile.qdf",
        "./usr/share/quillary/SampleFile.qrf",
    }
    if args.expect_program:
        expected.add("./usr/bin/quillary")
    help_folder = pathlib.Path(args.source_dir) / "help"
    guide = sorted(p for p in help_folder.rglob("*") if p.is_file()) if help_folder.is_dir() else []
    expected |= {"./usr/share/quillary/help/" + p.relative_to(help_folder).as_posix() for p in guide}

    with tempfile.TemporaryDirectory(prefix="quillary-deb-") as out:
        # gzip rather than xz, and the stated dependencies without dpkg-shlibdeps's scan of
        # the binaries (seconds of dpkg database look-ups): the test wants the listing.
        run("cpack", "-G", "DEB", "-B", out, "--config", str(build / "CPackConfig.cmake"),
            "-D", "CPACK_DEBIAN_COMPRESSION_TYPE=gzip", "-D", "CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF", cwd=build)
        debs = list(pathlib.Path(out).glob("*.deb"))
        if len(debs) != 1:
            sys.exit(f"expected one .deb in {out}, found {debs}")
        deb = debs[0]
        listing = run("dpkg-deb", "-c", str(deb))
        depends = run("dpkg-deb", "-f", str(deb), "Depends")
        package = run("dpkg-deb", "-f", str(deb), "Package").strip()

    files = {}
    for line in listing.splitlines():
        fields = line.split(None, 5)
        if len(fields) == 6:
            files[fields[5]] = fields[0]
    failures = []
    for path in sorted(expected - files.keys()):
        failures.append(f"missing from the package: {path}")
    for path, mode in files.items():
        if path.startswith("./usr/bin/") and not path.endswith("/") and "x" not in mode:
            failures.append(f"not executable: {path} {mode}")
        if any(word in path for word in ("_test", "bench_", "/include/", ".a")) and not path.endswith("/"):
            failures.append(f"does not belong in the package: {path}")
    for name in ("libqt6widgets6", "libqt6printsupport6", "libqt6svg6", "libqt6gui6", "fonts-liberation2"):
        if name not in depends:
            failures.append(f"Depends lacks {name}: {depends.strip()}")
    if package != "quillary":
        failures.append(f"package name {package!r}")
    if failures:
        sys.exit("\n".join(failures))
    print(f"{deb.name}: {len(files)} entries, depends on {depends.strip()}")


if __name__ == "__main__":
    main()
