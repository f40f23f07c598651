#!/usr/bin/env bash
# A profile written under one password and opened under another is moved aside, never
# overwritten, and the player is told.
set -u
exe=$1; assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
THREEFOLD_STORE_PASSWORD=firstpw "$exe" --data "$assets" --headless --frames 1 --profile "$work/profile.db" >/dev/null || exit 1
before=$(sha256sum < "$work/profile.db")
msg=$(THREEFOLD_STORE_PASSWORD=otherpw "$exe" --data "$assets" --headless --frames 1 --profile "$work/profile.db" 2>&1 >/dev/null)
echo "$msg"
aside=$(ls "$work"/profile.db.unreadable-* 2>/dev/null | head -n 1)
[ -n "$aside" ] || { echo "the unreadable profile was not moved aside"; exit 1; }
[ "$(sha256sum < "$aside")" = "$before" ] || { echo "the moved profile changed"; exit 1; }
echo "$msg" | grep -q "could not be opened" || { echo "no message for the player"; exit 1; }
echo "$msg" | grep -q -e firstpw -e otherpw && { echo "a password was printed"; exit 1; }
echo "moved aside: $aside"
