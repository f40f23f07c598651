#!/usr/bin/env python3
"""The command line and the loaders as a new user meets them: one row per case, each with the
arguments, the exit status wanted and what stdout and stderr must (and must not) say.

usage: command_line.py THREEFOLD ASSETS BUILD_DIR CMAKE
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

exe, assets, build_dir, cmake = [os.path.abspath(a) if i < 3 else a for i, a in enumerate(sys.argv[1:5])]
work = tempfile.mkdtemp(prefix="threefold-cli-")
failures = []


def run(args, cwd=work, env_drop=(), timeout=60, exe_path=None):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    for name in env_drop:
        env.pop(name, None)
    # A safety net so that a regression that hangs fails the row instead of the whole suite.
    return subprocess.run([exe_path or exe] + args, cwd=cwd, env=env, capture_output=True, text=True, timeout=timeout)


def check(name, args, status, out=None, err=None, no_out=None, no_err=None, **kw):
    try:
        r = run(args, **kw)
    except subprocess.TimeoutExpired:
        failures.append(f"{name}: did not end")
        return None
    problems = []
    if r.returncode != status:
        problems.append(f"exit status {r.returncode}, wanted {status}")
    for stream, text, pattern, present in (("stdout", r.stdout, out, True), ("stderr", r.stderr, err, True),
                                           ("stdout", r.stdout, no_out, False), ("stderr", r.stderr, no_err, False)):
        if pattern is not None and bool(re.search(pattern, text, re.M)) != present:
            problems.append(f"{stream} {'lacks' if present else 'has'} /{pattern}/")
    if re.search("Sanitizer|runtime error", r.stderr):
        problems.append("a sanitizer report")
    if problems:
        failures.append(f"{name} ({' '.join(args)}): {'; '.join(problems)}\n  stdout: {r.stdout[-400:]!r}\n  stderr: {r.stderr[-600:]!r}")
    else:
        print(f"ok  {name}")
    return r


ERR_LINE = r"\Aerror: [^\n]*\n\Z"  # a refusal is one line, and says so
shot = os.path.join(work, "shot.png")

# --- usage: stderr, one line, status 2, nothing on stdout ---------------------------------------
usage = [
    ("negative seed", ["battle", "--seed", "-1"], r"--seed -1: a seed is a whole number"),
    ("seed above 2^64", ["battle", "--seed", "18446744073709551616"], r"--seed 18446744073709551616"),
    ("seed before the command", ["--seed", "x7", "battle"], r"--seed x7"),
    ("stage 0", ["battle", "--stage", "0"], r"there is no stage 0; the stages are 1, 15, 101-120"),
    ("unknown stage", ["battle", "--stage", "4242"], r"there is no stage 4242; the stages are"),
    ("unknown hero", ["battle", "--team", "1000,1001,4242"], r"there is no hero 4242; the heroes are .*1000-1005"),
    ("hero twice", ["battle", "--team", "1000,1001,1000"], r"hero 1000 is named twice"),
    ("team of two", ["battle", "--team", "1000,1001"], r"--team needs three hero ids"),
    ("difficulty out of range", ["battle", "--hard", "31"], r"--hard"),
    ("frames without headless", ["--frames", "5"], r"--frames needs --headless"),
    ("negative frames", ["--headless", "--frames", "-1"], r"--frames"),
    ("after is nan", ["--screenshot", shot, "--after", "nan"], r"--after: a finite number"),
    ("after is infinite", ["--screenshot", shot, "--after", "inf"], r"--after: a finite number"),
    ("after without a screenshot", ["--after", "3"], r"--after needs --screenshot"),
    ("screenshot without watch", ["battle", "--screenshot", shot], r"need battle --watch"),
    ("headless battle", ["battle", "--headless"], r"--headless is not an option of battle"),
    ("seed of validate-data", ["validate-data", "--seed", "3"], r"--seed is not an option of validate-data"),
    ("unknown blessing", ["battle", "--bless", "3,4242"], r"there is no blessing 4242; the blessings are "),
    ("unknown curse", ["battle", "--curse", "4242"], r"there is no curse 4242"),
    ("four potions", ["battle", "--potion", "1,1,1,1"], r"holds 3 potions"),
    ("equip of two values", ["battle", "--equip", "0:570"], r"3 values separated by ':'"),
    ("equip of a fourth hero", ["battle", "--equip", "3:570:0"], r"the hero is 0, 1 or 2"),
    ("unknown equipment", ["battle", "--equip", "0:4242:0"], r"there is no equipment 4242"),
    ("chapter 4", ["battle", "--chapter", "4"], r"a chapter is 1, 2 or 3"),
    ("step 43", ["battle", "--step", "43"], r"rooms 1 to 42"),
    ("modifier key 30", ["battle", "--modifier", "30:1"], r"run modifiers are 0 to 22"),
    ("modifier without a value", ["battle", "--modifier", "14"], r"KEY:VALUE"),
    ("autoplay hero twice", ["autoplay", "--team", "1000,1000,1001"], r"hero 1000 is named twice"),
    ("autoplay unknown hero", ["autoplay", "--team", "1,1000,1001"], r"there is no hero 1; the heroes are"),
    ("autoplay difficulty 31", ["autoplay", "--hard", "31"], r"--hard"),
    ("autoplay seed not a number", ["autoplay", "--seed", "x"], r"--seed x"),
    ("autoplay stop after room 0", ["autoplay", "--stop-after", "0"], r"--stop-after: .*1 to 42"),
    ("autoplay stop after room 43", ["autoplay", "--stop-after", "43"], r"--stop-after: .*1 to 42"),
    ("autoplay resume with a seed", ["autoplay", "--resume", "--seed", "3", "--profile", "bot.db"], r"--seed cannot be given with --resume"),
    ("autoplay resume with a seed before", ["--seed", "3", "autoplay", "--resume", "--profile", "bot.db"], r"--seed cannot be given with --resume"),
    ("autoplay resume with a team", ["autoplay", "--resume", "--team", "1000,1001,1002", "--profile", "bot.db"], r"--team cannot be given with --resume"),
    ("autoplay resume with a difficulty", ["autoplay", "--resume", "--hard", "2", "--profile", "bot.db"], r"--hard cannot be given with --resume"),
    ("autoplay empty profile name", ["autoplay", "--profile", ""], r"--profile needs a file name"),
    ("autoplay option as a value", ["autoplay", "--profile", "--resume"], r"--profile --resume: a value is wanted after --profile"),
    ("autoplay option as a value with =", ["autoplay", "--profile=--team"], r"--profile --team: a value is wanted"),
    ("autoplay resume without a profile", ["autoplay", "--resume"], r"--resume needs --profile FILE"),
    ("autoplay resume of a missing profile", ["autoplay", "--resume", "--profile", "missing.db"], r"--resume: there is no profile missing\.db"),
    ("autoplay no runs", ["autoplay", "--runs", "0"], r"--runs"),
    ("autoplay runs with a resume", ["autoplay", "--runs", "2", "--resume", "--profile", "bot.db"], r"--resume cannot be given with --runs"),
    ("autoplay runs with a stop", ["autoplay", "--runs", "2", "--stop-after", "3"], r"--stop-after cannot be given with --runs"),
    ("unknown option", ["--bogus"], r"--bogus"),
    ("unknown command", ["fight"], r"fight"),
    ("missing assets folder", ["--data", os.path.join(work, "none"), "battle"], r'assets folder ".*none" does not exist'),
]
# A build folder outside the source tree has no assets beside it: those rows then name them.
source_root = os.path.dirname(assets)
beside = os.path.commonpath([exe, source_root]) == source_root
data_args = [] if beside else ["--data", assets]
for name, args, said in usage:
    args = args if name == "missing assets folder" else data_args + args
    check(name, args, 2, err=ERR_LINE, no_out=r".")
    check(name + " (what)", args, 2, err=said, no_err=r"threefold-autoplay-")
# A refusal leaves no file behind: no profile named "--resume", no missing profile created.
for left in ("--resume", "--team", "missing.db", "bot.db"):
    if os.path.exists(os.path.join(work, left)):
        failures.append(f"a refused command left the file {left!r}")

# --- help and version ----------------------------------------------------------------------------
check("version", ["--version"], 0, out=r"\Athreefold \d+\.\d+", no_err=r".")
check("help", ["--help"], 0, out=r"--version", no_err=r".")
check("battle help", ["battle", "--help"], 0, out=r"--team", no_err=r".")

# --- started from anywhere: the assets are found beside the executable ----------------------------
if beside:
    check("from another folder", ["battle", "--seed", "7"], 0, out=r"^winner: ", no_err=r".", cwd=tempfile.gettempdir())
else:
    print("skip from another folder: this build is not inside the source tree")
check("largest seed", data_args + ["battle", "--seed", "18446744073709551615"], 0, out=r"seed 18446744073709551615")
prefix = os.path.join(work, "prefix")
inst = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix], capture_output=True, text=True)
if inst.returncode != 0:
    failures.append(f"cmake --install failed: {inst.stderr[-600:]}")
else:
    for want in ("bin/threefold", "share/threefold/assets/config/hero.json", "share/applications/threefold.desktop",
                 "share/icons/hicolor/16x16/apps/threefold.png", "share/icons/hicolor/256x256/apps/threefold.png"):
        if not os.path.exists(os.path.join(prefix, want)):
            failures.append(f"install: {want} is missing")
    entry = os.path.join(prefix, "share/applications/threefold.desktop")
    if os.path.exists(entry) and "\nIcon=threefold\n" not in open(entry, encoding="utf-8").read():
        failures.append("install: the desktop entry names no icon")
    check("installed, from another folder", ["battle", "--seed", "7"], 0, out=r"^winner: ",
          exe_path=os.path.join(prefix, "bin", "threefold"), cwd=tempfile.gettempdir())

# --- the window ------------------------------------------------------------------------------------
r = check("screenshot after the battle's end", data_args + ["battle", "--watch", "--seed", "7", "--screenshot", shot, "--after", "1000"], 0,
          out=r"^winner: heroes", err=r"\Anote: the battle ended after [\d.]+ s of game time, before --after 1000; the screenshot is its last frame\n\Z")
if r is not None and not os.path.exists(shot):
    failures.append("screenshot after the battle's end: no picture")
check("no sound card, one line", data_args + ["battle", "--watch", "--seed", "7", "--screenshot", shot, "--after", "0.5"], 0,
      no_err=r"ALSA lib", env_drop=("SDL_AUDIODRIVER",))

# --- the loaders: data faults are status 1 and name the file; nothing hangs or eats memory --------
data = os.path.join(work, "assets")
shutil.copytree(assets, data, symlinks=True)


def damaged(path, how):
    """Applies a damage to one file of the copy; returns the function that mends it."""
    full = os.path.join(data, path)
    keep = full + ".keep"
    os.rename(full, keep)
    if how == "fifo":
        os.mkfifo(full)
    elif how == "zero":
        os.symlink("/dev/zero", full)
    elif how == "missing":
        pass
    else:
        with open(keep, encoding="utf-8") as f:
            text = f.read()
        with open(full, "w", encoding="utf-8") as f:
            f.write(how(text))

    def mend():
        if os.path.lexists(full):
            os.remove(full)
        os.rename(keep, full)
    return mend


loader = [
    # (name, file, damage, commands that must refuse it, line wanted)
    ("table is a FIFO", "config/const.json", "fifo", "config/const.json: the table file is a FIFO, not a regular file"),
    ("table is /dev/zero", "config/const.json", "zero", "config/const.json: the table file is a character device"),
    ("atlas is a FIFO", "icon/icon.json", "fifo", "icon/icon.json: is a FIFO, not a regular file"),
    ("template is a FIFO", "prefab/tips.json", "fifo", "prefab/tips.json: is a FIFO, not a regular file"),
    ("sound is /dev/zero", "voice/hit.json", "zero", "voice/hit.json: is a character device, not a regular file"),
    ("settings are a FIFO", "settings.json", "fifo", "settings.json: is a FIFO, not a regular file"),
    ("settings missing", "settings.json", "missing", "settings.json: the build settings are missing"),
    ("settings cut short", "settings.json", lambda t: t[: len(t) // 2], "settings.json: not valid JSON"),
    ("template member of the wrong type", "prefab/bloodBar.json",
     lambda t: t.replace('"size": [120, 14]', '"size": "big"', 1), 'prefab/bloodBar.json: .*"size" must be \\[x, y\\]'),
    ("component member of the wrong type", "prefab/bullet/arrow.json",
     lambda t: re.sub(r'"radius": [0-9.]+', '"radius": "big"', t, count=1),
     'prefab/bullet/arrow.json: .*component Collider: member "radius" has the wrong type'),
]
if not os.path.exists(os.path.join(data, "voice/hit.json")):
    loader = [row for row in loader if row[1] != "voice/hit.json"]
for name, path, how, line in loader:
    mend = damaged(path, how)
    try:
        check(name + ": validate-data", ["validate-data", "--data", data], 1, out=line, timeout=20)
        if path.startswith("config/") or path.startswith("icon/"):
            # Start-up reads these itself, through the same reader.
            check(name + ": start-up", ["battle", "--data", data], 1, err=r"\Aerror: ", timeout=20)
    finally:
        mend()
check("the mended copy is valid again", ["validate-data", "--data", data], 0, out=r"all tables, templates, atlases, sounds and settings are valid")

shutil.rmtree(work, ignore_errors=True)
for f in failures:
    print("FAIL " + f)
print(f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
