#!/usr/bin/env python3
"""Fails when a source file includes a layer above its own, or when the engine's layers
include Qt. The layers, bottom up: core, settings, withholding, payroll, print, ui, app."""
import pathlib
import re
import sys

RANK = {"core": 0, "settings": 1, "withholding": 2, "payroll": 3, "print": 4, "ui": 5, "app": 6}
ENGINE = {"core", "settings", "withholding", "payroll"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

src = pathlib.Path(sys.argv[1])
faults = []
for path in sorted(src.rglob("*")):
    if path.suffix not in {".h", ".cpp", ".def"} or not path.is_file():
        continue
    layer = path.relative_to(src).parts[0]
    if layer not in RANK:
        faults.append(f"{path}: not in a known layer")
        continue
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        target = m.group(2)
        top = target.split("/")[0]
        if m.group(1) == '"' and top in RANK and RANK[top] > RANK[layer]:
            faults.append(f"{path}:{number}: {layer} includes {target}, a layer above it")
        if layer in ENGINE and re.match(r"Q[A-Za-z]+", top):
            faults.append(f"{path}:{number}: the engine includes Qt ({target})")

print("\n".join(faults) if faults else "layers run one way")
sys.exit(1 if faults else 0)
