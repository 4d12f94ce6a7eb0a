#!/usr/bin/env python3
"""Makes the delivered sample pair, SampleFile.qdf and SampleFile.qrf, with quillary-cli.

A fictional household in Denver pays its nanny weekly through 1998: forty hours most
weeks, overtime now and then, short holiday weeks, cash for a few weeks and checks
numbered from 1001 otherwise. One week is posted twice by mistake and the wrong entry
deleted, as an employer would. The pair is built in a temporary folder and moved into
place only when every step has worked, so a failed run leaves no half-made pair.

    make_sample.py --cli build/quillary-cli --out build
"""
import argparse
import datetime
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

OVERTIME_WEEKS = {6, 13, 20, 27, 34, 41, 48}          # busy weeks: five extra hours
SHORT_WEEKS = {22: 32, 27: 32, 36: 32, 47: 24, 52: 32}  # holiday weeks: fewer hours
CASH_WEEKS = {8, 9, 30, 31, 50}                        # paid in cash
MISTAKE_WEEK = 11                                      # posted twice, the wrong one deleted


def weeks_of_1998():
    """The Fridays of 1998, each the end of a weekly pay period."""
    day = datetime.date(1998, 1, 2)
    while day.year == 1998:
        yield day
        day += datetime.timedelta(days=7)


def mmddyy(day):
    return day.strftime("%m/%d/%y")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True, help="the quillary-cli program")
    parser.add_argument("--out", required=True, help="folder that receives SampleFile.qdf and SampleFile.qrf")
    args = parser.parse_args()

    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="quillary-sample-", dir=out) as work:
        work = pathlib.Path(work)
        env = dict(os.environ)
        env["QUILLARY_TODAY"] = "1998-12-31"
        env["XDG_CONFIG_HOME"] = str(work / "config")  # never the user's own settings
        data = work / "SampleFile.qdf"

        def cli(*words):
            result = subprocess.run([args.cli, *map(str, words)], env=env, capture_output=True, text=True)
            if result.returncode != 0:
                sys.exit(f"make_sample: quillary-cli {' '.join(map(str, words))} failed:\n{result.stderr}")
            return result.stdout

        cli("new", data, "--setup", HERE / "setup.json")
        check = 1001
        entries = 0
        for week, friday in enumerate(weeks_of_1998(), start=1):
            regular = SHORT_WEEKS.get(week, 40)
            overtime = 5 if week in OVERTIME_WEEKS else 0
            post = ["post", data, "--date", mmddyy(friday), "--regular", regular, "--overtime", overtime]
            if week in CASH_WEEKS:
                post += ["--check-date", mmddyy(friday), "--cash"]
            else:
                post += ["--check-date", mmddyy(friday), "--check-number", check]
                check += 1
            cli(*post)
            entries += 1
            if week == MISTAKE_WEEK:
                # Four hours typed for forty, then the wrong entry taken out again.
                cli("post", data, "--date", mmddyy(friday), "--regular", 4, "--check-date", mmddyy(friday),
                    "--check-number", check, "--allow-duplicate")
                check += 1
                cli("delete", data, "--row", entries + 1)

        register = data.with_suffix(".qrf")
        for made in (data, register):
            os.chmod(made, 0o644)  # delivered read-only to everyone; the program copies it
        # The register first: a pair is complete once its data file is in place.
        shutil.move(str(register), str(out / register.name))
        shutil.move(str(data), str(out / data.name))
    print(f"Made {out / 'SampleFile.qdf'} and {out / 'SampleFile.qrf'} ({entries} entries)")


if __name__ == "__main__":
    main()
