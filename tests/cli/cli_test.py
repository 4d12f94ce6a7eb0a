#!/usr/bin/env python3
"""End-to-end checks of quillary-cli on real files: what it writes, and that bad input
is refused with a message and leaves every file as it was."""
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


def run(*args, stdin=None, env=None, file_size_limit=None):
    def limit():
        # Writing past the limit fails with EFBIG instead of stopping the process: a
        # full disk that also stops a privileged user.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    return subprocess.run([CLI, *args], input=stdin, capture_output=True, text=True, env=env or ENV,
                          preexec_fn=limit if file_size_limit is not None else None)


def refused(r, message):
    """A non-zero exit and the message, on a line of its own."""
    return r.returncode != 0 and message in r.stderr and r.stderr.endswith('\n')


def snapshot(*paths):
    out = {}
    for p in paths:
        out[p] = open(p, 'rb').read() if os.path.exists(p) else None
    return out


SETUP = {
    "Particulars": ["Pat Employer", "1 Main St", "Albany, NY", "518-555-0100", "14-1234567",
                    "Chris Nanny", "2 Elm St", "New York, NY", "212-555-0199", "123-45-6789"],
    "StateName": "New York", "WithholdFederal": True, "WithholdState": True,
    "FederalAllowances": 1, "FederalSingle": True, "PaysWeekly": True,
    "HourlyRate": "10", "UcRate": 0.005, "OtherDeductionAmount": "0",
}

with tempfile.TemporaryDirectory() as tmp:
    ENV = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), HOME=tmp)
    qdf, qrf = os.path.join(tmp, 'pay.qdf'), os.path.join(tmp, 'pay.qrf')
    setup_file = os.path.join(tmp, 'setup.json')
    json.dump(SETUP, open(setup_file, 'w'))

    # A new pair: one record of 555 bytes and an empty register, owner-only.
    r = run('new', qdf, '--setup', setup_file)
    check('new succeeds', r.returncode == 0, r.stderr)
    check('data file size', os.path.getsize(qdf) == 555, os.path.getsize(qdf))
    check('empty register size', os.path.getsize(qrf) == 36 + 296 + 628, os.path.getsize(qrf))
    for p in (qdf, qrf):
        check('owner-only ' + p, stat.S_IMODE(os.stat(p).st_mode) == 0o600, oct(os.stat(p).st_mode))

    before = snapshot(qdf, qrf)
    r = run('new', qdf, '--setup', setup_file)
    check('new refuses an existing pair', r.returncode != 0 and snapshot(qdf, qrf) == before, r.stderr)

    bad = dict(SETUP, StateName="Puerto Rico")
    json.dump(bad, open(os.path.join(tmp, 'bad.json'), 'w'))
    other = os.path.join(tmp, 'other.qdf')
    r = run('new', other, '--setup', os.path.join(tmp, 'bad.json'))
    check('unknown state refused', r.returncode != 0 and 'Puerto Rico' in r.stderr
          and not os.path.exists(other), r.stderr)

    # The District's full name is kept as the set-up window keeps it, in the field's 15 characters.
    json.dump(dict(SETUP, StateName="District of Columbia"), open(os.path.join(tmp, 'dc.json'), 'w'))
    r = run('new', other, '--setup', os.path.join(tmp, 'dc.json'))
    check('the District is taken', r.returncode == 0, r.stderr)
    state = open(other, 'rb').read()[476:491]
    check('as "District of Col"', state == b'District of Col', state)
    os.remove(other)
    os.remove(other[:-3] + 'qrf')

    # A value no set-up can hold is refused by name, and no pair is made.
    absurd_file = os.path.join(tmp, 'absurd.json')
    for name, value in (('FederalAllowances', -32768), ('FederalAllowances', -1), ('FederalAllowances', 2.5),
                        ('UcRate', 2.3), ('HourlyRate', '-5'), ('OtherDeductionAmount', '1e308')):
        json.dump(dict(SETUP, **{name: value}), open(absurd_file, 'w'))
        r = run('new', other, '--setup', absurd_file)
        check('set-up %s %r refused' % (name, value),
              r.returncode == 1 and name in r.stderr and not os.path.exists(other), r.stderr)
    r = run('calc', stdin=json.dumps({'id': 1, 'setup': dict(SETUP, FederalAllowances=-32768), 'regular_hours': '40'}))
    check('calc refuses negative allowances', json.loads(r.stdout).get('error') == 13, r.stdout)

    # The same value written into a data file (bytes 466-467) refuses the pair as damaged.
    r = run('new', other, '--setup', setup_file)
    check('a second pair', r.returncode == 0, r.stderr)
    with open(other, 'r+b') as f:
        f.seek(466)
        f.write((-32768).to_bytes(2, 'little', signed=True))
    r = run('show', other)
    check('a data file with negative allowances is refused',
          r.returncode == 1 and 'FederalAllowances' in r.stderr, r.stderr)
    os.remove(other)
    os.remove(other[:-3] + 'qrf')

    # State options from the per-user settings store: New York City resident.
    os.makedirs(os.path.join(tmp, 'config', 'Quillary'))
    # Written as by hand: a byte-order mark, blanks around '=' and after ']'.
    with open(os.path.join(tmp, 'config', 'Quillary', 'Quillary.ini'), 'w', encoding='utf-8-sig') as f:
        f.write('[NY]  \nEmployerNYCResidence = True\n  NannyNYCResidence=True\nStateAllowances = 1\nSingle=True\n')
    r = run('post', qdf, '--date', '01/09/98', '--regular', '40', '--check-date', '01/09/98',
            '--check-number', '101')
    check('post succeeds', r.returncode == 0, r.stderr)
    shown = json.loads(run('show', qdf, '--format', 'json').stdout)
    row = shown['current'][1]
    check('posted gross', row[1] == '400.00', row)
    check('state tax from stored options', float(row[5]) > 0, row)
    check('city tax in Local', float(row[6]) > 0 and shown['current'][0][6] == 'NYC', row)
    check('check date and number', row[8] == '1/09/98' and row[9] == '101.00', row)

    r = run('post', qdf, '--date', '01/16/98', '--regular', '40', '--cash')
    check('cash post succeeds', r.returncode == 0, r.stderr)
    shown = json.loads(run('show', qdf, '--format', 'json').stdout)
    check('two entries', shown['entries'] == 2, shown['entries'])
    check('cash kept as 0 and kind 2', shown['current'][2][9] == '0.00' and shown['current'][2][17] == '2.00',
          shown['current'][2])
    check('year-to-date gross', shown['ytd'][3][1] == '800.00', shown['ytd'][3])
    check('first quarter gross', shown['quarter'][2][1] == '800.00', shown['quarter'][2])

    # Bad input: a message, a non-zero exit, and not one byte changed.
    before = snapshot(qdf, qrf)
    refusals = [
        ('not a date', ['--date', '02/30/98', '--regular', '40'], 'Please enter a valid date!'),
        ('month 13', ['--date', '13/01/98', '--regular', '40'], 'Please enter a valid date!'),
        ('another year', ['--date', '01/08/99', '--regular', '40'], 'different than that of your other'),
        ('same date again', ['--date', '01/16/98', '--regular', '40'], 'already recorded a transaction'),
        ('hours not a number', ['--date', '01/23/98', '--regular', 'forty'], 'preferences'),
        # Allowing a second payment on one date does not allow a payment of no hours.
        ('no hours', ['--date', '01/23/98', '--regular', '0', '--allow-duplicate'], 'You have entered 0 hours'),
        ('bad check date', ['--date', '01/23/98', '--regular', '40', '--check-date', '1/99/98'],
         'Please enter a valid date!'),
    ]
    for name, args, message in refusals:
        r = run('post', qdf, *args)
        check('refused: ' + name, refused(r, message) and snapshot(qdf, qrf) == before,
              f'rc={r.returncode} stderr={r.stderr!r}')

    # A stored option that is not a number is named, and the period is not calculated.
    opts = os.path.join(tmp, 'opts.json')
    json.dump({"NY": {"StateAllowances": "x"}}, open(opts, 'w'))
    r = run('post', qdf, '--date', '01/23/98', '--regular', '40', '--options', opts)
    check('unreadable option named', refused(r, 'option "StateAllowances" holds "x"')
          and snapshot(qdf, qrf) == before, r.stderr)

    # A settings file that cannot be read: the options stay as they are, the command goes on.
    unreadable = dict(ENV, XDG_CONFIG_HOME=os.path.join(tmp, 'unreadable'))
    os.makedirs(os.path.join(tmp, 'unreadable', 'Quillary', 'Quillary.ini'))
    r = run('show', qdf, '--format', 'json', env=unreadable)
    check('show with unreadable settings', r.returncode == 0 and json.loads(r.stdout)['entries'] == 2, r.stderr)
    # New York's allowances are then missing: the calculation itself asks for them.
    r = run('post', qdf, '--date', '01/23/98', '--regular', '40', env=unreadable)
    check('post with unreadable settings', refused(r, 'preferences') and 'StateAllowances' in r.stderr
          and "Can't open" not in r.stderr and snapshot(qdf, qrf) == before, r.stderr)
    listing = sorted(os.listdir(tmp))

    # A save that is given up (here the disk is "full") says so, and changes nothing.
    for name, args, message in [
        ('post', ['post', qdf, '--date', '01/23/98', '--regular', '40'], 'The entry was not saved'),
        ('delete', ['delete', qdf, '--row', '1'], 'Entry 1 was not deleted'),
    ]:
        r = run(*args, file_size_limit=100)
        check('save given up: ' + name, refused(r, message) and 'Disk is full' in r.stderr
              and snapshot(qdf, qrf) == before and sorted(os.listdir(tmp)) == listing,
              f'rc={r.returncode} stderr={r.stderr!r} files={sorted(os.listdir(tmp))}')

    # Missing state options: the program's message, and here also the keys that are missing.
    ohio = os.path.join(tmp, 'ohio.qdf')
    json.dump(dict(SETUP, StateName='Ohio'), open(os.path.join(tmp, 'ohio.json'), 'w'))
    run('new', ohio, '--setup', os.path.join(tmp, 'ohio.json'))
    r = run('post', ohio, '--date', '01/23/98', '--regular', '40')
    check('missing options named', refused(r, 'preferences have been entered.\n')
          and refused(r, 'section "OH" of ' + os.path.join(tmp, 'config', 'Quillary', 'Quillary.ini')
                      + ' lacks the key "OH Exemptions".'), r.stderr)
    json.dump({"OH": {"OH Exemptions": "1"}}, open(opts, 'w'))
    r = run('post', ohio, '--date', '01/23/98', '--regular', '40', '--options', opts)
    check('options given', r.returncode == 0, r.stderr)
    for p in (ohio, os.path.join(tmp, 'ohio.qrf'), os.path.join(tmp, 'ohio.json')):
        os.remove(p)

    # Damaged and missing files are refused and left alone.
    damaged = os.path.join(tmp, 'damaged.qdf')
    open(damaged, 'wb').write(before[qdf][:100])
    open(os.path.join(tmp, 'damaged.qrf'), 'wb').write(before[qrf])
    r = run('post', damaged, '--date', '01/23/98', '--regular', '40')
    check('short data file refused', refused(r, 'does not recognize this file')
          and open(damaged, 'rb').read() == before[qdf][:100], r.stderr)
    cut = os.path.join(tmp, 'cut.qdf')
    open(cut, 'wb').write(before[qdf])
    open(os.path.join(tmp, 'cut.qrf'), 'wb').write(before[qrf][:400])
    r = run('show', cut)
    check('truncated register refused', refused(r, 'does not recognize this file'),
          r.stderr)
    r = run('show', os.path.join(tmp, 'missing.qdf'))
    check('missing file refused', refused(r, "couldn't find"), r.stderr)

    # Deleting the first entry rebuilds the totals from the one left.
    r = run('delete', qdf, '--row', '1')
    check('delete succeeds', r.returncode == 0, r.stderr)
    shown = json.loads(run('show', qdf, '--format', 'json').stdout)
    check('one entry left', shown['entries'] == 1 and shown['current'][1][0] == '1/16/98', shown['current'][1])
    check('quarter after delete', shown['quarter'][2][1] == '400.00', shown['quarter'][2])
    r = run('delete', qdf, '--row', '5')
    check('delete of a missing row refused', refused(r, '--row must be an entry number from 1 to 1'), r.stderr)

    csv = run('show', qdf, '--format', 'csv').stdout.splitlines()
    check('csv rows', csv[0].startswith('current,0,Date,Gross'), csv[:1])

    # calc reports a conversion failure as error 13.
    case = {"id": "e", "setup": dict(SETUP), "options": {"NY": {"StateAllowances": ""}},
            "regular_hours": "40", "overtime_hours": "0", "entry": 1, "ytd_gross": "0", "ytd_eic": "0",
            "eic_overpayment": "reduce"}
    out = run('calc', stdin=json.dumps(case) + '\n').stdout
    check('calc error 13', json.loads(out) == {"id": "e", "error": 13}, out)

finish()
