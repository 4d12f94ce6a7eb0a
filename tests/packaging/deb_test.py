#!/usr/bin/env python3
"""Builds the Debian package into a temporary folder and checks what it would install and
what it depends on (dpkg-deb lists it; nothing is installed), and with --lintian that
lintian finds no error in it (the warnings are printed; README lists those that stay)."""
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
    parser.add_argument("--lintian", action="store_true", help="run lintian on the package")
    args = parser.parse_args()
    build = pathlib.Path(args.build_dir).resolve()

    expected = {
        "./usr/bin/quillary-cli",
        "./usr/share/applications/org.quillary.Quillary.desktop",
        "./usr/share/metainfo/org.quillary.Quillary.metainfo.xml",
        "./usr/share/icons/hicolor/scalable/apps/quillary.svg",
        "./usr/share/icons/hicolor/48x48/apps/quillary.png",
        "./usr/share/icons/hicolor/128x128/apps/quillary.png",
        "./usr/share/icons/hicolor/256x256/apps/quillary.png",
        "./usr/share/man/man1/quillary.1.gz",
        "./usr/share/man/man1/quillary-cli.1.gz",
        "./usr/share/bash-completion/completions/quillary-cli",
        "./usr/share/doc/quillary/copyright",
        "./usr/share/doc/quillary/changelog.gz",
        "./usr/share/quillary/SampleFile.qdf",
        "./usr/share/quillary/SampleFile.qrf",
    }
    if args.expect_program:
        expected.add("./usr/bin/quillary")

    with tempfile.TemporaryDirectory(prefix="quillary-deb-") as out:
        # gzip rather than xz, and the stated dependencies without dpkg-shlibdeps's scan of
        # the binaries (seconds of dpkg database look-ups): the test wants the listing.
        # (lintian wants the C library's dependency that the scan adds, so it scans then.)
        shlibdeps = [] if args.lintian else ["-D", "CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF"]
        run("cpack", "-G", "DEB", "-B", out, "--config", str(build / "CPackConfig.cmake"),
            "-D", "CPACK_DEBIAN_COMPRESSION_TYPE=gzip", *shlibdeps, cwd=build)
        debs = list(pathlib.Path(out).glob("*.deb"))
        if len(debs) != 1:
            sys.exit(f"expected one .deb in {out}, found {debs}")
        deb = debs[0]
        listing = run("dpkg-deb", "-c", str(deb))
        depends = run("dpkg-deb", "-f", str(deb), "Depends")
        package = run("dpkg-deb", "-f", str(deb), "Package").strip()
        lintian = ""
        if args.lintian:
            result = subprocess.run(["lintian", "--tag-display-limit", "0", "--display-info", str(deb)],
                                    capture_output=True, text=True)
            lintian = result.stdout + result.stderr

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
    for line in lintian.splitlines():
        if line.startswith("E:"):
            failures.append(f"lintian: {line}")
    if lintian.strip():
        print("lintian says:\n" + lintian.strip())
    if failures:
        sys.exit("\n".join(failures))
    print(f"{deb.name}: {len(files)} entries, depends on {depends.strip()}")


if __name__ == "__main__":
    main()
