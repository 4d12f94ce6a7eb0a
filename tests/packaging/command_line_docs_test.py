#!/usr/bin/env python3
"""Both programs answer --help and --version without a display, and what they say
agrees with their manual pages and the shell completion: the same version, every
command and option of the help in the page (and the other way round), and every command
and option in the completion. The pages render without groff warnings."""
import argparse
import os
import re
import subprocess
import sys

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(program, *arguments, display=False):
    """Without a display unless asked: --help and --version need none."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    if display:
        env["QT_QPA_PLATFORM"] = "offscreen"
    result = subprocess.run([program, *arguments], capture_output=True, text=True, env=env, timeout=60)
    return result.returncode, result.stdout, result.stderr


def page_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def roff_plain(text):
    return text.replace("\\-", "-")


def options_in(text):
    return set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*)", text))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--program")
    parser.add_argument("--man-dir", required=True)
    parser.add_argument("--completion", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()

    programs = [("quillary-cli", args.cli)] + ([("quillary", args.program)] if args.program else [])
    for name, path in programs:
        page = page_text(os.path.join(args.man_dir, f"{name}.1"))
        plain = roff_plain(page)
        code, out, err = run(path, "--version")
        check(code == 0 and out == f"{name} {args.version}\n", f"{name} --version: {code} {out!r} {err!r}")
        check(f'"quillary {args.version}"' in plain.split("\n")[0], f"{name}.1: .TH lacks the version {args.version}")
        code, help_text, err = run(path, "--help")
        check(code == 0 and help_text and not err, f"{name} --help: {code} {err!r}")
        in_help, in_page = options_in(help_text), options_in(plain)
        check(in_help <= in_page, f"{name}.1 lacks {sorted(in_help - in_page)}")
        check(in_page <= in_help, f"{name} --help lacks {sorted(in_page - in_help)}")
        for short in re.findall(r"(?<![\w-])(-[a-z])\b", help_text):
            check(short in plain, f"{name}.1 lacks {short}")
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "ENVIRONMENT", "EXAMPLES"):
            check(f".SH {section}" in page, f"{name}.1 has no {section} section")
        for variable in ("QUILLARY_TODAY", "XDG_CONFIG_HOME") + (("QUILLARY_SPLASH_MS", "XDG_DATA_HOME") if name == "quillary" else ()):
            check(variable in page, f"{name}.1 does not mention {variable}")
        code, out, err = run(path, "--no-such-option", display=True)
        check(code == 2 and "--help" in err, f"{name} --no-such-option: {code} {err!r}")
        warnings = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", os.path.join(args.man_dir, f"{name}.1")],
                                  capture_output=True, text=True)
        check(warnings.returncode == 0 and not warnings.stderr.strip(), f"{name}.1 groff: {warnings.stderr}")

    # The tool's commands: its help's usage lines against the page and the completion.
    code, help_text, _ = run(args.cli, "--help")
    commands = {}
    for line in help_text.splitlines():
        m = re.match(r"\s+quillary-cli ([a-z]+)\b(.*)", line)
        if m:
            commands[m.group(1)] = options_in(m.group(2))
            last = m.group(1)
        elif line.startswith("               ") and commands:
            commands[last] |= options_in(line)
    page = roff_plain(page_text(os.path.join(args.man_dir, "quillary-cli.1")))
    completion = page_text(args.completion)
    listed = re.search(r'local commands="([^"]*)"', completion).group(1).split()
    check(sorted(listed) == sorted(commands), f"completion commands {listed}, help {sorted(commands)}")
    for command, options in commands.items():
        check(f".B quillary-cli {command}" in page, f"quillary-cli.1 has no synopsis of {command}")
        check(f".TP\n.B {command}\n" in page, f"quillary-cli.1 does not describe {command}")
        m = re.search(rf"^\s+{command}\) options=\"([^\"]*)\"", completion, re.M)
        completed = set(m.group(1).split()) if m else set()
        check(completed == options, f"completion of {command}: {sorted(completed)}, help: {sorted(options)}")

    if failures:
        sys.exit("\n".join(failures))
    print(f"{len(programs)} programs, {len(commands)} commands agree with their pages and the completion")


if __name__ == "__main__":
    main()
