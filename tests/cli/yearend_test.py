#!/usr/bin/env python3
"""End-to-end checks of quillary-cli yearend: a New York City and Yonkers year posted
through the tool, its figures as text, JSON and CSV, an empty register, and refusals."""
import json
import os
import subprocess
import sys
import tempfile

from checks import check, finish

CLI = os.path.abspath(sys.argv[1])


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, env=ENV)


SETUP = {
    "Particulars": ["Pat Employer", "1 Main St", "New York, NY", "212-555-0100", "14-1234567",
                    "Chris Nanny", "2 Elm St", "Yonkers, NY", "914-555-0199", "123-45-6789"],
    "StateName": "New York", "WithholdFederal": False, "WithholdState": True,
    "FederalAllowances": 1, "FederalSingle": True, "PaysWeekly": True,
    "HourlyRate": "10", "UcRate": 0.005, "OtherDeductionAmount": "0",
}

with tempfile.TemporaryDirectory() as tmp:
    ENV = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), HOME=tmp)
    qdf = os.path.join(tmp, 'pay.qdf')
    json.dump(SETUP, open(os.path.join(tmp, 'setup.json'), 'w'))
    r = run('new', qdf, '--setup', os.path.join(tmp, 'setup.json'))
    check('new succeeds', r.returncode == 0, r.stderr)

    # No entry yet: an empty summary with the message, and success.
    r = run('yearend', qdf)
    check('empty register succeeds', r.returncode == 0, r.stderr)
    check('empty register message', 'The register holds no entry yet' in r.stdout, r.stdout)
    empty = json.loads(run('yearend', qdf, '--format', 'json').stdout)
    check('empty json', empty['entries'] == 0 and 'scheduleH.line8' not in empty['figures']
          and empty['figures']['w2.box1']['amount'] == '0.00' and empty['scheduleHDue'] is False
          and empty['notes'] == ['The register holds no entry yet, so every figure of the year-end summary is 0.00.'],
          empty['notes'])

    # Employer in New York City, employee of Yonkers (stored options), 400.00 a week for
    # three weeks: state tax 10.57, city nonresident tax 1.71 and Yonkers surcharge 1.59 a week.
    os.makedirs(os.path.join(tmp, 'config', 'Quillary'))
    with open(os.path.join(tmp, 'config', 'Quillary', 'Quillary.ini'), 'w') as f:
        f.write('[NY]\nEmployerNYCResidence=True\nNannyYonkersResidence=True\nStateAllowances=1\nSingle=True\n')
    for date in ('01/02/98', '01/09/98', '01/16/98'):
        r = run('post', qdf, '--date', date, '--regular', '40', '--check-number', '7')
        check('post ' + date, r.returncode == 0, r.stderr)

    r = run('yearend', qdf, '--format', 'json')
    check('json succeeds', r.returncode == 0, r.stderr)
    j = json.loads(r.stdout)
    fig = {k: v.get('amount', v.get('answer')) for k, v in j['figures'].items()}
    expected = {
        'w2.box1': '1200.00', 'w2.box3': '1200.00', 'w2.box4': '74.40', 'w2.box5': '1200.00', 'w2.box6': '17.40',
        'w2.box16': 'New York', 'w2.box18': '31.71',
        'w2.local1.box19': 'New York City', 'w2.local1.box21': '5.13',
        'w2.local2.box19': 'Yonkers', 'w2.local2.box21': '4.77',
        'w2.box14': '6.00', 'w2.box15': 'Yes',
        'scheduleH.lineA': 'Yes', 'scheduleH.line2': '148.80', 'scheduleH.line4': '34.80',
        'scheduleH.line8': '183.60', 'scheduleH.line9': 'Yes', 'scheduleH.line13': 'New York',
        'scheduleH.line17': '9.60', 'scheduleH.line25': '183.60', 'scheduleH.line26': '193.20',
        'scheduleH.line27': 'Yes',
    }
    for key, value in expected.items():
        check('figure ' + key, fig.get(key) == value, f'{fig.get(key)!r} != {value!r}')
    check('line A is a question', 'amount' not in j['figures']['scheduleH.lineA'], j['figures']['scheduleH.lineA'])
    # Skipped lines and the employer's own line 15 are left out; the forms' due flags are there.
    for key in ('scheduleH.lineB', 'scheduleH.lineC', 'scheduleH.line15', 'scheduleH.total', 'scheduleH.quarter1'):
        check('left out: ' + key, key not in j['figures'], j['figures'].get(key))
    check('due flags', j['w2Due'] is True and j['scheduleHDue'] is True
          and j['householdEmploymentTaxes'] == '193.20', {k: j.get(k) for k in ('w2Due', 'scheduleHDue')})
    shares = {s['key']: s for s in j['shares']}
    check('employer share', shares['socialSecurity']['employerShare'] == '74.40'
          and shares['medicare']['difference'] == '0.00', shares['socialSecurity'])
    check('totals agree', j['totals']['disagreeing'] == []
          and j['totals']['yearToDate']['gross'] == j['totals']['entries']['gross'] == '1200.00', j['totals'])

    # CSV and text carry the same figures.
    csv_lines = run('yearend', qdf, '--format', 'csv').stdout.splitlines()
    check('csv header', csv_lines[0] == 'section,key,form,label,amount,answer', csv_lines[:1])
    csv_amounts = {}
    for line in csv_lines[1:]:
        parts = line.split(',')
        if parts[0] != 'notes' and parts[1] in j['figures'] and 'amount' in j['figures'][parts[1]]:
            csv_amounts[parts[1]] = parts[-2]
    check('csv equals json', all(csv_amounts[k] == v['amount'] for k, v in j['figures'].items() if 'amount' in v),
          csv_amounts)
    text = run('yearend', qdf).stdout
    check('text names the localities', 'Local income tax, New York City (nonresident earnings tax)' in text
          and 'Local income tax, Yonkers (resident surcharge)' in text, text)
    check('text shows Part III', 'Line 26' in text and 'Add line 17 (or line 24) and line 25' in text, text)
    check('text has the worksheet notice', 'remain responsible' in text, text[:300])

    # The pages as a PDF: letter pages with the figures the JSON gives and the chart.
    pdf = os.path.join(tmp, 'yearend.pdf')
    r = run('yearend', qdf, '--pdf', pdf)
    check('pdf written', r.returncode == 0 and os.path.exists(pdf), r.stderr)
    info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True).stdout
    check('three letter pages', 'Pages:           3' in info and '612 x 792' in info, info)
    words = subprocess.run(['pdftotext', '-layout', pdf, '-'], capture_output=True, text=True).stdout
    for expected_text in ('YEAR-END SUMMARY 1998', 'Local income tax, Yonkers (resident surcharge)', '193.20',
                          'Line 26', 'The year by quarter', 'Q4', 'remain responsible'):
        check('pdf shows ' + expected_text, expected_text in words, words[:400])
    r = run('yearend', qdf, '--pdf', os.path.join(tmp, 'missing', 'x.pdf'))
    check('pdf into a missing folder refused', r.returncode == 1 and 'Could not write' in r.stderr
          and not os.path.exists(os.path.join(tmp, 'missing')), r.stderr)
    r = run('yearend', qdf, '--pdf', pdf, '--format', 'json')
    check('pdf and format refused', r.returncode == 2, r.stderr)

    # Refusals: a missing file is an error, bad options a usage error; nothing is written.
    before = open(qdf, 'rb').read()
    r = run('yearend', os.path.join(tmp, 'missing.qdf'))
    check('missing file refused', r.returncode == 1 and r.stderr.strip() != '', r.stderr)
    r = run('yearend', qdf, '--format', 'xml')
    check('bad format refused', r.returncode == 2 and '--format' in r.stderr, r.stderr)
    r = run('yearend')
    check('no file named', r.returncode == 2, r.stderr)
    check('file untouched', open(qdf, 'rb').read() == before)

    # A table of years, each in a file of its own: the lines the forms ask, as JSON and text.
    years = [
        ('under $1,100', {}, ['01/02/98', '01/09/98'], '20',
         {'w2.box3': '0.00', 'w2.box4': '0.00', 'scheduleH.lineA': 'No', 'scheduleH.lineB': 'No',
          'scheduleH.lineC': 'No', 'scheduleH.line8': None}, False, False),
        ('under $1,100 with advance EIC', {'AdvanceEic': True, 'EicSingleOrOneFiled': True},
         ['01/02/98', '01/09/98'], '20',
         {'w2.box9': '52.00', 'scheduleH.lineC': 'No', 'scheduleH.line7': None, 'scheduleH.line8': None},
         True, False),
        ('income tax withheld under $1,100', {'WithholdFederal': True, 'FederalAllowances': 0},
         ['01/02/98', '01/09/98'], '20',
         {'w2.box2': '44.70', 'scheduleH.lineB': 'Yes', 'scheduleH.lineC': None, 'scheduleH.line1': None,
          'scheduleH.line5': '44.70', 'scheduleH.line8': '44.70', 'scheduleH.line9': 'No',
          'scheduleH.line16': None}, True, True),
        ('New Jersey with UC withheld', {'StateName': 'New Jersey', 'WithholdState': False, 'UcRate': 0.0095},
         ['01/02/98', '01/09/98', '01/16/98'], '40',
         {'w2.box14': '11.40', 'scheduleH.line13': 'New Jersey', 'scheduleH.line15': None,
          'scheduleH.line26': '193.20'}, True, True),
    ]
    for name, overrides, dates, hours, expected, w2_due, h_due in years:
        setup = dict(SETUP, **overrides)
        setup_path = os.path.join(tmp, 'year.json')
        json.dump(setup, open(setup_path, 'w'))
        year_qdf = os.path.join(tmp, name.replace(' ', '_').replace('$', '').replace(',', '') + '.qdf')
        r = run('new', year_qdf, '--setup', setup_path)
        check(name + ': new', r.returncode == 0, r.stderr)
        for date in dates:
            r = run('post', year_qdf, '--date', date, '--regular', hours, '--check-number', '1')
            check(name + ': post ' + date, r.returncode == 0, r.stderr)
        y = json.loads(run('yearend', year_qdf, '--format', 'json').stdout)
        got = {k: v.get('amount', v.get('answer')) for k, v in y['figures'].items()}
        for key, value in expected.items():
            check(name + ': ' + key, got.get(key) == value, f'{got.get(key)!r} != {value!r}')
        check(name + ': due', y['w2Due'] is w2_due and y['scheduleHDue'] is h_due, (y['w2Due'], y['scheduleHDue']))
        check(name + ': no negative line', all(not str(v).startswith('-') for v in got.values()), got)
        year_text = run('yearend', year_qdf).stdout
        check(name + ': text agrees', f"Form W-2 due: {'Yes' if w2_due else 'No'}." in year_text
              and f"Schedule H due: {'Yes' if h_due else 'No'}." in year_text, year_text[-400:])

finish()
