#!/usr/bin/env bash
# validate-data on a damaged copy of the shipped assets: exit status 1 and one line per problem
# naming the table, the record and the field.
set -u
exe=$1; assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$assets" "$work/assets"
python3 - "$work/assets/config" <<'PY'
import json, sys
cfg = sys.argv[1]
equip = json.load(open(f"{cfg}/equip.json"), object_pairs_hook=dict)
first = next(iter(equip))
equip[first]["price"] = "cheap"          # wrong type
equip[first]["prise"] = 3                # a typo must not pass silently
json.dump(equip, open(f"{cfg}/equip.json", "w"), ensure_ascii=False)
hero = json.load(open(f"{cfg}/hero.json"), object_pairs_hook=dict)
h = next(iter(hero))
del hero[h]["model"]                     # missing field
json.dump(hero, open(f"{cfg}/hero.json", "w"), ensure_ascii=False)
PY
out=$("$exe" validate-data --data "$work/assets")
status=$?
echo "$out"
[ $status -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
for want in 'config/equip.json: record "[0-9]*", field "price"' 'config/equip.json: record "[0-9]*", field "prise"' 'config/hero.json: record "[0-9]*", field "model"'; do
  echo "$out" | grep -q "$want" || { echo "missing a line matching: $want"; exit 1; }
done
# A template naming art that does not exist.
sed -i 's|"bullet/arrow"|"bullet/noSuchArrow"|' "$work/assets/prefab/bullet/arrow.json"
out=$("$exe" validate-data --data "$work/assets"); status=$?
want='prefab/bullet/arrow.json: node "arrow", SpriteRenderer: sprite "bullet/noSuchArrow" has no art in KORU/KORU_Sprites/bullet.json'
[ $status -eq 1 ] && echo "$out" | grep -qF "$want" || { echo "missing art not reported: $out"; exit 1; }
# A table that is not JSON at all.
echo '{"0": {' > "$work/assets/config/const.json"
out=$("$exe" validate-data --data "$work/assets"); status=$?
[ $status -eq 1 ] && echo "$out" | grep -q 'config/const.json' || { echo "malformed table not reported: $out"; exit 1; }
echo "validate-data reports damaged tables"
