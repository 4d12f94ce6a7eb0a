#!/usr/bin/env python3
"""Kills quillary-cli post and delete with SIGKILL at instants spread over their whole run
and checks, after every kill, that the pair loads and holds exactly the bytes of the pair
before the command or of the pair after it, that the load left no temporary file, and
that the journal's last change that was taken is the pair. At the end the journal
replays to the pair byte for byte.

The commands form one fixed chain: each is repeated (killed again) until it has taken
effect, and the pair it must produce is learnt by running it to its end on a copy of the
pair before it. Kill instants are drawn uniformly from the time a whole run takes, so
they fall in the start-up, the load, the calculation and every step of the save. Two
chains run side by side in their own folders, each mostly waiting for its child."""
import ctypes
import datetime
import json
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

CLI = os.path.abspath(sys.argv[1])
KILLS = 125            # per chain: kills that land while the command runs (about 20 s here)
TIME_CAP = 90.0        # seconds; on a machine busy with other work the loop stops early
MIN_KILLS = 50         # in all; fewer would not mean much

SETUP = {
    "Particulars": ["Pat Employer", "1 Main St", "Austin, TX", "512-555-0100", "74-1234567",
                    "Chris Nanny", "2 Elm St", "Austin, TX", "512-555-0199", "123-45-6789"],
    "StateName": "Texas", "WithholdFederal": True, "WithholdState": False,
    "FederalAllowances": 1, "FederalSingle": True, "PaysWeekly": True,
    "HourlyRate": "10.25", "UcRate": 0.005, "OtherDeductionAmount": "0",
}
PAIR = ('pay.qdf', 'pay.qrf')
FOLDER = sorted(PAIR + ('pay.qjl',))  # the pair and its journal
LOCK = '.pay.qdf.lock'  # the writer lock beside the pair, while a writer runs


def command(step, entries):
    """The step-th command of the chain for a pair holding `entries` entries."""
    if entries < 3 or (entries < 8 and step % 3 != 0):
        day = datetime.date(1998, 1, 2) + datetime.timedelta(days=7 * (step % 52))
        return ['post', 'pay.qdf', '--date', day.strftime('%m/%d/%y'), '--regular', str(20 + step % 25),
                '--overtime', str(step % 4), '--check-number', str(1000 + step), '--allow-duplicate']
    return ['delete', 'pay.qdf', '--row', str(1 + step % entries)]


def read_pair(folder):
    return tuple(open(os.path.join(folder, name), 'rb').read() for name in PAIR)


def write_pair(folder, pair):
    for name, data in zip(PAIR, pair):
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
        os.chmod(os.path.join(folder, name), 0o600)


XXHASH = ctypes.CDLL('libxxhash.so.0')
XXHASH.XXH3_64bits.restype = ctypes.c_uint64
XXHASH.XXH3_64bits.argtypes = [ctypes.c_char_p, ctypes.c_size_t]


def checksum(data):
    """Size and XXH3-64 hash, as the journal writes them."""
    return f'{len(data)}:xxh3:{XXHASH.XXH3_64bits(data, len(data)):016x}'


def entry_count(pair):
    return int.from_bytes(pair[0][553:555], 'little', signed=True)


class Chain:
    """One pair in its own folder, driven through the chain of commands and killed."""

    def __init__(self, seed, tmp, scratch):
        self.rng = random.Random(seed)
        self.tmp, self.scratch = tmp, scratch
        self.work = os.path.join(tmp, 'work')
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, 'config'), HOME=tmp,
                        QUILLARY_TODAY='1998-06-15')
        self.failures = []
        self.kills = self.completed = self.step = 0
        self.phases = {'no temporary': 0, 'temporaries, no record': 0, 'commit record': 0}
        self.durations = []  # of whole runs on the disk
        self.expected = {}   # step -> (command, pair after it)

    def run(self, folder, args):
        return subprocess.run([CLI, *args], cwd=folder, env=self.env, capture_output=True, text=True)

    def after(self, before):
        if self.step not in self.expected:
            for name in os.listdir(self.scratch):
                os.remove(os.path.join(self.scratch, name))
            write_pair(self.scratch, before)
            args = command(self.step, entry_count(before))
            r = self.run(self.scratch, args)
            if r.returncode != 0:
                raise RuntimeError(f'{args} fails on its own: {r.stderr}')
            self.expected[self.step] = (args, read_pair(self.scratch))
        return self.expected[self.step]

    def prepare(self):
        os.makedirs(self.work)
        setup = os.path.join(self.tmp, 'setup.json')
        with open(setup, 'w') as f:
            json.dump(SETUP, f)
        r = self.run(self.work, ['new', 'pay.qdf', '--setup', setup])
        if r.returncode != 0:
            raise RuntimeError('cannot create the pair: ' + r.stderr)
        # How long a whole run takes here, on the disk.
        for day in ('01/02/98', '01/09/98', '01/16/98', '01/23/98', '01/30/98'):
            started = time.monotonic()
            r = self.run(self.work, ['post', 'pay.qdf', '--date', day, '--regular', '40'])
            self.durations.append(time.monotonic() - started)
            if r.returncode != 0:
                raise RuntimeError('cannot post: ' + r.stderr)

    def drive(self, deadline):
        try:
            self.prepare()
            self.kill_repeatedly(deadline)
        except Exception as e:  # reported, not lost in the thread
            self.failures.append(repr(e))

    def kill_repeatedly(self, deadline):
        work, failures = self.work, self.failures
        before = read_pair(work)
        self.window = statistics.median(self.durations)
        while self.kills < KILLS and time.monotonic() < deadline and not failures:
            args, target = self.after(before)
            # Spread the instants over the whole run and a little past its end: the window
            # follows the machine's pace, so that about a quarter of the runs end first.
            delay = self.rng.uniform(0.0, self.window)
            child = subprocess.Popen([CLI, *args], cwd=work, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(delay)
            child.send_signal(signal.SIGKILL)
            rc = child.wait()
            if rc == -signal.SIGKILL:
                self.kills += 1
                self.window *= 1.01
            else:
                self.window *= 0.97
                self.completed += 1
                if rc != 0:
                    failures.append(f'step {self.step} {args}: exit {rc} without a kill')

            # A killed writer cannot remove its lock file; the next writer clears it.
            left = sorted(n for n in set(os.listdir(work)) - {LOCK}
                          if not (n.startswith(LOCK + '.') and len(n) == len(LOCK) + 7))
            if any(name.endswith('-commit') for name in left):
                self.phases['commit record'] += 1
            elif left not in (sorted(PAIR), FOLDER):
                self.phases['temporaries, no record'] += 1
            else:
                self.phases['no temporary'] += 1

            # history reads the pair as show does (finishing or undoing a cut-off save) and
            # then the journal beside it.
            listed = self.run(work, ['history', 'pay.qdf', '--format', 'json'])
            if listed.returncode != 0:
                failures.append(f'step {self.step} {args}: the pair does not load after a kill '
                                f'(left {left}): {listed.stderr.strip()}')
                return
            now = read_pair(work)
            journal_problem = journal_disagrees(json.loads(listed.stdout), now)
            if journal_problem:
                failures.append(f'step {self.step} {args}: {journal_problem} (left {left})')
                return
            if now == target:
                self.step, before = self.step + 1, now
            elif now != before:
                failures.append(f'step {self.step} {args}: the pair is neither the one before nor the one '
                                f'after (left {left}; the data file counts {entry_count(now)} entries)')
                return
            elif rc == 0:
                failures.append(f'step {self.step} {args}: completed but the pair is the one before')
            # A writer killed while making its lock file leaves the temporary; the next writer clears it.
            stray = sorted(n for n in set(os.listdir(work)) - set(FOLDER) - {LOCK}
                           if not (n.startswith(LOCK + '.') and len(n) == len(LOCK) + 7))
            if stray:
                failures.append(f'step {self.step} {args}: the load left {stray}')

        # One more save, then nothing but the pair and its journal is in the folder.
        r = self.run(work, ['post', 'pay.qdf', '--date', '12/25/98', '--regular', '8', '--allow-duplicate'])
        if r.returncode != 0 or sorted(os.listdir(work)) != FOLDER:
            failures.append(f'the last save: exit {r.returncode}, folder {sorted(os.listdir(work))}, {r.stderr}')
        # The journal, with every change the kills cut short marked, rebuilds the pair.
        replayed = os.path.join(self.tmp, 'replayed.qdf')
        r = self.run(self.tmp, ['replay', os.path.join(work, 'pay.qjl'), '--to', replayed])
        if r.returncode != 0:
            failures.append(f'replay: exit {r.returncode}, {r.stderr}')
        elif (open(replayed, 'rb').read(), open(replayed[:-3] + 'qrf', 'rb').read()) != read_pair(work):
            failures.append('the journal does not replay to the pair')


def journal_disagrees(listed, pair):
    """What is wrong between the journal (as history lists it) and the pair, or None."""
    if listed.get('problem'):
        return f'the journal {listed["problem"]}'
    taken = [c for c in listed['changes'] if c['taken']]
    if not taken:
        return None  # the pair was made before its first journalled change
    says = taken[-1]['record']['pair']
    if (says['qdf'], says['qrf']) != (checksum(pair[0]), checksum(pair[1])):
        return f'the last change the journal says was taken (seq {taken[-1]["seq"]}) is not the pair'
    return None


def main():
    # The killed commands work on the disk, where flushing takes real time and so spreads
    # the steps of a save apart; the pairs they must produce are learnt in memory when a
    # memory file system is there, which is quicker and gives the same bytes.
    memory = '/dev/shm' if os.path.isdir('/dev/shm') and os.access('/dev/shm', os.W_OK) else None
    with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory(dir=memory) as scratch:
        chains = []
        for seed in (1998, 1999):
            os.makedirs(os.path.join(tmp, str(seed), 'scratch'))
            os.makedirs(os.path.join(scratch, str(seed)))
            chains.append(Chain(seed, os.path.join(tmp, str(seed)), os.path.join(scratch, str(seed))))
        deadline = time.monotonic() + TIME_CAP
        threads = [threading.Thread(target=c.drive, args=(deadline,)) for c in chains]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

    failures = [f for c in chains for f in c.failures]
    kills = sum(c.kills for c in chains)
    phases = {k: sum(c.phases[k] for c in chains) for k in chains[0].phases}
    print(f'{kills} kills, {sum(c.completed for c in chains)} runs that ended before their kill, '
          f'{sum(c.step for c in chains)} commands took effect; after a kill: {phases}; median run '
          f'{1000 * statistics.median(d for c in chains for d in c.durations):.0f} ms')
    if kills < MIN_KILLS:
        failures.append(f'only {kills} kills landed while a command ran')
    for f in failures:
        print('FAIL', f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
