#!/usr/bin/env python3
"""quillary-cli against what a careless or hostile neighbour leaves in a pair's place: an
emptied data file beside a full register, a FIFO, a device, a sparse file of gigabytes;
each is refused at once with the damaged-file message and nothing is written. And what
the tool writes (stubs, reports) is readable by its owner only."""
import json
import os
import stat
import subprocess
import sys
import tempfile
import time

from checks import check, finish

CLI = os.path.abspath(sys.argv[1])
DAMAGED = 'does not recognize this file'

SETUP = {
    "Particulars": ["Pat Employer", "1 Main St", "Denver, CO", "303-555-0100", "84-1234567",
                    "Chris Nanny", "2 Elm St", "Denver, CO", "303-555-0199", "123-45-6789"],
    "StateName": "Colorado", "WithholdFederal": True, "WithholdState": True,
    "FederalAllowances": 1, "FederalSingle": True, "PaysWeekly": True,
    "HourlyRate": "10", "UcRate": 0.005, "OtherDeductionAmount": "0",
}


def run(*args, umask=None):
    def child():
        if umask is not None:
            os.umask(umask)
    return subprocess.run([CLI, *args], capture_output=True, text=True, env=ENV, timeout=20,
                          preexec_fn=child)


def snapshot(folder):
    out = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        out[name] = open(path, 'rb').read() if stat.S_ISREG(os.lstat(path).st_mode) and \
            os.path.getsize(path) < 1 << 20 else os.lstat(path).st_size
    return out


READERS_AND_WRITERS = [
    ['show', '{f}'],
    ['yearend', '{f}'],
    ['quarterly', '{f}', '--quarter', '1', '--pdf', '{out}'],
    ['grossup', '{f}', '--net', '300', '--regular', '40'],
    ['post', '{f}', '--date', '12/25/98', '--regular', '40'],
    ['delete', '{f}', '--row', '1'],
]

with tempfile.TemporaryDirectory() as tmp:
    ENV = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), HOME=tmp, QT_QPA_PLATFORM='offscreen')
    good = os.path.join(tmp, 'good.qdf')
    json.dump(SETUP, open(os.path.join(tmp, 'setup.json'), 'w'))
    check('new', run('new', good, '--setup', os.path.join(tmp, 'setup.json')).returncode == 0)
    for date in ('01/02/98', '01/09/98', '01/16/98'):
        r = run('post', good, '--date', date, '--regular', '40', '--check-number', '7')
        check('post ' + date, r.returncode == 0, r.stderr)
    data, register = open(good, 'rb').read(), open(good[:-3] + 'qrf', 'rb').read()

    def place(name, make):
        folder = os.path.join(tmp, name.replace(' ', '_'))
        os.mkdir(folder)
        qdf = os.path.join(folder, 'x.qdf')
        make(qdf, qdf[:-3] + 'qrf')
        return folder, qdf

    def write(path, content):
        with open(path, 'wb') as f:
            f.write(content)

    def sparse(qdf, qrf):
        write(qdf, data)
        write(qrf, register)
        os.truncate(qrf, 3 << 30)

    cases = {
        'an emptied data file': lambda qdf, qrf: (write(qdf, b''), write(qrf, register)),
        'a FIFO': lambda qdf, qrf: (os.mkfifo(qdf), write(qrf, register)),
        'a device': lambda qdf, qrf: (os.symlink('/dev/zero', qdf), write(qrf, register)),
        'a sparse 3 GB register': sparse,
    }
    for name, make in cases.items():
        folder, qdf = place(name, make)
        before = snapshot(folder)
        for command in READERS_AND_WRITERS:
            args = [a.format(f=qdf, out=os.path.join(tmp, 'out.pdf')) for a in command]
            start = time.monotonic()
            try:
                r = run(*args)
            except subprocess.TimeoutExpired:
                check(f'{name}: {command[0]}', False, 'hangs')
                continue
            check(f'{name}: {command[0]} refused as damaged', r.returncode == 1 and DAMAGED in r.stderr
                  and r.stdout == '', (r.returncode, r.stderr))
            check(f'{name}: {command[0]} at once', time.monotonic() - start < 5, time.monotonic() - start)
            check(f'{name}: {command[0]} wrote nothing', snapshot(folder) == before, snapshot(folder))

    # Only a pair that is absent or empty is new: two empty files read as a blank register.
    folder, qdf = place('both empty', lambda qdf, qrf: (write(qdf, b''), write(qrf, b'')))
    r = run('show', qdf, '--format', 'json')
    check('both empty is blank', r.returncode == 0 and json.loads(r.stdout)['entries'] == 0, r.stderr)

    # Everything written carries the SSN: owner-only whatever the umask and whatever the
    # file it replaces allowed.
    outputs = {
        'stub': ['stub', good, '--row', '1', '--pdf', '{out}'],
        'quarterly': ['quarterly', good, '--quarter', '1', '--pdf', '{out}'],
        'yearend': ['yearend', good, '--pdf', '{out}'],
    }
    for name, command in outputs.items():
        out = os.path.join(tmp, name + '.pdf')
        write(out, b'an older copy')
        os.chmod(out, 0o644)
        r = run(*[a.format(out=out) for a in command], umask=0o022)
        mode = stat.S_IMODE(os.stat(out).st_mode)
        check(f'{name} written owner-only', r.returncode == 0 and mode == 0o600
              and open(out, 'rb').read(4) == b'%PDF', (r.stderr, oct(mode)))

finish()
