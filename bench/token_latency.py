#!/usr/bin/env python3
"""Latency of an accepted credit token on a pseudo-terminal: the time from writing the last
byte of a write of register FFFF to reading the meter's ACK. Starts the real ardvane binary
headless with a fresh working directory inside BUILD_DIR (so on the build directory's file
system), writes N credit tokens of 1 unit with rising identifiers one after another, and prints
the median, 90th and 99th percentile, and the processor time that the meter spent per token
(which a busy machine disturbs less than the latency).

    bench/token_latency.py BUILD_DIR [BUILD_DIR...] [--tokens N] [--pause S]

With several build directories, one meter of each runs at once and they take the tokens in
turn, so that a busy moment of the machine does not fall on one build alone. --pause waits S
seconds after each round of tokens, as a head-end spaces them (the meter reads a settings file
written in the current or the previous second again, to tell a change within the file system's
timestamp resolution; tokens more than 2 s apart show the cost without those reads).

Each BUILD_DIR holds ardvane and ardvane-token; build them optimised:
    cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
    ninja -C build-rel ardvane ardvane-token
"""

import argparse
import contextlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

from link_rate import open_case

ACK = b"\x06"
FIRST_TID = 0x5A45B1


def credit_token(token_tool, tid):
    return subprocess.run(
        [token_tool, "make", "credit", "--ea", "07", "--key", "3C5A96E1F0B4D287",
         "--subclass", "0", "--tid", "%06X" % tid, "--amount", "1"],
        check=True, capture_output=True, text=True).stdout.strip()


def file_system(path):
    return subprocess.run(["df", "--output=fstype", path], check=True, capture_output=True,
                          text=True).stdout.split()[-1]


def percentile(sorted_values, fraction):
    return sorted_values[min(len(sorted_values) - 1, int(fraction * len(sorted_values)))]


def cpu_seconds(pid):
    """The processor time that the process's threads have run, in seconds."""
    total = 0
    task_dir = "/proc/%d/task" % pid
    for thread in os.listdir(task_dir):
        with open(os.path.join(task_dir, thread, "schedstat")) as f:
            total += int(f.read().split()[0])
    return total / 1e9


def requests_for(token_tool, count):
    """Writes of register FFFF, each carrying the next credit token."""
    requests = []
    for tid in range(FIRST_TID, FIRST_TID + count):
        request = b"\x01W\x02FFFF(" + credit_token(token_tool, tid).encode() + b")\x03"
        bcc = 0
        for byte in request[1:]:
            bcc ^= byte
        requests.append(request + bytes([bcc]))
    return requests


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dirs", nargs="+", metavar="BUILD_DIR")
    parser.add_argument("--tokens", type=int, default=200)
    parser.add_argument("--pause", type=float, default=0.0, metavar="S")
    options = parser.parse_args()
    if options.tokens < 1:
        sys.exit("--tokens must be at least 1")
    build_dirs = [os.path.abspath(d) for d in options.build_dirs]
    for build_dir in build_dirs:
        for program in ("ardvane", "ardvane-token"):
            if not os.access(os.path.join(build_dir, program), os.X_OK):
                sys.exit("no %s in %s; build it first" % (program, build_dir))
    requests = requests_for(os.path.join(build_dirs[0], "ardvane-token"), options.tokens)

    with contextlib.ExitStack() as stack:
        links, meters, fs_types = [], [], []
        for build_dir in build_dirs:
            workdir = stack.enter_context(
                tempfile.TemporaryDirectory(dir=build_dir, prefix="token-latency."))
            fs_types.append(file_system(workdir))
            link, meter, close = open_case(os.path.join(build_dir, "ardvane"), workdir, "pty",
                                           False)
            stack.callback(close)
            links.append(link)
            meters.append(meter)
        latencies = [[] for _ in build_dirs]
        cpu_before = [cpu_seconds(meter.pid) for meter in meters]
        for number, request in enumerate(requests):
            for link, times in zip(links, latencies):
                link.send(request)
                sent = time.perf_counter()
                reply = link.read_exactly(1)
                times.append(1000 * (time.perf_counter() - sent))
                if reply != ACK:
                    sys.exit("token %d: reply %r instead of ACK" % (number, reply))
            time.sleep(options.pause)
        cpu = [cpu_seconds(meter.pid) - before for meter, before in zip(meters, cpu_before)]

    print("accepted credit tokens on a pty, last request byte to ACK, %d tokens, %g s apart:" %
          (options.tokens, options.pause))
    for build_dir, fs_type, times, seconds in zip(build_dirs, fs_types, latencies, cpu):
        times.sort()
        print("%s (working directory on %s): median %.3f ms, p90 %.3f ms, p99 %.3f ms; "
              "processor time %.3f ms a token" %
              (build_dir, fs_type, statistics.median(times), percentile(times, 0.90),
               percentile(times, 0.99), 1000 * seconds / options.tokens))


if __name__ == "__main__":
    main()
