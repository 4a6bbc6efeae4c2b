#!/usr/bin/env bash
# Kills a race at every write of the save file (strace injects SIGKILL at the Nth fdatasync, the moment a
# write reaches the disk) and checks the file after each kill: no key written before the race is lost, the
# best-lap text always matches its seconds, and the reward and the level it opens are saved together.
#   KillAtEveryWrite.sh path/to/brontal-race work-dir
set -euo pipefail
race=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
args=(--headless --race sunpeak_speedway --laps 2 --opponents 2 --autopilot --seed 5)

# The save as a player has it before the race: some progress, a best lap on another track.
python3 - "$work/before" <<'PY'
import os, sqlite3, sys
os.makedirs(sys.argv[1])
db = sqlite3.connect(os.path.join(sys.argv[1], "prefs.db"))
db.executescript("""
PRAGMA journal_mode=WAL;
CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
INSERT INTO meta VALUES('version', 1);
INSERT INTO entries VALUES('Currency', 1, 40), ('UnlockedLevels', 1, 1), ('Brontal_0', 1, 1),
    ('PlayerName', 3, 'Kim'), ('BestTimekestrel_pass', 3, '01:10:50'), ('BestTimeFloatkestrel_pass', 2, 70.5);
""")
db.close()
PY

# The whole race once, counting the syncs.
cp -r "$work/before" "$work/full"
strace -f -qq -o "$work/syncs.txt" -e trace=fdatasync,fsync "$race" "${args[@]}" --data-dir "$work/full" \
    --report "$work/full.json" >/dev/null 2>&1
syncs=$(grep -c 'fdatasync(' "$work/syncs.txt" || true)
[ "$syncs" -gt 2 ] || { echo "only $syncs syncs in a whole race: nothing to test"; exit 1; }

check() {  # check DIR LABEL: the save in DIR is whole and consistent
    python3 - "$1" "$2" "$work/before/prefs.db" "$work/full/prefs.db" <<'PY'
import sqlite3, struct, sys
folder, label, before_file, full_file = sys.argv[1:]
def entries(path):
    db = sqlite3.connect(path)
    rows = {k: v for k, t, v in db.execute("SELECT key, type, value FROM entries")}
    db.close()
    return rows
def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]
def race_time(t):
    t = f32(t)
    m = int(f32(t / 60.0) // 1)
    s = int(t) % 60
    h = int(f32(t * 100.0)) % 100
    return "%02d:%02d:%02d" % (m, s, h)
now, before, full = entries(folder + "/prefs.db"), entries(before_file), entries(full_file)
faults = []
for key in before:
    if key not in now:
        faults.append("lost " + key)
for key, value in now.items():
    if key.startswith("BestTimeFloat"):
        continue
    if key.startswith("BestTime"):
        seconds = now.get("BestTimeFloat" + key[len("BestTime"):])
        if seconds is None or race_time(seconds) != value:
            faults.append("best lap %s = %r with seconds %r" % (key, value, seconds))
paid = now["Currency"] != before["Currency"]
opened = now["UnlockedLevels"] != before["UnlockedLevels"]
if (paid, opened) not in ((False, False), (True, full["UnlockedLevels"] != before["UnlockedLevels"])):
    faults.append("reward paid %s but level opened %s" % (paid, opened))
if paid and now["Currency"] != full["Currency"]:
    faults.append("paid %d, the whole race pays %d" % (now["Currency"], full["Currency"]))
if faults:
    print(label + ": " + "; ".join(faults))
    sys.exit(1)
PY
}

check "$work/full" "the whole race"
bad=0
for ((n = 1; n <= syncs; n++)); do
    rm -rf "$work/run" && cp -r "$work/before" "$work/run"
    strace -f -qq -o /dev/null -e inject=fdatasync:signal=KILL:when=$n "$race" "${args[@]}" --data-dir "$work/run" \
        >/dev/null 2>&1 || true
    check "$work/run" "killed at sync $n of $syncs" || bad=$((bad + 1))
done
echo "$syncs kills, $bad inconsistent saves"
[ "$bad" -eq 0 ]
