#!/usr/bin/env python3
"""SIGKILL the autoplay bot at random moments of whole runs, then check what a player would find.

Each kill either lands after a random delay or right after a random line of the bot's output. After
it, the profile must open; then either the stored run resumes and prints, from the room it
re-enters to the end and the gem payout, exactly what the unbroken run printed, or no run is stored
and a new run starts and plays to its end. Faults are counted by kind:
  unreadable  the profile was moved aside (it could not be opened)
  torn        the resume failed, or printed something the unbroken run did not
  payout      the gems in the profile are not what one payout of the run gives
  fresh       no run was stored and a new run failed

    scripts/kill_test.py BIN [--kills N] [--jobs J] [--seed S]
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOM = re.compile(r"^room +(\d+):")
HOME = re.compile(r"^home: (-?\d+) gems in the profile")
END = re.compile(r"^end: \w+, (-?\d+) gems")
SEEDS = [2, 4, 6, 10, 13, 21, 33]
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def run(args, timeout=300):
    r = subprocess.run(args, capture_output=True, text=True, env=ENV, timeout=timeout)
    return r.returncode, r.stdout.splitlines(), r.stderr


def last_gems(lines, pattern):
    """The gems the last line matching the pattern names (the home line or the end screen's)."""
    for line in reversed(lines):
        m = pattern.match(line)
        if m:
            return int(m.group(1))
    return None


def gems_home(lines):
    return last_gems(lines, HOME)


def gems_end(lines):
    return last_gems(lines, END)


def from_first_room(lines):
    i = next((j for j, l in enumerate(lines) if ROOM.match(l)), None)
    return None if i is None else lines[i:]


def kill_once(binary, data, seed, full, wall, rng_seed, work):
    rng = random.Random(rng_seed)
    d = tempfile.mkdtemp(dir=work)
    p = os.path.join(d, "profile.db")
    base = [binary, "autoplay", "--data", data]
    try:
        proc = subprocess.Popen(base + ["--seed", str(seed), "--profile", p], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, env=ENV, text=True)
        killed = False
        if rng.random() < 0.5:
            # After a random delay over the whole run (as long as the unbroken run took).
            time.sleep(rng.uniform(0.0, wall))
            if proc.poll() is None:
                proc.kill()
                killed = True
        else:
            # Right after a random line of its output; one time in three right after the end
            # screen's line, when the run's payout is being written.
            aimed = rng.random() < 1 / 3
            target = rng.randrange(1, max(2, len(full)))
            seen = 0
            for line in proc.stdout:
                seen += 1
                if (aimed and line.startswith("end:")) or (not aimed and seen >= target):
                    if proc.poll() is None:
                        proc.kill()
                        killed = True
                    break
        proc.wait()
        if proc.stdout:
            proc.stdout.close()

        rc, out, err = run(base + ["--profile", p, "--resume"])
        if "could not be opened" in err:
            return killed, "unreadable", f"seed {seed}: the profile could not be opened after the kill"
        if rc == 2:
            # No run stored: killed before the first room entry or after the run's end. A new run
            # must start and play; the gems held before it are none or one payout of the run.
            rc2, out2, err2 = run(base + ["--profile", p])
            if "could not be opened" in err2:
                return killed, "unreadable", f"seed {seed}: the profile could not be opened"
            if rc2 != 0:
                return killed, "fresh", f"seed {seed}: no run stored, and a new run exits {rc2}"
            held, paid = gems_home(out2), gems_end(out2)
            one = gems_home(full)
            if held is None or paid is None or (held - max(0, paid)) not in (0, one):
                return killed, "payout", f"seed {seed}: {held} gems after a new run paying {paid} (one run pays {one})"
            return killed, "new", ""
        if rc != 0:
            return killed, "torn", f"seed {seed}: --resume exits {rc}: {err.strip().splitlines()[-1:]}"
        got = from_first_room(out)
        first = ROOM.match(got[0]).group(1) if got else None
        want = next((full[j:] for j, l in enumerate(full) if first and re.match(rf"^room +{first}:", l)), None)
        if want is None or got != want:
            home_got, home_want = gems_home(out), gems_home(full)
            if home_got is not None and home_want is not None and home_got != home_want:
                return killed, "payout", f"seed {seed}: resumed at room {first}, {home_got} gems where one run pays {home_want}"
            return killed, "torn", f"seed {seed}: the run resumed at room {first} differs from the unbroken run"
        return killed, "resumed", ""
    finally:
        shutil.rmtree(d, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    ap.add_argument("--kills", type=int, default=300)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--seed", type=int, default=20270103)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="threefold-kill-")
    counts = {"resumed": 0, "new": 0, "unreadable": 0, "torn": 0, "payout": 0, "fresh": 0}
    kills = 0
    faults = []
    lock = threading.Lock()
    try:
        full, wall = {}, {}
        for seed in SEEDS:
            start = time.perf_counter()
            rc, out, _ = run([a.binary, "autoplay", "--data", a.data, "--seed", str(seed), "--profile",
                              os.path.join(work, f"full{seed}.db")])
            wall[seed] = time.perf_counter() - start
            if rc != 0:
                print(f"seed {seed}: the unbroken run exits {rc}")
                return 1
            full[seed] = out
        rng = random.Random(a.seed)
        plan = [(rng.choice(SEEDS), rng.randrange(1 << 30)) for _ in range(a.kills)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            futures = [pool.submit(kill_once, a.binary, a.data, s, full[s], wall[s], r, work) for s, r in plan]
            for f in futures:
                killed, kind, why = f.result()
                with lock:
                    kills += 1 if killed else 0
                    counts[kind] += 1
                    if why:
                        faults.append(why)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in faults[:10]:
        print(f)
    bad = counts["unreadable"] + counts["torn"] + counts["payout"] + counts["fresh"]
    print(f"kill test: {a.kills} tries, {kills} kills; resumed equal {counts['resumed']}, new runs {counts['new']}; "
          f"faults {bad} (unreadable {counts['unreadable']}, torn {counts['torn']}, double or lost payout "
          f"{counts['payout']}, new run failed {counts['fresh']})")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
