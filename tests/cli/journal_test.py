#!/usr/bin/env python3
"""The journal from the tool: history lists the changes, a deleted payment is brought
back with --restore, and replay rebuilds the pair byte for byte without writing over
files that are there."""
import json
import os
import resource
import signal
import stat
import subprocess
import sys
import tempfile

from checks import check, finish

CLI = os.path.abspath(sys.argv[1])

SETUP = {
    "Particulars": ["Pat Employer", "1 Main St", "Austin, TX", "512-555-0100", "74-1234567",
                    "Chris Nanny", "2 Elm St", "Austin, TX", "512-555-0199", "123-45-6789"],
    "StateName": "Texas", "WithholdFederal": True, "WithholdState": False,
    "FederalAllowances": 1, "FederalSingle": True, "PaysWeekly": True,
    "HourlyRate": "10.25", "UcRate": 0.005, "OtherDeductionAmount": "0",
}


def run(*args, file_size_limit=None):
    def limit():
        # Writing past the limit fails with EFBIG, as on a full disk.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    return subprocess.run([CLI, *args], capture_output=True, text=True, env=ENV,
                          preexec_fn=limit if file_size_limit is not None else None)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


with tempfile.TemporaryDirectory() as tmp:
    ENV = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), HOME=tmp, QUILLARY_TODAY='1998-06-15')
    qdf = os.path.join(tmp, 'pay.qdf')
    qjl = os.path.join(tmp, 'pay.qjl')
    setup_file = os.path.join(tmp, 'setup.json')
    with open(setup_file, 'w') as f:
        json.dump(SETUP, f)
    check('new', run('new', qdf, '--setup', setup_file).returncode == 0)
    r = run('history', qdf)
    check('a new file starts its journal', r.returncode == 0 and 'New file' in r.stdout, r.stdout + r.stderr)

    for week, day in enumerate(('01/02/98', '01/09/98', '01/16/98')):
        r = run('post', qdf, '--date', day, '--regular', str(30 + week), '--check-number', str(500 + week))
        check('post ' + day, r.returncode == 0, r.stderr)
    check('the journal is owner-only', stat.S_IMODE(os.stat(qjl).st_mode) == 0o600, oct(os.stat(qjl).st_mode))
    before_delete = json.loads(run('show', qdf, '--format', 'json').stdout)
    check('delete', run('delete', qdf, '--row', '2').returncode == 0)

    r = run('history', qdf, '--format', 'json')
    check('history json', r.returncode == 0, r.stderr)
    changes = json.loads(r.stdout)['changes']
    check('one record per change', [c['change'] for c in changes] == ['new', 'post', 'post', 'post', 'delete'],
          [c['change'] for c in changes])
    check('each by the tool', {c['program'] for c in changes} == {'tool'}, changes)
    deleted = changes[-1]['record']['deleted'][0]
    check('the deleted payment with its values', deleted['date'] == '01/09/1998' and deleted['checkNumber'] ==
          '501.0000' and deleted['regularHours'] == '31.0000', deleted)

    r = run('history', qdf)
    check('history text', r.returncode == 0 and 'Payment of 01/09/1998 deleted' in r.stdout
          and 'check 501' in r.stdout, r.stdout)

    # Bringing it back: the same row again, as a manual entry, and the totals of all three.
    seq = str(changes[-1]['seq'])
    r = run('history', qdf, '--restore', seq)
    check('restore', r.returncode == 0 and 'Brought back the payment of 01/09/1998 as entry 3' in r.stdout,
          r.stdout + r.stderr)
    after = json.loads(run('show', qdf, '--format', 'json').stdout)
    check('three entries again', after['entries'] == 3, after['entries'])
    amounts = lambda row: row[1:8] + row[9:14]  # every amount, not the dates
    check('the year-to-date totals are those before the deletion',
          amounts(after['ytd'][4]) == amounts(before_delete['ytd'][4]), (after['ytd'][4], before_delete['ytd'][4]))
    restored_row = after['current'][3]
    check('the restored row holds its own gross and net',
          restored_row[1] == before_delete['current'][2][1] and restored_row[13] == before_delete['current'][2][13],
          (restored_row, before_delete['current'][2]))
    r = run('history', qdf, '--restore', '2')
    check('only a deletion can be brought back', r.returncode != 0 and 'holds no deleted payment' in r.stderr,
          r.stderr)
    r = run('history', qdf, '--restore', 'x')
    check('--restore takes a number', r.returncode == 2, r.stderr)

    # Replay: byte for byte, never over files that are there.
    copy = os.path.join(tmp, 'copy.qdf')
    r = run('replay', qjl, '--to', copy)
    check('replay', r.returncode == 0, r.stderr)
    check('replay gives the data file', read(copy) == read(qdf))
    check('replay gives the register file', read(copy[:-3] + 'qrf') == read(qdf[:-3] + 'qrf'))
    snapshot = read(copy)
    r = run('replay', qjl, '--to', copy)
    check('replay refuses to write over a pair', r.returncode != 0 and read(copy) == snapshot, r.stderr)
    r = run('replay', qjl)
    check('replay needs --to', r.returncode == 2, r.stderr)
    r = run('replay', os.path.join(tmp, 'none.qjl'), '--to', os.path.join(tmp, 'none.qdf'))
    check('replay of no journal', r.returncode == 1 and not os.path.exists(os.path.join(tmp, 'none.qdf')),
          r.stderr)

    # A damaged journal: said once, the pair still opens, the next change starts a new segment.
    with open(qjl, 'ab') as f:
        f.write(b'garbage\n')
    r = run('show', qdf)
    check('the pair opens with a damaged journal', r.returncode == 0, r.stderr)
    r = run('post', qdf, '--date', '01/23/98', '--regular', '20')
    check('post says the journal is damaged', r.returncode == 0 and 'is damaged' in r.stderr, r.stderr)
    r = run('post', qdf, '--date', '01/30/98', '--regular', '20')
    check('and says it once', r.returncode == 0 and 'journal' not in r.stderr, r.stderr)
    os.remove(copy)
    os.remove(copy[:-3] + 'qrf')
    r = run('replay', qjl, '--to', copy)
    check('replay passes over the damage', r.returncode == 0 and read(copy) == read(qdf)
          and 'passed over' in r.stderr, r.stderr)


    # A journal that cannot be written (it is larger than the files may grow here) never
    # stops a save; the next change starts a new segment and replay still gives the pair.
    size = os.path.getsize(qjl)
    r = run('post', qdf, '--date', '02/06/98', '--regular', '20', file_size_limit=size)
    check('a save whose journal cannot be written', r.returncode == 0 and os.path.getsize(qjl) == size,
          r.stdout + r.stderr)
    r = run('post', qdf, '--date', '02/13/98', '--regular', '20')
    check('the next change says so and starts a new segment', r.returncode == 0
          and 'does not match' in r.stderr, r.stderr)
    for name in (copy, copy[:-3] + 'qrf'):
        os.remove(name)
    r = run('replay', qjl, '--to', copy)
    check('replay after a journal that could not be written', r.returncode == 0 and read(copy) == read(qdf)
          and read(copy[:-3] + 'qrf') == read(qdf[:-3] + 'qrf'), r.stderr)

finish()
