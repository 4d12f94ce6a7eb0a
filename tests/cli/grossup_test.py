#!/usr/bin/env python3
"""End-to-end checks of quillary-cli grossup: the rate for the next entry of a file as
text and JSON, posting that rate pays the net reported, the pair is left byte for byte,
the year-to-date totals count, and refusals."""
import json
import os
import subprocess
import sys
import tempfile

from checks import check, finish

CLI = os.path.abspath(sys.argv[1])


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, env=ENV)


def pair_bytes(qdf):
    qrf = qdf[:-3] + 'qrf'
    return open(qdf, 'rb').read(), open(qrf, 'rb').read()


SETUP = {
    "Particulars": ["Pat Employer", "1 Main St", "New York, NY", "212-555-0100", "14-1234567",
                    "Chris Nanny", "2 Elm St", "New York, NY", "212-555-0199", "123-45-6789"],
    "StateName": "New York", "WithholdFederal": True, "WithholdState": True,
    "FederalAllowances": 1, "FederalSingle": True, "PaysWeekly": True,
    "HourlyRate": "10", "UcRate": 0.005, "OtherDeductionAmount": "0",
}
OPTIONS = {"NY": {"EmployerNYCResidence": "True", "NannyNYCResidence": "True",
                  "StateAllowances": "1", "Single": "True"}}

with tempfile.TemporaryDirectory() as tmp:
    ENV = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), HOME=tmp)
    options = os.path.join(tmp, 'options.json')
    json.dump(OPTIONS, open(options, 'w'))

    def new_pair(name, rate):
        qdf = os.path.join(tmp, name + '.qdf')
        setup = os.path.join(tmp, name + '.json')
        json.dump(dict(SETUP, HourlyRate=rate), open(setup, 'w'))
        r = run('new', qdf, '--setup', setup)
        check('new ' + name, r.returncode == 0, r.stderr)
        return qdf

    qdf = new_pair('pay', '10')
    for date in ('01/02/98', '01/09/98'):
        r = run('post', qdf, '--date', date, '--regular', '40', '--check-number', '7', '--options', options)
        check('post ' + date, r.returncode == 0, r.stderr)
    before = pair_bytes(qdf)

    r = run('grossup', qdf, '--net', '500', '--regular', '40', '--overtime', '2', '--options', options,
            '--format', 'json')
    check('json succeeds', r.returncode == 0, r.stderr)
    j = json.loads(r.stdout)
    check('json keys', list(j)[:4] == ['entry', 'wanted', 'rate', 'gross']
          and {'SSA', 'Med', 'Fed', 'State', 'NYC', 'UC', 'EIC', 'Other', 'net'} <= set(j), list(j))
    check('next entry', j['entry'] == 3, j)
    check('amounts are plain', all(isinstance(j[k], str) and j[k].count('.') == 1 and len(j[k].split('.')[1]) == 2
                                   for k in ('rate', 'gross', 'SSA', 'Fed', 'State', 'NYC', 'net')), j)
    net, wanted = float(j['net']), 500.00
    check('net reaches the agreed net', net >= wanted, j)
    check('one cent less does not', float(j['lowerNet']) < wanted
          and abs(float(j['rate']) - float(j['lowerRate']) - 0.01) < 1e-9, j)
    check('excess', abs(float(j['excess']) - (net - wanted)) < 0.005, j)
    check('within the budget', 0 < j['calculations'] <= 100, j)
    withheld = sum(float(j[k]) for k in ('SSA', 'Med', 'Fed', 'State', 'NYC', 'UC', 'Other'))
    check('net adds up', abs(float(j['gross']) - withheld + float(j['EIC']) - net) < 0.015, j)
    check('the pair is unchanged after json', pair_bytes(qdf) == before)

    r = run('grossup', qdf, '--net', '500', '--regular', '40', '--overtime', '2', '--options', options)
    check('text succeeds', r.returncode == 0, r.stderr)
    lines = r.stdout.splitlines()
    check('text heading', lines[0] == 'Agreed net pay 500.00 for entry 3 (40 regular, 2 overtime hours):', lines[:1])
    text = {line.split()[0]: line.split()[1] for line in lines[1:] if line.startswith('  ')}
    check('text carries the json figures', (text.get('Rate'), text.get('Gross'), text.get('NYC'), text.get('Net'))
          == (j['rate'], j['gross'], j['NYC'], j['net']), text)
    if float(j['excess']) > 0:
        check('text says by how much', f"The net pay is {j['excess']} more than agreed; at {j['lowerRate']} an hour "
              f"it would be {j['lowerNet']}." in r.stdout, r.stdout)
    check('the pair is unchanged after text', pair_bytes(qdf) == before)

    # Posting the rate found pays exactly the net reported: the first entry of a fresh
    # file, gross-up first, then a file whose set-up holds that rate.
    first = new_pair('first', '10')
    g = json.loads(run('grossup', first, '--net', '500', '--regular', '40', '--overtime', '2',
                       '--options', options, '--format', 'json').stdout)
    at_rate = new_pair('at_rate', g['rate'])
    r = run('post', at_rate, '--date', '01/02/98', '--regular', '40', '--overtime', '2', '--check-number', '7',
            '--options', options)
    check('post at the rate found', r.returncode == 0 and f"Net {g['net']}" in r.stdout, (r.stdout, g))

    # The net is held to what the register pays, in cents: the net shown reaches the agreed
    # one and the net one cent less falls short, for small nets and short periods too.
    for wanted, hours in (('9.04', '1'), ('3.17', '0.5'), ('300.00', '40'), ('132.75', '10')):
        g = json.loads(run('grossup', first, '--net', wanted, '--regular', hours, '--options', options,
                           '--format', 'json').stdout)
        check(f'{wanted} for {hours} hours: paid in cents',
              float(g['lowerNet']) < float(wanted) <= float(g['net'])
              and abs(float(g['excess']) - (float(g['net']) - float(wanted))) < 0.001, g)

    # grossup only looks: a pair another program holds is still read, while post is refused
    # and told who holds it.
    import fcntl
    lock_path = os.path.join(tmp, '.first.qdf.lock')
    with open(lock_path, 'w') as held:
        held.write('the program (process 4242) on the desk\n')
        held.flush()
        fcntl.flock(held, fcntl.LOCK_EX)
        r = run('grossup', first, '--net', '500', '--regular', '40', '--options', options)
        check('grossup beside a holder', r.returncode == 0, r.stderr)
        r = run('post', first, '--date', '01/02/98', '--regular', '40', '--options', options)
        check('post beside a holder', r.returncode == 1 and 'the program (process 4242) on the desk' in r.stderr,
              r.stderr)
    os.unlink(lock_path)

    # The year-to-date totals count: past the Social Security wage base no SSA is taken.
    rich = new_pair('rich', '600')
    for date in ('01/02/98', '01/09/98', '01/16/98'):
        run('post', rich, '--date', date, '--regular', '40', '--check-number', '7', '--options', options)
    k = json.loads(run('grossup', rich, '--net', '500', '--regular', '40', '--options', options,
                       '--format', 'json').stdout)
    check('past the wage base', k['SSA'] == '0.00' and k['entry'] == 4, k)

    # Refusals: what no rate pays, and what the command line gets wrong.
    before = pair_bytes(qdf)
    r = run('grossup', qdf, '--net', '90000', '--regular', '40', '--options', options)
    check('ceiling refused', r.returncode == 1 and r.stdout == ''
          and r.stderr.startswith('Even at $1,000.00 an hour, the highest rate Quillary looks at,'), r.stderr)
    r = run('grossup', qdf, '--net', '500', '--regular', '0', '--options', options)
    check('no hours refused', r.returncode == 1 and 'hours of this pay period' in r.stderr, r.stderr)
    for bad, says in ((['--net', '500.005', '--regular', '40'], '--net is the agreed net pay'),
                      (['--net', '-5', '--regular', '40'], '--net is the agreed net pay'),
                      (['--regular', '40'], 'grossup needs --net'),
                      (['--net', '500', '--regular', '40', '--format', 'csv'], '--format is text or json'),
                      (['--net', '500', '--regular', '40', '--eic', 'maybe'], '--eic is reduce or pay'),
                      (['--net', '500', '--regular', '40', '--bogus'], 'unknown option --bogus')):
        r = run('grossup', qdf, *bad)
        check('usage ' + ' '.join(bad), r.returncode == 2 and says in r.stderr, r.stderr)
    r = run('grossup', os.path.join(tmp, 'missing.qdf'), '--net', '500', '--regular', '40')
    check('missing file', r.returncode == 1 and r.stderr, r.stderr)
    # Without the New York options the calculation cannot read its allowances.
    r = run('grossup', qdf, '--net', '500', '--regular', '40')
    check('options missing', r.returncode == 1 and 'Please go to the Set Up window' in r.stderr, r.stderr)
    check('the pair is unchanged after refusals', pair_bytes(qdf) == before)

finish()
