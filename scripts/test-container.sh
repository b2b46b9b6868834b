#!/usr/bin/env bash
# Builds the container image (Dockerfile) and checks it end to end with docker or podman,
# whichever works here (podman is installed from Debian's packages when neither does):
#   - the image: its size, its programs' libraries (ldd), its user;
#   - a fleet of 50 meters in a container with a volume: every meter signs on and reads from
#     the host, the health check passes, a credit token is accepted, `stop` ends the fleet with
#     status 0, and after a start on the same volume the credit and the used token are kept;
#   - compose.yaml: its example head-end reads every meter of its fleet over the private
#     network.
# It prints the image's name, its size, the build time and the times from the container's
# start to the meters' replies, and checks them against the goals (under 250 MB; 50 meters
# answering within 2 s). The containers, volumes and networks it makes are removed at the end;
# the image, and a base image it had to make, stay for the next run.
#
# Needs a few minutes and Debian's package mirror (for the build, and for the base image when
# no registry serves it), so it is not part of scripts/test.sh.
#   ARDVANE_JOBS       parallel compile jobs in the build (2)
#   ARDVANE_TEST_PORT  first host port for the fleet's meters, on 127.0.0.1 (20001)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

version="$(sed -n 's/^project(ardvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
image="ardvane:$version"
base_image="docker.io/library/debian:bookworm-slim"  # the Dockerfile's FROM, fully named
fleet_size=50      # the size compose.yaml runs too
first_port=20001   # the image's FIRST_PORT
host_port="${ARDVANE_TEST_PORT:-20001}"
goal_image_mb=250
goal_answer_s=2
credit_token_args=(make credit --ea 07 --key 3C5A96E1F0B4D287 --subclass 0 --tid 5A45B0 --amount 100)

name="ardvane-test-$$"  # names the containers, the volume and the compose project
fleet="$name-fleet"
volume="$name-data"
work="$(mktemp -d)"
log="$work/log"
touch "$log"

# ---------------------------------------------------------------------------------------------
# Helpers

step() { printf '== %s\n' "$*"; }
fail() {
  printf 'FAILED: %s\n' "$*" >&2
  exit 1
}
now() { date +%s.%N; }
seconds_since() { awk -v start="$1" -v end="$(now)" 'BEGIN { printf "%.2f", end - start }'; }
below() { awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value < limit) }'; }

# Runs a command with its output in the log, which is shown when the command fails.
logged() {
  printf '$ %s\n' "$*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "$*"
  fi
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  echo "Installing from Debian's packages: $*"
  export DEBIAN_FRONTEND=noninteractive
  logged as_root apt-get update -qq
  logged as_root apt-get install -y -qq --no-install-recommends "$@"
}

engine_works() { command -v "$1" >/dev/null && "$1" info >/dev/null 2>&1; }

cleanup() {
  local status=$?
  set +e
  if [ -n "${engine:-}" ]; then
    "${engine_cmd[@]}" rm -f "$fleet"
    "${engine_cmd[@]}" volume rm -f "$volume"
    # What the compose project made, found by the label both compose tools give it.
    local label="label=com.docker.compose.project=$name"
    "${engine_cmd[@]}" ps -a -q --filter "$label" | xargs -r "${engine_cmd[@]}" rm -f
    "${engine_cmd[@]}" volume ls -q --filter "$label" | xargs -r "${engine_cmd[@]}" volume rm -f
    "${engine_cmd[@]}" network ls -q --filter "$label" | xargs -r "${engine_cmd[@]}" network rm
  fi >>"$log" 2>&1
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# ---------------------------------------------------------------------------------------------
# The container engine

step "container engine"
command -v python3 >/dev/null || install_packages python3
if engine_works docker; then
  engine=docker
elif engine_works podman; then
  engine=podman
else
  echo "Neither docker nor podman works here."
  install_packages podman runc netavark aardvark-dns iptables
  engine_works podman || fail "podman does not work after its installation (podman info)"
  engine=podman
fi
engine_cmd=("$engine")
run_limits=()
build_options=()
if [ "$engine" = podman ]; then
  # crun stops on a host whose cgroups are laid out hybrid (v1 and v2); runc runs there.
  if command -v runc >/dev/null; then engine_cmd+=(--runtime runc); fi
  # Unless told, rootful podman asks for 1,048,576 open files and processes, which a host
  # whose processes cannot raise their hard limits refuses. The fleet gets the host's hard
  # limit of open files and a modest number of processes (it runs a few threads).
  nofile="$(ulimit -Hn)"
  [ "$nofile" = unlimited ] && nofile=1048576
  nproc="$(ulimit -Hu)"
  if [ "$nproc" = unlimited ] || [ "$nproc" -gt 4096 ]; then nproc=4096; fi
  run_limits=(--ulimit "nofile=$nofile:$nofile" --ulimit "nproc=$nproc:$nproc")
  # Only the docker image format keeps the HEALTHCHECK.
  build_options=(--format docker "${run_limits[@]}")
fi
if [ "$engine" = docker ]; then
  if docker compose version >/dev/null 2>&1; then
    compose_cmd=(docker compose)
  else
    command -v docker-compose >/dev/null || install_packages docker-compose
    compose_cmd=(docker-compose)
  fi
  compose_name="${compose_cmd[*]}"
else
  command -v podman-compose >/dev/null || install_packages podman-compose
  compose_name="podman-compose $(podman-compose --version 2>/dev/null | awk '/^podman-compose/ { print $NF }')"
  compose_cmd=(podman-compose --podman-args "${engine_cmd[*]:1}"
               --podman-run-args "${run_limits[*]}" --podman-build-args "${build_options[*]}")
fi
echo "$("${engine_cmd[@]}" --version), $compose_name"

# ---------------------------------------------------------------------------------------------
# The base image: pulled, or made from Debian's package mirror when no registry serves it

# A minimal bookworm made by debootstrap, pared down as Debian's slim images are (no manual
# pages, documentation or translations, now or in packages installed later) and imported
# under the name the Dockerfile uses.
make_base_image() {
  command -v debootstrap >/dev/null || install_packages debootstrap
  local tree="$work/rootfs"
  echo "Making it with debootstrap (minbase) from deb.debian.org..."
  logged as_root debootstrap --variant=minbase bookworm "$tree" http://deb.debian.org/debian
  as_root tee "$tree/etc/dpkg/dpkg.cfg.d/slim" >/dev/null <<'EOF'
path-exclude /usr/share/doc/*
path-include /usr/share/doc/*/copyright
path-exclude /usr/share/groff/*
path-exclude /usr/share/info/*
path-exclude /usr/share/linda/*
path-exclude /usr/share/lintian/overrides/*
path-exclude /usr/share/locale/*
path-exclude /usr/share/man/*
EOF
  as_root rm -f "$tree/etc/apt/sources.list"
  as_root tee "$tree/etc/apt/sources.list.d/debian.sources" >/dev/null <<'EOF'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  as_root find "$tree/usr/share/doc" -mindepth 1 ! -type d ! -name copyright -delete
  as_root find "$tree/usr/share/doc" -mindepth 1 -type d -empty -delete
  (cd "$tree" && as_root rm -rf usr/share/groff/* usr/share/info/* usr/share/linda/* \
    usr/share/lintian/overrides/* usr/share/locale/* usr/share/man/* var/cache/apt/*.bin \
    var/cache/apt/archives/*.deb var/lib/apt/lists/* var/log/*.log var/log/apt/*)
  # The container engine supplies these at run time; the machine's own have no place here.
  as_root truncate -s 0 "$tree/etc/hostname" "$tree/etc/resolv.conf"
  as_root tar --numeric-owner -C "$tree" -c . |
    logged "${engine_cmd[@]}" import --change 'CMD ["bash"]' - "$base_image"
  as_root rm -rf "$tree"
}

step "base image $base_image"
if "${engine_cmd[@]}" image inspect "$base_image" >/dev/null 2>&1; then
  echo "present"
elif "${engine_cmd[@]}" pull "$base_image" >>"$log" 2>&1; then
  echo "pulled"
else
  echo "cannot be pulled: $(tail -n 1 "$log")"
  make_base_image
fi

# ---------------------------------------------------------------------------------------------
# The image

step "image $image"
build_start="$(now)"
logged nice "${engine_cmd[@]}" build "${build_options[@]}" --build-arg "JOBS=${ARDVANE_JOBS:-2}" \
  -t "$image" "$root"
build_s="$(seconds_since "$build_start")"
image_bytes="$("${engine_cmd[@]}" image inspect --format '{{.Size}}' "$image")"
image_mb="$(awk -v bytes="$image_bytes" 'BEGIN { printf "%.0f", bytes / 1e6 }')"
echo "built in $build_s s (layers already built are reused), $image_mb MB"
[ "$("${engine_cmd[@]}" image inspect --format '{{.Config.User}}' "$image")" = ardvane ] ||
  fail "the image does not run as its user ardvane"
libraries="$("${engine_cmd[@]}" run --rm --no-healthcheck "${run_limits[@]}" --entrypoint ldd "$image" \
  /usr/local/bin/ardvane /usr/local/bin/ardvane-token 2>&1)" || fail "ldd: $libraries"
if grep -q "not found" <<<"$libraries"; then
  fail "libraries missing from the image: $(grep "not found" <<<"$libraries" | tr -s ' \t\n' ' ')"
fi
echo "ldd: $(grep -c '=>' <<<"$libraries") libraries, none missing"

# ---------------------------------------------------------------------------------------------
# A fleet of 50 with a volume, reached from the host on 127.0.0.1

# Signs on to and reads every meter, trying each for up to 10 s; prints the head-end example's
# summary and checks that every meter answered.
read_fleet_from_host() {
  local output
  output="$(python3 "$root/deploy/head-end/read_fleet.py" --host 127.0.0.1 \
    --first-port "$host_port" --meters "$fleet_size" --wait 10 --since "$1" 2>&1)" ||
    fail "not every meter answered: $output"
  tail -n 1 <<<"$output"
}

# Writes the credit token to register FFFF of meter 1 and reads FFFE, the token's result.
# Prints the meter's answer and the result: "ACK 01".
enter_token() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/deploy/head-end" python3 - "$host_port" "$1" <<'EOF'
import socket
import sys

from read_fleet import read_register, write_register

with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=5) as link:
    answer = {b"\x06": "ACK", b"\x15": "NAK"}.get(write_register(link, "FFFF", sys.argv[2]))
    print(answer, read_register(link, "FFFE"))
EOF
}

# The container's health as its HEALTHCHECK reports it, waiting for docker's first check.
check_health() {
  if [ "$engine" = podman ]; then
    # podman schedules the check with systemd timers; `healthcheck run` runs it now.
    logged "${engine_cmd[@]}" healthcheck run "$fleet"
  else
    local status deadline=$((SECONDS + 40))
    until status="$(docker inspect --format '{{.State.Health.Status}}' "$fleet")" &&
      [ "$status" != starting ]; do
      [ "$SECONDS" -lt "$deadline" ] || break
      sleep 1
    done
    [ "$status" = healthy ] || fail "the container's health is '$status'"
  fi
  echo "healthy: $("${engine_cmd[@]}" exec "$fleet" ardvane-fleet-healthcheck)"
}

# Stops the fleet and checks that it ended by itself, with status 0, before the engine's
# time-out of 10 s would have killed it. Prints the time the stop took.
stop_fleet() {
  local start status
  start="$(now)"
  logged "${engine_cmd[@]}" stop -t 10 "$fleet"
  stop_s="$(seconds_since "$start")"
  status="$("${engine_cmd[@]}" inspect --format '{{.State.ExitCode}}' "$fleet")"
  [ "$status" = 0 ] || fail "the fleet ended with status $status"
  below "$stop_s" 10 || fail "the fleet took $stop_s s to stop: it was killed"
  echo "stopped in $stop_s s, exit status $status"
}

# A file of meter 1 in the volume, read while the fleet is stopped.
meter_file() {
  "${engine_cmd[@]}" run --rm --no-healthcheck "${run_limits[@]}" -v "$volume:/data" \
    --entrypoint cat "$image" "/data/meter-0001/$1"
}

# Checks the files: credit 100 in ardv2.INI, the token's identifier used once in the TID file.
check_files() {
  local credit uses
  credit="$(meter_file ardv2.INI | sed -n '/^\[OPERATIONAL\]/,/^\[/s/^Credit=//p' | tr -d '\r')"
  uses="$(meter_file ardv2_TID_file.INI | grep -c '=5A45B0' || true)"
  [ "$credit" = 100 ] || fail "OPERATIONAL/Credit is '$credit', not 100"
  [ "$uses" = 1 ] || fail "the identifier 5A45B0 is in the TID file $uses times, not once"
  echo "files: OPERATIONAL/Credit=100, identifier 5A45B0 used once"
}

step "fleet of $fleet_size in $fleet, volume $volume, ports 127.0.0.1:$host_port-$((host_port + fleet_size - 1))"
start="$(now)"
logged "${engine_cmd[@]}" run -d --name "$fleet" "${run_limits[@]}" -e "FLEET_SIZE=$fleet_size" \
  -v "$volume:/data" -p "127.0.0.1:$host_port-$((host_port + fleet_size - 1)):$first_port-$((first_port + fleet_size - 1))" \
  "$image"
summary="$(read_fleet_from_host "$start")"
echo "$summary"
first_reply_s="$(sed -n 's/.*first reply \([0-9.]*\) s.*/\1/p' <<<"$summary")"
answered_s="$(sed -n 's/.* and last \([0-9.]*\) s.*/\1/p' <<<"$summary")"
[ "$("${engine_cmd[@]}" exec "$fleet" cat /proc/1/comm)" = ardvane ] || fail "ardvane is not process 1"
[ "$("${engine_cmd[@]}" exec "$fleet" id -u)" = 10001 ] || fail "the fleet does not run as uid 10001"
echo "process 1 is ardvane, uid 10001"
check_health

token="$("${engine_cmd[@]}" exec "$fleet" ardvane-token "${credit_token_args[@]}")"
result="$(enter_token "$token")"
[ "$result" = "ACK 01" ] || fail "credit token $token: '$result', not 'ACK 01'"
echo "credit token $token of 100 entered on meter 1: $result"
stop_fleet
first_stop_s="$stop_s"
check_files

step "the fleet started again on its volume"
start="$(now)"
logged "${engine_cmd[@]}" start "$fleet"
read_fleet_from_host "$start"
result="$(enter_token "$token")"
[ "${result#* }" = 0A ] || fail "the used token again: '$result', not FFFE 0A (Token Used)"
echo "the same token again: $result (FFFE 0A: Token Used)"
stop_fleet
check_files
logged "${engine_cmd[@]}" rm "$fleet"
logged "${engine_cmd[@]}" volume rm "$volume"

# ---------------------------------------------------------------------------------------------
# compose.yaml: the fleet and the example head-end on their private network

step "compose.yaml as project $name"
compose=("${compose_cmd[@]}" -p "$name" -f "$root/compose.yaml")
logged "${compose[@]}" up -d
head_end="$("${engine_cmd[@]}" ps -a -q --filter "label=com.docker.compose.project=$name" \
  --filter "label=com.docker.compose.service=head-end")"
[ -n "$head_end" ] || fail "compose started no head-end"
status="$("${engine_cmd[@]}" wait "$head_end")"
summary="$("${engine_cmd[@]}" logs "$head_end" 2>&1 | tail -n 1)"
echo "head-end: $summary"
[ "$status" = 0 ] || fail "the head-end ended with status $status"
[[ "$summary" == "read $fleet_size of $fleet_size meters at fleet:"* ]] ||
  fail "the head-end did not read every meter"
logged "${compose[@]}" down -v

# ---------------------------------------------------------------------------------------------

step "result"
echo "image:            $image, $image_mb MB (goal: under $goal_image_mb MB), built in $build_s s"
echo "fleet of $fleet_size:      first reply $first_reply_s s, every meter answered $answered_s s after the container's start (goal: under $goal_answer_s s)"
echo "stop:             $first_stop_s s, exit status 0"
below "$image_mb" "$goal_image_mb" || fail "the image is $image_mb MB, over the goal"
below "$answered_s" "$goal_answer_s" || fail "the fleet took $answered_s s to answer, over the goal"
echo "passed"
