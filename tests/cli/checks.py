"""The tally the tool's end-to-end scripts share: named checks, a line for each one that
fails, and the exit status."""
import sys

failures = []
passed = 0


def check(name, condition, detail=''):
    global passed
    if condition:
        passed += 1
    else:
        failures.append(f'{name}: {detail}')
        print(f'FAIL {name}: {detail}')


def finish():
    print(f'{passed} passed, {len(failures)} failed')
    sys.exit(1 if failures else 0)
