#!/usr/bin/env python3
"""Writes the gift codes into the build settings as salted digests, never as text.

    python3 tools/gift_codes/hash_gift_codes.py CODES [--rounds N] [--salt HEX] [--settings FILE]

CODES is a file of plain codes, one per line (blank lines and lines starting with # are skipped).
Keep it out of the repository: whoever holds it can hand the codes out. The settings get
{"salt", "rounds", "hashes"}: the PBKDF2-HMAC-SHA256 digest of each code's UTF-8 bytes under the
salt, in the order of the file. The game digests what the player types the same way and looks for
it in the list, so matching stays exact and case-sensitive. A new salt is drawn unless one is given.
The reward is fixed by the code's length (ten letters a hero key, eight letters 100 gems, any other
length a key and 500 gems), so nothing else about a code is stored.
"""
import argparse
import hashlib
import json
import os
import secrets
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def digests(codes, salt, rounds):
    return [hashlib.pbkdf2_hmac("sha256", c.encode("utf-8"), salt, rounds).hex() for c in codes]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("codes", help="file of plain codes, one per line")
    ap.add_argument("--rounds", type=int, default=20000, help="PBKDF2 iterations (default 20000)")
    ap.add_argument("--salt", help="salt in hexadecimal (default: 16 new random bytes)")
    ap.add_argument("--settings", default=os.path.join(ROOT, "assets", "settings.json"))
    a = ap.parse_args()
    with open(a.codes, encoding="utf-8") as f:
        codes = [line.strip() for line in f if line.strip() and not line.lstrip().startswith("#")]
    if len(set(codes)) != len(codes):
        sys.exit("error: a code is listed twice")
    if any(any(ch.isspace() for ch in c) for c in codes):
        sys.exit("error: a code holds white space")
    salt = bytes.fromhex(a.salt) if a.salt else secrets.token_bytes(16)
    with open(a.settings, encoding="utf-8") as f:
        settings = json.load(f)
    settings["giftCodes"] = {"salt": salt.hex(), "rounds": a.rounds, "hashes": digests(codes, salt, a.rounds)}
    with open(a.settings, "w", encoding="utf-8") as f:
        json.dump(settings, f, indent=2, ensure_ascii=False)
        f.write("\n")
    print(f"{a.settings}: {len(codes)} gift codes as digests ({a.rounds} rounds)")


if __name__ == "__main__":
    main()
