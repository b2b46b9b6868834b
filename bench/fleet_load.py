#!/usr/bin/python3
"""A fleet under load: N meters in one process, each read once a second over TCP.

    bench/fleet_load.py BUILD_DIR [--meters N] [--seconds S]

Starts `ardvane --headless --fleet N --listen 127.0.0.1:0` in a fresh directory beside the
current one (so on the build's file system), then reports:
  - the time from the start of the process until every meter has answered a sign-on;
  - for S seconds, one register read (2000) a second from every meter on its own connection:
    requests sent, replies missed (none within 2 s), median and p99 latency;
  - the resident memory of the process, in all and per meter.
Stops the fleet with SIGTERM at the end. Not a test: run it by hand on an idle machine.
"""

import argparse
import asyncio
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

READ = b"\x01R\x0220001\x03\x60"
REPLY = b"\x02(02)\x03\x2a"
SIGN_ON = b"/?!\r\n"
TIMEOUT_S = 2.0


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


async def read_addresses(stream, count):
    """The "meter I listening on HOST:PORT" lines, until the fleet says it runs."""
    addresses = {}
    while True:
        line = (await stream.readline()).decode("latin-1")
        if not line:
            raise SystemExit("the fleet ended before it ran: " + repr(addresses))
        words = line.split()
        if "listening on" in line and words[0] == "meter":
            host, port = words[-1].rsplit(":", 1)
            addresses[int(words[1])] = (host, int(port))
        if "a fleet of" in line:
            if len(addresses) != count:
                raise SystemExit("only %d of %d meters listen" % (len(addresses), count))
            return addresses


async def reply(reader, length):
    return await asyncio.wait_for(reader.readexactly(length), TIMEOUT_S)


async def meter_client(address, seconds, start_at, latencies, missed):
    reader, writer = await asyncio.open_connection(*address)
    writer.write(SIGN_ON)
    await asyncio.wait_for(reader.readuntil(b"\r\n"), TIMEOUT_S * 5)
    answered = time.monotonic()
    for second in range(seconds):
        await asyncio.sleep(max(0.0, start_at + second - time.monotonic()))
        sent = time.monotonic()
        writer.write(READ)
        try:
            if await reply(reader, len(REPLY)) != REPLY:
                missed.append(address)
                continue
        except (asyncio.TimeoutError, asyncio.IncompleteReadError):
            missed.append(address)
            # A late reply would be read as the next one: this connection is done.
            break
        latencies.append(time.monotonic() - sent)
    writer.close()
    return answered


async def run(args):
    workdir = tempfile.mkdtemp(prefix="fleet-load.", dir=os.getcwd())
    started = time.monotonic()
    fleet = await asyncio.create_subprocess_exec(
        os.path.join(args.build, "ardvane"), "--headless", "--fleet", str(args.meters),
        "--listen", "127.0.0.1:0", "--workdir", workdir,
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        limit=1 << 20)
    try:
        addresses = await read_addresses(fleet.stderr, args.meters)
        running = time.monotonic() - started
        # Every meter's reads spread over the second, as a head-end polling would.
        start_at = time.monotonic() + 1.0
        latencies, missed = [], []
        clients = [
            meter_client(address, args.seconds,
                         start_at + (number % 1000) / 1000.0, latencies, missed)
            for number, address in addresses.items()
        ]
        answered = await asyncio.gather(*clients)
        all_answering = max(answered) - started
        rss = resident_kib(fleet.pid)
        latencies.sort()
        print("meters: %d" % args.meters)
        print("running (all listening) after: %.2f s" % running)
        print("every meter answered a sign-on after: %.2f s" % all_answering)
        print("reads: %d sent, %d missed" % (len(latencies) + len(missed), len(missed)))
        if latencies:
            p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))]
            print("latency: median %.2f ms, p99 %.2f ms, max %.2f ms" %
                  (statistics.median(latencies) * 1000, p99 * 1000, latencies[-1] * 1000))
        print("resident memory: %.1f MB, %.0f KB per meter" %
              (rss / 1024, rss / args.meters))
    finally:
        fleet.send_signal(signal.SIGTERM)
        await fleet.wait()
        subprocess.run(["rm", "-rf", workdir], check=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--meters", type=int, default=1000)
    parser.add_argument("--seconds", type=int, default=60)
    args = parser.parse_args()
    asyncio.run(run(args))


if __name__ == "__main__":
    sys.exit(main())
