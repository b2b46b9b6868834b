#!/usr/bin/env bash
# What the settings files cost: renames (one per save) for an accepted credit token and for a
# simulated hour of load at 1,200 W (in one wait, and in one wait per 5 s load tick as a meter
# on real time makes them), and the time of 24 simulated hours at 1,200 W, all under
# --virtual-time in a work directory on the file system of the current directory.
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

# The same hour in 720 waits of 5 s, one load tick each: saves held through a wait are let go
# at its end, so this counts the saves a meter on real time makes.
load_meter
{ echo 'check ConnectLoad 1'; for _ in $(seq 720); do echo 'wait 5000'; done; } > "$work/ticks.txt"
echo "renames per simulated hour at 1,200 W in waits of 5 s:" \
  "$(( $(renames "$work/ticks.txt") - baseline ))"

load_meter
printf 'check ConnectLoad 1\nwait 86400000\nprint CreditDisplay\n' > "$work/day.txt"
start=$(date +%s.%N)
"$ardvane" --headless --virtual-time --workdir "$work/meter" --script "$work/day.txt" >/dev/null
end=$(date +%s.%N)
echo "24 simulated hours at 1,200 W: $(echo "$end - $start" | bc -l | cut -c1-5) s"
