#!/usr/bin/env python3
"""quillary-cli stub and quarterly: real PDFs read back with pdftotext -bbox, checked for
a handful of texts and their places (points from the page's top-left: the printable area
starts a quarter inch in), and the refusals that leave no file behind."""
import json
import os
import re
import subprocess
import sys
import tempfile

from checks import check, finish

CLI = os.path.abspath(sys.argv[1])
MARGIN = 18.0


def run(*args, env=None):
    return subprocess.run([CLI, *args], capture_output=True, text=True, env=env or ENV)


WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')


def words(pdf):
    out = subprocess.run(['pdftotext', '-bbox', pdf, '-'], capture_output=True, text=True, check=True).stdout
    return [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in WORD.findall(out)]


def find(ws, word, nth=0):
    hits = [w for w in ws if w[4] == word]
    return hits[nth] if len(hits) > nth else None


def near(a, b, tol=0.1):
    return a is not None and abs(a - b) <= tol


def text(pdf):
    return subprocess.run(['pdftotext', '-layout', pdf, '-'], capture_output=True, text=True, check=True).stdout


SETUP = {
    "Particulars": ["Pat Employer", "1 Main St", "Albany, NY 12207", "518-555-0100", "14-1234567",
                    "Chris Nanny", "2 Elm St", "Yonkers, NY 10701", "914-555-0199", "123-45-6789"],
    "StateName": "New York", "WithholdFederal": True, "WithholdState": True,
    "FederalAllowances": 1, "FederalSingle": True, "PaysWeekly": True,
    "HourlyRate": "10", "UcRate": 0.005, "OtherDeductionAmount": "0",
}
OPTIONS = {"NY": {"EmployerNYCResidence": "True", "NannyYonkersResidence": "True",
                  "StateAllowances": "1", "Single": "True"}}

with tempfile.TemporaryDirectory() as tmp:
    ENV = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), HOME=tmp)
    ENV.pop('QT_QPA_PLATFORM', None)
    ENV.pop('DISPLAY', None)
    ENV.pop('WAYLAND_DISPLAY', None)
    qdf = os.path.join(tmp, 'pay.qdf')
    json.dump(SETUP, open(os.path.join(tmp, 'setup.json'), 'w'))
    opts = os.path.join(tmp, 'ny.json')
    json.dump(OPTIONS, open(opts, 'w'))
    r = run('new', qdf, '--setup', os.path.join(tmp, 'setup.json'))
    check('new', r.returncode == 0, r.stderr)
    r = run('post', qdf, '--date', '01/09/98', '--regular', '40', '--overtime', '2', '--check-number', '101',
            '--check-date', '01/10/98', '--options', opts)
    check('post by check', r.returncode == 0, r.stderr)
    r = run('post', qdf, '--date', '01/16/98', '--regular', '40', '--cash', '--check-date', '01/16/98',
            '--options', opts)
    check('post in cash', r.returncode == 0, r.stderr)

    # The stub of the first entry, without a display and without QT_QPA_PLATFORM.
    stub = os.path.join(tmp, 'stub.pdf')
    r = run('stub', qdf, '--row', '1', '--pdf', stub, '--options', opts)
    check('stub written', r.returncode == 0 and os.path.exists(stub), r.stderr)
    check('stub quiet on stderr', r.stderr == '', r.stderr)
    t = text(stub)
    for expected in ['Check Number: 101', 'Check Date: 01/10/98', 'Rate: $10.00', 'EIN:  14-1234567',
                     'NYC Wage Tax', 'Yonkers Wage Tax', 'For Pay Period Ending: 1/09/98']:
        check('stub text ' + expected, re.search(r'\s+'.join(map(re.escape, expected.split())), t), t)
    ws = words(stub)
    chris = find(ws, 'Chris')
    check('employee at x = 108', chris and near(chris[0], MARGIN + 108), chris)
    current = find(ws, 'Current')
    check('first earnings label at (108, 432)', current and near(current[0], MARGIN + 108)
          and near(current[1], MARGIN + 432), current)
    gross = find(ws, '430.00')
    check('current gross right-aligned at 256', gross and near(gross[2], MARGIN + 256) and
          near(gross[1], MARGIN + 432), gross)
    employer = find(ws, 'Pat')
    employer_end = find(ws, 'Employer')
    check('employer name centred on the page', employer and employer_end and
          near((employer[0] + employer_end[2]) / 2, 306, 0.5), (employer, employer_end))
    quillary = find(ws, 'Quillary')
    check('footer at (72.1, 685)', quillary and near(quillary[0], MARGIN + 72.1) and
          near(quillary[1], MARGIN + 685, 0.2), quillary)
    nyc, yonkers = find(ws, 'NYC'), find(ws, 'Yonkers')  # the address reads "Yonkers,"
    check('second local line below the first', nyc and yonkers and near(yonkers[0], MARGIN + 108)
          and yonkers[1] > nyc[1] + 10, (nyc, yonkers))

    # The cash entry prints "Cash".
    cash = os.path.join(tmp, 'cash.pdf')
    r = run('stub', qdf, '--row', '2', '--pdf', cash, '--options', opts)
    check('cash stub', r.returncode == 0 and re.search(r'Check Number:\s+Cash', text(cash)), r.stderr)

    # The quarterly report.
    q1 = os.path.join(tmp, 'q1.pdf')
    r = run('quarterly', qdf, '--quarter', '1', '--pdf', q1, '--options', opts)
    check('report written', r.returncode == 0, r.stderr)
    t = text(q1)
    check('report title and year', 'FIRST QUARTER REPORT' in t and '1998' in t, t)
    ws = words(q1)
    gross_label = find(ws, 'Gross')
    check('report labels at (202, 414)', gross_label and near(gross_label[0], MARGIN + 202) and
          near(gross_label[1], MARGIN + 414), gross_label)
    figure = find(ws, '830.00')
    check('report figures right-aligned at 369', figure and near(figure[2], MARGIN + 369), figure)
    q3 = os.path.join(tmp, 'q3.pdf')
    r = run('quarterly', qdf, '--quarter', '3', '--pdf', q3, '--options', opts)
    check('a quarter without payments', r.returncode == 0 and 'THIRD QUARTER REPORT' in text(q3)
          and '1998' in text(q3) and '0.00' in text(q3), r.stderr)

    # An empty register: no year line, no message.
    empty = os.path.join(tmp, 'empty.qdf')
    run('new', empty, '--setup', os.path.join(tmp, 'setup.json'))
    e4 = os.path.join(tmp, 'e4.pdf')
    r = run('quarterly', empty, '--quarter', '4', '--pdf', e4)
    check('empty register report', r.returncode == 0 and r.stderr == '' and 'FOURTH QUARTER REPORT' in text(e4)
          and '1998' not in text(e4), r.stderr)

    # Refusals leave no file.
    bad = os.path.join(tmp, 'bad.pdf')
    for args, code in [(('stub', qdf, '--row', '3', '--pdf', bad), 2),
                       (('stub', qdf, '--row', 'x', '--pdf', bad), 2),
                       (('stub', qdf, '--pdf', bad), 2),
                       (('stub', empty, '--row', '1', '--pdf', bad), 2),
                       (('quarterly', qdf, '--quarter', '5', '--pdf', bad), 2),
                       (('quarterly', qdf, '--quarter', '1'), 2),
                       (('quarterly', os.path.join(tmp, 'none.qdf'), '--quarter', '1', '--pdf', bad), 1)]:
        r = run(*args)
        check('refused ' + ' '.join(args[2:]), r.returncode == code and r.stderr and not os.path.exists(bad),
              (r.returncode, r.stderr))
    r = run('stub', qdf, '--row', '1', '--pdf', os.path.join(tmp, 'no', 'such', 'dir', 'x.pdf'))
    check('unwritable PDF', r.returncode == 1 and 'Could not write' in r.stderr, (r.returncode, r.stderr))

    # A PDF that exists is replaced whole.
    open(stub, 'w').write('old')
    r = run('stub', qdf, '--row', '1', '--pdf', stub)
    check('replaces a PDF', r.returncode == 0 and open(stub, 'rb').read(5) == b'%PDF-', r.stderr)

    # The other commands start without Qt even where no display could be found.
    r = run('show', qdf, env=dict(ENV, QT_QPA_PLATFORM='xcb'))
    check('show needs no display', r.returncode == 0 and 'Current Payments' in r.stdout, r.stderr)

finish()
