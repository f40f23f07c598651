#!/usr/bin/env python3
"""Whole runs played by the autoplay bot, from the home screen to victory or defeat: every run must
exit 0, end on the end screen and go home paid, with no fault line. Then a count of the rooms
entered per room type and per event across all of them (the bot's room lines name the type, and an
event room's line the event it opened: -1 a slot machine, -2 a prize wheel).

The runs go over seeds 1, 2, ... at each difficulty step in turn, the team changing with the seed,
in parallel.

    scripts/whole_runs.py BIN [--runs 200] [--steps 0,10,30] [--final-runs 40] [--jobs J] [--require-all]

The final battle ("hadesRoom") follows the last boss only from step 20 or with hero 907's talent,
and only after a won run: --final-runs more runs play a team with hero 907 at step 0 (seeds 1, 2,
...), so that a few of them reach it.

--require-all also fails when a room type or an event was never entered.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ROOM = re.compile(r"^room +(\d+): chapter \d+ level +-?\d+ (\S+) .*?(?: event (-?\d+))?$")
END = re.compile(r"^end: (victory|defeat), ")
HOME = re.compile(r"^home: ")
# What a run prints when something went wrong: a caught fault, a screen the bot is stuck on, a run
# that does not end, a sanitizer report.
FAULT_OUT = re.compile(r"^(faults: |stopped: |frame cap: )")
FAULT_ERR = re.compile(r"fault|error|exception|sanitizer|runtime error|assert", re.IGNORECASE)
TEAMS = ["1000,1001,1002", "1003,1004,1005", "906,907,1008", "1008,909,1003", "1001,1005,909", "1002,906,1004"]
# Hero 907's talent makes the final battle follow the last boss.
FINAL_TEAM = "906,907,1008"
# Room types no road map draws: the treasure choice opens from the chests of elite and boss rooms.
NOT_ON_MAPS = {"treasureRoom"}
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def room_type_names():
    """The room type names by index, as the bot prints them (src/data/codes.h)."""
    text = open(os.path.join(ROOT, "src", "data", "codes.h")).read()
    m = re.search(r"roomTypeNames = \{([^}]*)\}", text)
    return re.findall(r'"([^"]+)"', m.group(1)) if m else []


def event_ids(data):
    """Every entry an event pool can hold: the events of the table, the slot machine, the wheel."""
    with open(os.path.join(data, "config", "event.json")) as f:
        ids = sorted(int(k) for k in json.load(f))
    return ids + [-1, -2]


def play(binary, data, seed, step, team, timeout):
    args = [binary, "autoplay", "--data", data, "--seed", str(seed), "--hard", str(step), "--team", team]
    what = f"seed {seed} step {step} team {team}"
    try:
        r = subprocess.run(args, capture_output=True, text=True, env=ENV, timeout=timeout)
    except subprocess.TimeoutExpired:
        return what, None, [f"{what}: still playing after {timeout} s"]
    out = r.stdout.splitlines()
    faults = []
    if r.returncode != 0:
        faults.append(f"{what}: exit {r.returncode}")
    faults += [f"{what}: {line}" for line in out if FAULT_OUT.match(line)]
    faults += [f"{what}: {line}" for line in r.stderr.splitlines() if FAULT_ERR.search(line)]
    ends = [m.group(1) for m in map(END.match, out) if m]
    if len(ends) != 1:
        faults.append(f"{what}: {len(ends)} end screens")
    if not any(HOME.match(line) for line in out):
        faults.append(f"{what}: never went home")
    rooms = [(m.group(2), m.group(3)) for m in map(ROOM.match, out) if m]
    return what, (ends[0] if ends else None, rooms), faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--data", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--runs", type=int, default=200)
    ap.add_argument("--steps", default="0,10,30")
    ap.add_argument("--final-runs", type=int, default=40)
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("THREEFOLD_JOBS", 0)) or os.cpu_count() or 2)
    ap.add_argument("--timeout", type=int, default=600)
    ap.add_argument("--require-all", action="store_true")
    ap.add_argument("--brief", action="store_true", help="only the last line (and the faults)")
    a = ap.parse_args()
    steps = [int(s) for s in a.steps.split(",")]
    cases = [(k // len(steps) + 1, steps[k % len(steps)], TEAMS[(k // len(steps) + 1) % len(TEAMS)]) for k in range(a.runs)]
    cases += [(seed, 0, FINAL_TEAM) for seed in range(1, a.final_runs + 1)]
    started = time.monotonic()
    faults, results = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(play, a.binary, a.data, seed, step, team, a.timeout)
                   for seed, step, team in cases]
        for f in futures:
            what, result, bad = f.result()
            faults += bad
            if result:
                results.append(result)
    seconds = time.monotonic() - started

    types = collections.Counter(t for _, rooms in results for t, _ in rooms)
    events = collections.Counter(int(e) for _, rooms in results for t, e in rooms if e is not None)
    ends = collections.Counter(end for end, _ in results if end)
    names = room_type_names()
    known = event_ids(a.data)
    missing = [n for n in names if types[n] == 0 and n not in NOT_ON_MAPS] + [f"event {e}" for e in known if events[e] == 0]
    if not a.brief:
        print("rooms entered per room type:")
        for name in names + sorted(set(types) - set(names)):
            print(f"  {name:14} {types[name]:6}")
        print("event rooms per event (-1 slot machine, -2 prize wheel):")
        for e in known + sorted(set(events) - set(known)):
            print(f"  event {e:5} {events[e]:6}")
        if missing:
            print("never entered: " + ", ".join(missing))
        if any(types[n] == 0 for n in NOT_ON_MAPS):
            print("not on any road map (not counted as missing): " + ", ".join(sorted(NOT_ON_MAPS)))
    for f in faults[:20]:
        print(f)
    rooms = sum(types.values())
    print(f"whole runs: {len(cases)} runs ({ends['victory']} victories, {ends['defeat']} defeats), {rooms} rooms, "
          f"{len(faults)} faults, {seconds:.1f} s on {a.jobs} jobs")
    return 1 if faults or (a.require_all and missing) else 0


if __name__ == "__main__":
    sys.exit(main())
