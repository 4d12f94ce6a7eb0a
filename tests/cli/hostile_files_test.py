#!/usr/bin/env python3
"""A sample of mutated data file pairs through quillary-cli show and post: each run ends
with exit status 0, or 1 and a message with every file as it was; no run dies of a
signal or a sanitizer report, and what a post saves can be shown again."""
import json
import os
import random
import struct
import subprocess
import sys
import tempfile

CLI = os.path.abspath(sys.argv[1])
CASES = 40
failures = []

SETUP = {
    "Particulars": ["Pat Employer", "1 Main St", "Denver, CO", "303-555-0100", "84-1234567",
                    "Chris Nanny", "2 Elm St", "Denver, CO", "303-555-0199", "123-45-6789"],
    "StateName": "Colorado", "WithholdFederal": True, "WithholdState": True, "AdvanceEic": True,
    "FederalAllowances": 3, "FederalSingle": True, "EicSingleOrOneFiled": True, "PaysWeekly": True,
    "HourlyRate": "10", "UcRate": 0.005, "OtherDeductionAmount": "2.50",
}
EXTREME_INTS = [-2**63, 2**63 - 1, -1, 1, 10**14, 10**14 + 1, 47484 * 10000, 2**62]
EXTREME_DOUBLES = [float('nan'), float('inf'), float('-inf'), 1e308, -0.0, 5e-324]


def run(env, *args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, env=env)


def fail(name, detail):
    failures.append(name)
    print(f'FAIL {name}: {detail}')


def mutate(rng, data, reg):
    for _ in range(rng.randint(1, 3)):
        target = data if rng.random() < 0.3 else reg
        kind = rng.randrange(6)
        if kind == 0 and target:
            i = rng.randrange(len(target))
            target[i] ^= 1 << rng.randrange(8)
        elif kind == 1:
            del target[rng.randrange(len(target) + 1):]
        elif kind == 2:
            i = rng.randrange(len(target) + 1)
            target[i:i] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 16)))
        elif kind == 3 and len(target) >= 8:
            i = rng.randrange(len(target) - 7) if target is data else 18 + 8 * rng.randrange((len(target) - 18) // 8)
            target[i:i + 8] = struct.pack('<q', rng.choice(EXTREME_INTS))
        elif kind == 4 and target is data and len(data) >= 501:
            data[493:501] = struct.pack('<d', rng.choice(EXTREME_DOUBLES))
        elif kind == 5 and target is data and len(data) >= 555:
            data[553:555] = struct.pack('<h', rng.choice([-32768, 32767, -1, 0, 3]))


def check_run(name, r, files):
    if r.returncode < 0 or 'Sanitizer' in r.stderr or 'runtime error' in r.stderr:
        fail(name, f'status {r.returncode}: {r.stderr[-2000:]}')
        return False
    if r.returncode not in (0, 1):
        fail(name, f'status {r.returncode}: {r.stderr}')
        return False
    if r.returncode == 1:
        if not r.stderr.strip():
            fail(name, 'refused without a message')
        for path, content in files.items():
            if open(path, 'rb').read() != content:
                fail(name, f'{path} changed although the command was refused')
    return True


# In memory when the machine has it: every post saves with fsync.
MEMORY = '/dev/shm' if os.access('/dev/shm', os.W_OK) else None

with tempfile.TemporaryDirectory(dir=MEMORY) as tmp:
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), HOME=tmp)
    base = os.path.join(tmp, 'base.qdf')
    setup_file = os.path.join(tmp, 'setup.json')
    json.dump(SETUP, open(setup_file, 'w'))
    assert run(env, 'new', base, '--setup', setup_file).returncode == 0
    for date, hours in (('03/27/98', '40'), ('04/03/98', '32.5')):
        r = run(env, 'post', base, '--date', date, '--regular', hours, '--check-number', '1201')
        assert r.returncode == 0, r.stderr
    base_data = open(base, 'rb').read()
    base_reg = open(base[:-3] + 'qrf', 'rb').read()

    rng = random.Random(19980615)
    refused = 0
    for case in range(CASES):
        data, reg = bytearray(base_data), bytearray(base_reg)
        mutate(rng, data, reg)
        qdf = os.path.join(tmp, f'm{case}.qdf')
        qrf = qdf[:-3] + 'qrf'
        open(qdf, 'wb').write(data)
        open(qrf, 'wb').write(reg)
        files = {qdf: bytes(data), qrf: bytes(reg)}
        r = run(env, 'show', qdf, '--format', ('text', 'csv', 'json')[case % 3])
        if not check_run(f'case {case} show', r, files):
            continue
        if r.returncode == 1:
            refused += 1
            if 'does not recognize this file' not in r.stderr:
                fail(f'case {case} show', f'not the refusal of a damaged pair: {r.stderr}')
        r = run(env, 'post', qdf, '--date', '12/31/98', '--regular', '40', '--check-number', '77',
                '--allow-duplicate')
        if not check_run(f'case {case} post', r, files):
            continue
        if r.returncode == 0:
            r = run(env, 'show', qdf)
            if r.returncode != 0:
                fail(f'case {case} show after post', r.stderr)
    if refused == 0 or refused == CASES:
        fail('sample', f'{refused} of {CASES} pairs refused: the mutations miss a path')

print(f'{CASES} mutated pairs, {len(failures)} failures')
sys.exit(1 if failures else 0)
