#!/bin/sh
# The image's health check: healthy when every meter of the fleet listens, that is when the
# container's network namespace holds a listening TCP socket on each port from FIRST_PORT to
# FIRST_PORT + FLEET_SIZE - 1. It reads /proc/net/tcp and never connects: a meter serves one
# client at a time, and a probe that connected would take the line from the head-end.
set -eu
last=$((FIRST_PORT + FLEET_SIZE - 1))
listening=$(awk -v first="$FIRST_PORT" -v last="$last" '
  function hex(digits,   value, i) {
    value = 0
    for (i = 1; i <= length(digits); i++)
      value = value * 16 + index("0123456789ABCDEF", substr(digits, i, 1)) - 1
    return value
  }
  # Columns: sl, local_address (HEXIP:HEXPORT), rem_address, st (0A is LISTEN), ...
  $4 == "0A" {
    port = hex(substr($2, index($2, ":") + 1))
    if (port >= first && port <= last) count++
  }
  END { print count + 0 }' /proc/net/tcp)
echo "$listening of $FLEET_SIZE meters listening on ports $FIRST_PORT-$last"
[ "$listening" -eq "$FLEET_SIZE" ]
