#!/usr/bin/env bash
# What the settings files cost: renames (one per save) for an accepted credit token and for a
# simulated hour of load at 1,200 W, and the time of 24 simulated hours at 1,200 W, all under
# --virtual-time in a work directory on the file system of the current directory. The hour and
# the day run in one wait, and again in waits of 5 s, one load tick each: saves held through a
# wait go out at its end, so the second counts the saves that a meter on real time makes.
#
#   bench/settings_writes.sh [BUILD_DIR]     (default: build-rel, then build)
#
# Needs strace. Run it on an idle machine; give it two builds to compare two versions.
set -euo pipefail
build="${1:-}"
if [ -z "$build" ]; then
  for candidate in build-rel build; do
    if [ -x "$candidate/ardvane" ]; then build="$candidate"; break; fi
  done
fi
ardvane="$(cd "$build" && pwd)/ardvane"
token_tool="$(cd "$build" && pwd)/ardvane-token"
work="$(mktemp -d "$PWD/settings-writes.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Runs a script headless on virtual time in $work/meter; prints the renames it made.
renames() {
  local script="$1"
  strace -f -qq -e trace=rename,renameat,renameat2 -o "$work/trace" \
    "$ardvane" --headless --virtual-time --workdir "$work/meter" --script "$script" >/dev/null
  grep -c 'rename' "$work/trace" || true
}

fresh_meter() {
  rm -rf "$work/meter" && mkdir -p "$work/meter"
  printf 'print CreditDisplay\n' > "$work/start.txt"
  "$ardvane" --headless --virtual-time --workdir "$work/meter" --script "$work/start.txt" >/dev/null
}

# An accepted credit token, less a run that enters nothing.
fresh_meter
baseline=$(renames "$work/start.txt")
token=$("$token_tool" make credit --ea 07 --key 3C5A96E1F0B4D287 --subclass 0 --tid 5A45B0 \
        --amount 250)
printf 'set TokenEntryBox %s\nclick SendToken\n' "$token" > "$work/token.txt"
with_token=$(renames "$work/token.txt")
echo "renames per accepted credit token: $((with_token - baseline))"

# A meter with a load of 1,200 W and credit for days.
load_meter() {
  fresh_meter
  sed -i -e 's/^Credit=.*/Credit=999999/' -e 's/^MeterLoad1=.*/MeterLoad1=1200/' \
    -e 's/^PowerLimit=.*/PowerLimit=2710/' \
    "$work/meter/ardv2.INI"
}
load_meter
printf 'check ConnectLoad 1\nwait 3600000\n' > "$work/hour.txt"
echo "renames per simulated hour at 1,200 W: $(( $(renames "$work/hour.txt") - baseline ))"

load_meter
{ echo 'check ConnectLoad 1'; for _ in $(seq 720); do echo 'wait 5000'; done; } > "$work/ticks.txt"
echo "renames per simulated hour at 1,200 W in waits of 5 s:" \
  "$(( $(renames "$work/ticks.txt") - baseline ))"

# Seconds that a script takes on a meter with the load.
seconds() {
  load_meter
  local start end
  start=$(date +%s.%N)
  "$ardvane" --headless --virtual-time --workdir "$work/meter" --script "$1" >/dev/null
  end=$(date +%s.%N)
  printf '%.3f' "$(echo "$end - $start" | bc -l)"
}
printf 'check ConnectLoad 1\nwait 86400000\nprint CreditDisplay\n' > "$work/day.txt"
echo "24 simulated hours at 1,200 W: $(seconds "$work/day.txt") s"
{ echo 'check ConnectLoad 1'; for _ in $(seq 17280); do echo 'wait 5000'; done; } > "$work/day-ticks.txt"
echo "24 simulated hours at 1,200 W in waits of 5 s: $(seconds "$work/day-ticks.txt") s"
