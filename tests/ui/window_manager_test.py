#!/usr/bin/env python3
"""The start-up as a user sees it under a real window manager (openbox in Xvfb): the
splash is never on top, each dialog of the start-up is in front and offers no minimise or
maximise, and every window carries exactly its own title.

    window_manager_test.py QUILLARY SAMPLE.qdf [SHOTS_FOLDER]

Skipped (exit 77) when Xvfb, openbox, xprop or xdotool is not installed. With a shots
folder, a screenshot of each step is kept there (ImageMagick's import)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
failures = []


def check(what, ok, detail=''):
    print(('ok   ' if ok else 'FAIL ') + what + ('' if ok else ': ' + str(detail)))
    if not ok:
        failures.append(what)


def x(env, *args):
    r = subprocess.run(args, env=env, capture_output=True, text=True, timeout=20)
    return r.stdout.strip()


def prop(env, window, name):
    out = x(env, 'xprop', '-id', window, name)
    return out.split('=', 1)[1].strip() if '=' in out else ''


def title(env, window):
    value = prop(env, window, '_NET_WM_NAME')
    return value[1:-1] if value.startswith('"') else value


def stacked(env):
    out = x(env, 'xprop', '-root', '_NET_CLIENT_LIST_STACKING')
    if '#' not in out:
        return []
    return [w.strip() for w in out.split('#', 1)[1].split(',') if w.strip()]


def wait_for(env, predicate, seconds=60):
    end = time.time() + seconds
    while time.time() < end:
        for w in reversed(stacked(env)):
            if predicate(w):
                return w
        time.sleep(0.2)
    print('  (windows: %s)' % ', '.join('%s %r %s' % (w, title(env, w), window_type(env, w)) for w in stacked(env)))
    return None


def shot(env, folder, name):
    if folder and shutil.which('import'):
        subprocess.run(['import', '-window', 'root', os.path.join(folder, name + '.png')], env=env, timeout=30)


def window_type(env, w):
    return prop(env, w, '_NET_WM_WINDOW_TYPE')


def check_dialog_in_front(env, w, name, expected_title):
    check(name + ' title', title(env, w) == expected_title, title(env, w))
    order = stacked(env)
    check(name + ' is the top window', order and order[-1] == w, order)
    splashes = [other for other in order if 'SPLASH' in window_type(env, other)]
    check(name + ': the splash is gone', not splashes, splashes)
    actions = prop(env, w, '_NET_WM_ALLOWED_ACTIONS')
    check(name + ' cannot be maximised', 'MAXIMIZE' not in actions, actions)
    # What the program asks of any window manager: no minimise or maximise decoration
    # (Motif hints), one fixed size. (openbox keeps a minimise button on every dialog.)
    motif = [int(v, 16) for v in prop(env, w, '_MOTIF_WM_HINTS').split(',')]
    check(name + ' asks for no minimise or maximise button', len(motif) >= 3 and not motif[2] & 0x60, motif)
    hints = x(env, 'xprop', '-id', w, 'WM_NORMAL_HINTS')
    sizes = [line.split(':', 1)[1].strip() for line in hints.splitlines() if 'specified m' in line]
    check(name + ' has one fixed size', len(sizes) == 2 and sizes[0] == sizes[1], hints)


def run_program(quillary, env, home, settings):
    conf = os.path.join(home, 'config', 'Quillary')
    os.makedirs(conf, exist_ok=True)
    with open(os.path.join(conf, 'Quillary.ini'), 'w') as f:
        f.write(settings)
    log = open(os.path.join(home, "program.log"), "a")
    return subprocess.Popen([quillary], env=env, stdout=log, stderr=log)


def start_at_file_dialog(quillary, env, home, pair, shots, name, shot_name):
    """Starts the program on a pair it cannot load; checks the dialog it opens, then ends it."""
    program = run_program(quillary, env, home, '[StartUp]\nDirectory=%s\nLicense=True\n' % pair)
    dialog = wait_for(env, lambda w: 'DIALOG' in window_type(env, w) and title(env, w) == 'Quillary 98')
    check('the ' + name + ' is shown', dialog is not None)
    if dialog:
        time.sleep(0.5)
        shot(env, shots, shot_name)
        check_dialog_in_front(env, dialog, name, 'Quillary 98')
    program.terminate()
    program.wait(10)
    return program


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    quillary, sample = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else ''
    for tool in ('Xvfb', 'openbox', 'xprop', 'xdotool'):
        if not shutil.which(tool):
            print('skipped: ' + tool + ' is not installed')
            return SKIP
    if shots:
        os.makedirs(shots, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix='quillary-wm-')
    number = next(n for n in range(90, 200) if not os.path.exists('/tmp/.X%d-lock' % n))
    display = ':%d' % number
    xvfb = subprocess.Popen(['Xvfb', display, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists('/tmp/.X11-unix/X%d' % number):
            break
        time.sleep(0.1)
    env = dict(os.environ, DISPLAY=display, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, 'config'),
               XDG_DATA_HOME=os.path.join(tmp, 'data'), XDG_RUNTIME_DIR=os.path.join(tmp, 'run'),
               QT_QPA_PLATFORM='xcb', QUILLARY_TODAY='1999-01-04', QUILLARY_SPLASH_MS='2500')
    os.makedirs(env['XDG_RUNTIME_DIR'], mode=0o700)
    openbox = subprocess.Popen(['openbox', '--sm-disable'], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    program = None
    try:
        time.sleep(1.0)
        pair = os.path.join(tmp, 'household.qdf')
        shutil.copy(sample, pair)
        shutil.copy(sample[:-3] + 'qrf', pair[:-3] + 'qrf')

        # 1. Splash, out-of-date warning, disclaimer, register window.
        program = run_program(quillary, env, tmp, '[StartUp]\nDirectory=%s\nLicense=False\n' % pair)
        splash = wait_for(env, lambda w: 'SPLASH' in window_type(env, w), 10)
        check('the splash is shown', splash is not None)
        if splash:
            shot(env, shots, '1-splash')
            check('the splash is not always on top', 'ABOVE' not in prop(env, splash, '_NET_WM_STATE'))
        warning = wait_for(env, lambda w: 'DIALOG' in window_type(env, w) and title(env, w) == 'Quillary 98')
        check('the out-of-date warning is shown', warning is not None)
        if warning:
            time.sleep(0.5)
            shot(env, shots, '2-warning')
            check_dialog_in_front(env, warning, 'warning', 'Quillary 98')
            x(env, 'xdotool', 'key', '--window', warning, 'Return')
        disclaimer_title = 'Quillary 98 License and Disclaimer - PLEASE READ'
        disclaimer = wait_for(env, lambda w: title(env, w) == disclaimer_title)
        check('the disclaimer is shown', disclaimer is not None)
        if disclaimer:
            time.sleep(0.5)
            shot(env, shots, '3-disclaimer')
            check_dialog_in_front(env, disclaimer, 'disclaimer', disclaimer_title)
            x(env, 'xdotool', 'key', '--window', disclaimer, 'alt+a')
        registers = wait_for(env, lambda w: title(env, w).startswith('Quillary 98: '))
        check('the register window is shown', registers is not None)
        if registers:
            time.sleep(0.5)
            shot(env, shots, '4-registers')
            check('register window title', title(env, registers) == 'Quillary 98: ' + pair, title(env, registers))
        program.terminate()
        program.wait(10)

        # 2. A damaged data file: the damaged-file dialog. 3. The data file is gone: the
        # moved-file dialog. Each in front, titled as the program's.
        env['QUILLARY_TODAY'] = '1998-06-15'
        with open(pair, 'wb') as f:
            f.write(b'not a data file')
        program = start_at_file_dialog(quillary, env, tmp, pair, shots, 'damaged-file dialog', '5-damaged')
        os.remove(pair)
        program = start_at_file_dialog(quillary, env, tmp, pair, shots, 'moved-file dialog', '6-moved')
    finally:
        for p in (program, openbox, xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        if failures and os.path.exists(os.path.join(tmp, "program.log")):
            print(open(os.path.join(tmp, "program.log")).read()[-2000:])
        shutil.rmtree(tmp, ignore_errors=True)
    print('%d failed' % len(failures) if failures else 'all passed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
