#!/usr/bin/env python3
"""End-to-end checks of quillary-cli export and post --rate: a Maryland year with every
kind of payment (by check, in cash, with overtime, at an agreed rate, one deleted),
exported as CSV, JSON, a journal and QIF, each read back and compared with the register
and the year-end summary; the journal checked by hledger itself; a hostile employee name;
the local tax's name in yearend; and the refusals."""
import csv
import io
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
from decimal import Decimal

from checks import check, finish

CLI = os.path.abspath(sys.argv[1])
HOSTILE = '=HYPERLINK("http://x";"Rosa") @Delgado'


def run(*args):
    """The tool's output as it wrote it: CR LF stays CR LF."""
    r = subprocess.run([CLI, *args], capture_output=True, env=ENV)
    r.stdout, r.stderr = r.stdout.decode(), r.stderr.decode()
    return r


SETUP = {
    "Particulars": ["Pat Employer", "1 Main St", "Bethesda, MD", "301-555-0100", "52-1234567",
                    HOSTILE, "2 Elm St", "Silver Spring, MD", "301-555-0199", "123-45-6789"],
    "StateName": "Maryland", "WithholdFederal": True, "WithholdState": True,
    "FederalAllowances": 1, "FederalSingle": True, "PaysWeekly": True,
    "HourlyRate": "11.50", "UcRate": 0, "OtherDeductionAmount": "0",
}
OPTIONS = {"MD": {"Maryland Residency": "Montgomery County", "Non-Resident": "0", "MD Exemptions": "1",
                  "MD Student/Single Status": "False"}}
MONEY = ['Gross', 'Social Security', 'Medicare', 'Federal income tax', 'State income tax', 'Montgomery County',
         'UC', 'Advance EIC', 'Other deduction', 'Net pay']
SUMMARY_KEY = {'Gross': 'gross', 'Social Security': 'socialSecurity', 'Medicare': 'medicare',
               'Federal income tax': 'federal', 'State income tax': 'state', 'Montgomery County': 'local',
               'UC': 'uc', 'Advance EIC': 'eic', 'Other deduction': 'other', 'Net pay': 'net'}

with tempfile.TemporaryDirectory() as tmp:
    ENV = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), HOME=tmp)
    qdf = os.path.join(tmp, 'house.qdf')
    json.dump(SETUP, open(os.path.join(tmp, 'setup.json'), 'w'))
    options = os.path.join(tmp, 'options.json')
    json.dump(OPTIONS, open(options, 'w'))
    check('new', run('new', qdf, '--setup', os.path.join(tmp, 'setup.json')).returncode == 0)
    posts = [
        ['--date', '01/02/98', '--regular', '40', '--check-number', '101', '--check-date', '01/03/98'],
        ['--date', '01/09/98', '--regular', '40', '--cash'],
        ['--date', '01/16/98', '--regular', '38', '--overtime', '4', '--check-number', '102'],
        ['--date', '01/23/98', '--regular', '40', '--check-number', '103'],
        ['--date', '04/03/98', '--regular', '40', '--check-number', '104', '--rate', '13.61'],
    ]
    for args in posts:
        r = run('post', qdf, *args, '--options', options)
        check('post ' + args[1], r.returncode == 0, r.stderr)
    check('delete', run('delete', qdf, '--row', '4').returncode == 0)
    shown = json.loads(run('show', qdf, '--format', 'json').stdout)
    check('the agreed rate paid 544.40', shown['current'][4][1] == '544.40', shown['current'][4])

    # post --rate: refused unless it is a rate in dollars and cents; the set-up keeps its rate.
    for bad in ('0', '-1', '12.345', 'abc'):
        r = run('post', qdf, '--date', '05/01/98', '--regular', '40', '--rate', bad, '--options', options)
        check('--rate ' + bad + ' refused', r.returncode == 2 and '--rate' in r.stderr, r.stderr)
    stub = os.path.join(tmp, 'stub.pdf')
    if shutil.which('pdftotext'):
        for row, rate in ((4, 'Rate: $13.61'), (3, 'Rate: $11.50')):
            r = run('stub', qdf, '--row', str(row), '--pdf', stub, '--options', options)
            text = subprocess.run(['pdftotext', '-layout', stub, '-'], capture_output=True, text=True).stdout
            check(f'stub {row} shows {rate}', r.returncode == 0 and rate in text, r.stderr + text[:400])

    summary = json.loads(run('yearend', qdf, '--format', 'json', '--options', options).stdout)
    year = summary['totals']['entries']
    check('yearend names the county', summary['figures'].get('w2.local1.box19', {}).get('answer')
          == 'Montgomery County', summary['figures'])

    # CSV: read back with a CSV reader; every figure the register's.
    r = run('export', qdf, '--format', 'csv', '--options', options)
    check('csv export', r.returncode == 0, r.stderr)
    check('csv records end with CR LF', r.stdout.count('\r\n') == r.stdout.count('\n'), repr(r.stdout[:200]))
    rows = list(csv.reader(io.StringIO(r.stdout, newline='')))
    header, payments, totals = rows[0], rows[1:5], rows[5:]
    check('csv header', header == ['Entry', 'Employee', 'Kind', 'Pay period', 'Check date', 'Check number',
                                   'Regular hours', 'Overtime hours', 'Rate'] + MONEY, header)
    col = {name: i for i, name in enumerate(header)}
    check('csv names back', all(p[col['Employee']] == "'" + HOSTILE for p in payments), payments[0][:3])
    check('csv kinds', [p[col['Kind']] for p in payments] == ['check', 'cash', 'check', 'check'], payments)
    check('csv dates', [p[col['Pay period']] for p in payments] == ['1998-01-02', '1998-01-09', '1998-01-16',
                                                                      '1998-04-03'])
    check('csv check', [p[col['Check number']] for p in payments] == ['101', '', '102', '104'])
    check('csv check date', payments[0][col['Check date']] == '1998-01-03')
    check('csv rates', [p[col['Rate']] for p in payments] == ['11.50', '11.50', '11.50', '13.61'], payments)
    check('csv hours', payments[2][col['Regular hours']] == '38.00' and payments[2][col['Overtime hours']] == '4.00')
    grid = shown['current']
    for i, p in enumerate(payments):
        for name, grid_col in (('Gross', 1), ('Social Security', 2), ('Medicare', 3), ('Federal income tax', 4),
                               ('State income tax', 5), ('Montgomery County', 6), ('Net pay', 13)):
            check(f'csv {name} of {i + 1}', Decimal(p[col[name]]) == Decimal(grid[i + 1][grid_col]),
                  (p[col[name]], grid[i + 1][grid_col]))
    check('csv totals rows', [t[col['Kind']] for t in totals] ==
          ['quarter 1 total', 'quarter 2 total', 'quarter 3 total', 'quarter 4 total', 'year total'], totals)
    for name in MONEY:
        check('csv year ' + name, Decimal(totals[-1][col[name]]) == Decimal(year[SUMMARY_KEY[name]]),
              (totals[-1][col[name]], year[SUMMARY_KEY[name]]))
        check('csv quarters ' + name, sum(Decimal(t[col[name]]) for t in totals[:4]) == Decimal(totals[-1][col[name]]))
    check('csv totals hold money only', all(t[col['Regular hours']] == '' and t[col['Rate']] == '' for t in totals))

    # JSON: the same rows, amounts as decimal strings.
    j = json.loads(run('export', qdf, '--format', 'json', '--options', options).stdout)
    check('json rows', [p['entry'] for p in j['payments']] == [1, 2, 3, 4], j['payments'])
    check('json agrees with csv', all(
        j['payments'][i]['amounts']['gross'] == payments[i][col['Gross']] and
        j['payments'][i]['amounts']['Montgomery County'] == payments[i][col['Montgomery County']] and
        j['payments'][i]['rate'] == payments[i][col['Rate']] for i in range(4)))
    check('json strings', all(isinstance(v, str) for v in j['yearTotals'].values()), j['yearTotals'])
    check('json name', j['employee'] == HOSTILE, j['employee'])

    # --out: the same bytes, owner-only.
    out = os.path.join(tmp, 'payments.qif')
    r = run('export', qdf, '--format', 'qif', '--out', out, '--options', options)
    check('qif --out', r.returncode == 0 and r.stdout == '', r.stderr)
    check('qif owner-only', stat.S_IMODE(os.stat(out).st_mode) == 0o600, oct(os.stat(out).st_mode))
    qif = open(out, newline='').read()
    check('qif same as stdout', qif == run('export', qdf, '--format', 'qif', '--options', options).stdout)
    # Each transaction's splits add up to its amount; the categories to the year's figures.
    transactions, total, splits, targets, pending, in_account = 0, None, Decimal(0), {}, None, False
    for line in qif.splitlines():
        if line == '!Account' or in_account:
            in_account = line != '^'  # the account's name and type
        elif line.startswith('T'):
            total, splits = Decimal(line[1:]), Decimal(0)
        elif line.startswith('S'):
            pending = line[1:]
        elif line.startswith('$'):
            splits += Decimal(line[1:])
            targets[pending] = targets.get(pending, Decimal(0)) + Decimal(line[1:])
        elif line == '^' and total is not None:
            check(f'qif transaction {transactions + 1} balances', splits == total, (splits, total))
            transactions, total = transactions + 1, None
    check('qif transactions', transactions == 4, transactions)
    check('qif wages', targets.get('Household:Wages') == -Decimal(year['gross']), targets)
    check('qif county', targets.get('[Liabilities:Household taxes:Local taxes:Montgomery County]')
          == Decimal(year['local']), targets)
    check('qif cash section', '!Type:Cash' in qif and '!Type:Bank' in qif)

    # The journal: hledger accepts it, and its balances are the year-end figures.
    journal = os.path.join(tmp, 'payments.journal')
    r = run('export', qdf, '--format', 'ledger', '--out', journal, '--options', options,
            '--account', 'bank=Assets:Bank:Household checking')
    check('ledger --out', r.returncode == 0, r.stderr)
    hledger = shutil.which('hledger')
    check('hledger installed (scripts/ensure_packages.sh)', hledger is not None)
    if hledger:
        r = subprocess.run([hledger, '-f', journal, 'check'], capture_output=True, text=True)
        check('hledger check', r.returncode == 0, r.stderr + r.stdout)
        r = subprocess.run([hledger, '-f', journal, 'balance', '--flat', '--no-total', '-O', 'csv'],
                           capture_output=True, text=True)
        check('hledger balance', r.returncode == 0, r.stderr)
        balance = {a: Decimal(v.replace('$', '').replace(',', '')) for a, v in list(csv.reader(io.StringIO(r.stdout)))[1:]}
        expected = {
            'Expenses:Household:Wages': Decimal(year['gross']),
            'Liabilities:Household taxes:Social Security': -Decimal(year['socialSecurity']),
            'Liabilities:Household taxes:Medicare': -Decimal(year['medicare']),
            'Liabilities:Household taxes:Federal income tax': -Decimal(year['federal']),
            'Liabilities:Household taxes:State income tax': -Decimal(year['state']),
            'Liabilities:Household taxes:Local taxes:Montgomery County': -Decimal(year['local']),
        }
        for account, amount in expected.items():
            check('hledger ' + account, balance.get(account) == amount, (balance.get(account), amount))
        paid = balance.get('Assets:Bank:Household checking', 0) + balance.get('Assets:Cash', 0)
        check('hledger net paid', paid == -Decimal(year['net']), (paid, year['net']))

    # Refusals.
    for args, text in ((['--format', 'xml'], '--format is csv, json, ledger or qif'),
                       ([], 'export needs --format'),
                       (['--format', 'ledger', '--account', 'bank'], '--account takes KEY=NAME'),
                       (['--format', 'ledger', '--account', 'savings=Assets:Savings'], 'is no account'),
                       (['--format', 'ledger', '--account', 'bank=Assets;x'], 'cannot be an account name')):
        r = run('export', qdf, *args)
        check('refused ' + ' '.join(args), r.returncode == 2 and text in r.stderr, r.stderr)
    r = run('export', os.path.join(tmp, 'none.qdf'), '--format', 'csv')
    check('missing file', r.returncode == 1 and r.stdout == '', r.stderr)

    # The local tax's name without the options: Maryland needs its county, and says so.
    r = run('yearend', qdf, '--format', 'json')
    locals_ = [v.get('answer') for k, v in json.loads(r.stdout)['figures'].items() if k.endswith('box19')]
    check('yearend without options says which option', '"Maryland Residency"' in r.stderr and 'Local' in locals_,
          (r.stderr, locals_))
    r = run('export', qdf, '--format', 'csv')
    check('export without options says which option', '"Maryland Residency"' in r.stderr, r.stderr)

    # The year-end CSV reads back, with no field a spreadsheet would run.
    r = run('yearend', qdf, '--format', 'csv', '--options', options)
    records = list(csv.reader(io.StringIO(r.stdout, newline='')))
    check('yearend csv reads back', r.returncode == 0 and records[0] == ['section', 'key', 'form', 'label', 'amount',
                                                                          'answer'], records[:1])
    check('yearend csv has no formula', all(not f or f[0] not in '=+@\t\r' for rec in records for f in rec))

    # A state name edited into the data file is refused, as post refuses it.
    data = open(qdf, 'rb').read()
    check('state stored', data.count(b'Maryland') == 1)
    open(qdf, 'wb').write(data.replace(b'Maryland', b"=cmd|'/C"))
    for command in (['yearend', qdf, '--format', 'csv'], ['export', qdf, '--format', 'csv']):
        r = run(*command)
        check(command[0] + ' refuses an unknown state', r.returncode == 1 and 'is not a state Quillary knows' in r.stderr
              and 'cmd' not in r.stdout, r.stderr + r.stdout[:200])

finish()
