#!/usr/bin/env python3
"""The files that put Quillary into desktop menus and software centres pass their
validators: the menu entry (desktop-file-validate) and the AppStream metainfo
(appstreamcli validate --no-net), and the metainfo names the menu entry and this
version."""
import argparse
import pathlib
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", header[16:24])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--metainfo", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--screenshots", required=True, help="the folder of the shipped screenshots")
    args = parser.parse_args()
    failures = []
    for command in (["desktop-file-validate", args.desktop],
                    ["appstreamcli", "validate", "--no-net", "--pedantic", args.metainfo]):
        result = subprocess.run(command, capture_output=True, text=True)
        output = (result.stdout + result.stderr).strip()
        # Pedantic hints are listed but do not fail; warnings and errors do.
        serious = [line for line in output.splitlines() if line[:2] in ("E:", "W:")]
        if result.returncode != 0 or (command[0] == "desktop-file-validate" and output) or serious:
            failures.append(f"{' '.join(command)}:\n{output}")
    root = ET.parse(args.metainfo).getroot()
    desktop = pathlib.Path(args.desktop).name
    if root.findtext("id") + ".desktop" != desktop:
        failures.append(f"the metainfo's id {root.findtext('id')} is not the menu entry's name {desktop}")
    if root.findtext("launchable") != desktop:
        failures.append(f"the metainfo launches {root.findtext('launchable')}, not {desktop}")
    releases = [r.get("version") for r in root.iter("release")]
    if not releases or releases[0] != args.version:
        failures.append(f"the newest release is {releases[:1]}, not {args.version}")
    # Each screenshot named is shipped, at the size the metainfo states.
    for image in root.iter("image"):
        shot = pathlib.Path(args.screenshots) / image.text.rsplit("/", 1)[-1]
        size = png_size(shot) if shot.is_file() else None
        if size != (int(image.get("width")), int(image.get("height"))):
            failures.append(f"screenshot {shot}: {size}, the metainfo says {image.get('width')}x{image.get('height')}")
    if failures:
        sys.exit("\n".join(failures))
    print(f"{desktop} and {pathlib.Path(args.metainfo).name} are valid")


if __name__ == "__main__":
    main()
