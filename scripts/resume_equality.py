#!/usr/bin/env python3
"""A run left after room K and resumed in a new process must print, from room K on, exactly what the
unbroken run prints. For each seed and difficulty step the bot plays the whole run once, then for three
rooms spread over it (one per chapter where the run gets there) and the first bank, event, slot machine
and prize wheel it entered plays again, quits after entering room K, resumes from the profile and
compares every line from room K on, byte for byte.

    scripts/resume_equality.py BIN [--seeds N] [--steps 0,4,10] [--jobs J]
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOM = re.compile(r"^room +(\d+):")


def play(args, timeout=300):
    r = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    return r.returncode, r.stdout.splitlines(), r.stderr


def from_room(lines, k):
    for i, line in enumerate(lines):
        m = ROOM.match(line)
        if m and int(m.group(1)) == k:
            return lines[i:]
    return None


# The rooms whose contents are drawn when they open: a resumed run must open them again as they were.
KIND = re.compile(r"^room +(\d+): .* (randomRoom|BANK) .*?(?: event (-?\d+))?$")


def kind_of(room_type, event):
    if room_type == "BANK":
        return "bank"
    return {"-1": "slot machine", "-2": "prize wheel"}.get(event, "event")


def cuts_of(lines):
    """Rooms to cut after: the middle of each chapter the run got past (rooms 7, 21, 35), or for a run
    that ended earlier rooms spread over what it played; and the first bank, event, slot machine and
    prize wheel, which the resumed run re-enters."""
    rooms = [int(m.group(1)) for m in map(ROOM.match, lines) if m]
    last = max(rooms, default=0)
    picks = [k for k in (7, 21, 35) if k < last]
    for i in (1, 2, 3):
        if len(picks) >= 3:
            break
        k = max(1, i * last // 4)
        if k < last and k not in picks:
            picks.append(k)
    seen = set()
    for m in map(KIND.match, lines):
        if not m:
            continue
        k, kind = int(m.group(1)), kind_of(m.group(2), m.group(3))
        if kind not in seen and k < last:
            seen.add(kind)
            if k not in picks:
                picks.append(k)
    return sorted(picks)


def case(binary, data, seed, step, work, cuts=None):
    d = tempfile.mkdtemp(dir=work)
    try:
        base = [binary, "autoplay", "--data", data]
        rc, full, err = play(base + ["--seed", str(seed), "--hard", str(step), "--profile", f"{d}/full.db"])
        if rc != 0:
            return [], [f"seed {seed} step {step}: the unbroken run exits {rc}: {err.strip().splitlines()[-1:]}"]
        results, faults = [], []
        for k in cuts if cuts is not None else cuts_of(full):
            p = f"{d}/cut{k}.db"
            rc, _, err = play(base + ["--seed", str(seed), "--hard", str(step), "--profile", p, "--stop-after", str(k)])
            if rc != 0:
                faults.append(f"seed {seed} step {step}: --stop-after {k} exits {rc}")
                continue
            rc, resumed, err = play(base + ["--profile", p, "--resume"])
            if rc != 0:
                faults.append(f"seed {seed} step {step}: --resume after room {k} exits {rc}: {err.strip().splitlines()[-1:]}")
                continue
            want, got = from_room(full, k), from_room(resumed, k)
            if want is None or got != want:
                first = next((i for i, (a, b) in enumerate(zip(want or [], got or [])) if a != b), None)
                where = f"first difference at line {first}: {want[first]!r} / {got[first]!r}" if first is not None else "lengths differ"
                faults.append(f"seed {seed} step {step} cut after room {k}: the resumed run differs ({where})")
            else:
                results.append((seed, step, k))
        return results, faults
    finally:
        shutil.rmtree(d, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--steps", default="0,4,10")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()
    steps = [int(s) for s in a.steps.split(",")]
    work = tempfile.mkdtemp(prefix="threefold-resume-")
    cases = [(seed, step) for step in steps for seed in range(1, a.seeds + 1)]
    if 5 not in range(1, a.seeds + 1):
        cases.append((5, 0))
    equal, faults = [], []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            futures = [pool.submit(case, a.binary, a.data, seed, step, work) for seed, step in cases]
            for f in futures:
                r, bad = f.result()
                equal += r
                faults += bad
        # Seed 5 cut after room 7 is the run first reported to differ: always one of the cases.
        for seed, step, k in [(5, 0, 7)]:
            if (seed, step, k) not in equal:
                r, bad = case(a.binary, a.data, seed, step, work, cuts=[k])
                equal += r
                faults += bad
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in faults[:10]:
        print(f)
    print(f"resume equality: {len(equal)} cuts over {len(cases)} runs equal, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
