#!/usr/bin/env python3
"""Register reads per second on the meter's link, over TCP on loopback and over a
pseudo-terminal, side by side: one request at a time and 100 pipelined, each with and without
--trace. Starts the real ardvane binary headless for every case; talks to it with the standard
library only.

    bench/link_rate.py [BUILD_DIR] [--seconds S] [--rounds N]

BUILD_DIR holds the ardvane binary (default build-rel, else build); build it optimised:
    cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C build-rel ardvane
"""

import argparse
import os
import select
import socket
import subprocess
import sys
import tempfile
import time
import tty

READ_2000 = b"\x01R\x0220001\x03\x60"
REPLY_2000 = b"\x02(02)\x03\x2a"
PIPELINE = 100
TIMEOUT_S = 10


class Link:
    """Bytes to and from the meter, on a socket or a pseudo-terminal master."""

    def __init__(self, send, receive_fd):
        self.send = send
        self.fd = receive_fd

    def read_exactly(self, count):
        data = b""
        while len(data) < count:
            ready, _, _ = select.select([self.fd], [], [], TIMEOUT_S)
            if not ready:
                raise RuntimeError("the meter stopped answering after %d bytes" % len(data))
            chunk = os.read(self.fd, count - len(data))
            if not chunk:
                raise RuntimeError("the link closed")
            data += chunk
        return data


def start_meter(binary, workdir, transport_args, trace):
    args = [binary, "--headless", "--workdir", workdir, *transport_args]
    if trace:
        args += ["--trace", os.path.join(workdir, "trace.jsonl")]
    meter = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    address = None
    deadline = time.monotonic() + TIMEOUT_S
    while time.monotonic() < deadline:
        line = meter.stderr.readline()
        if not line:
            break
        if line.startswith("listening on "):
            address = line.split("listening on ", 1)[1].strip()
        if "running headless" in line:
            return meter, address
    meter.kill()
    raise RuntimeError("the meter did not start")


def first_start(binary, workdir):
    subprocess.run([binary, "--headless", "--script", "-", "--workdir", workdir],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    path = os.path.join(workdir, "ardv2.INI")
    with open(path, encoding="latin-1") as f:
        settings = f.read()
    with open(path, "w", encoding="latin-1") as f:
        f.write(settings.replace("CommPortEnabled=0", "CommPortEnabled=1"))


def measure(link, batch, seconds):
    """Reads per second, sending batch requests at a time, for about the given time."""
    request = READ_2000 * batch
    reply = REPLY_2000 * batch
    reads = 0
    start = time.perf_counter()
    while True:
        link.send(request)
        if link.read_exactly(len(reply)) != reply:
            raise RuntimeError("a wrong reply")
        reads += batch
        elapsed = time.perf_counter() - start
        if elapsed >= seconds:
            return reads / elapsed


def open_case(binary, workdir, transport, trace):
    """A started meter and the link to it; returns the link, the meter's process and what
    closes them."""
    first_start(binary, workdir)
    if transport == "tcp":
        meter, address = start_meter(binary, workdir, ["--listen", "127.0.0.1:0"], trace)
        host, port = address.rsplit(":", 1)
        sock = socket.create_connection((host, int(port)))
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        link = Link(sock.sendall, sock.fileno())
        closers = [sock.close]
    else:
        master, slave = os.openpty()
        tty.setraw(slave)
        meter, _ = start_meter(binary, workdir, ["--serial-device", os.ttyname(slave)], trace)

        def write_all(data, fd=master):
            while data:
                data = data[os.write(fd, data):]

        link = Link(write_all, master)
        closers = [lambda: os.close(master), lambda: os.close(slave)]

    def close():
        meter.terminate()
        meter.wait(TIMEOUT_S)
        for closer in closers:
            closer()

    return link, meter, close


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", nargs="?")
    parser.add_argument("--seconds", type=float, default=0.5, help="per measurement")
    parser.add_argument("--rounds", type=int, default=5)
    options = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    candidates = [options.build_dir] if options.build_dir else ["build-rel", "build"]
    binary = next((os.path.join(root, d, "ardvane") for d in candidates
                   if os.path.exists(os.path.join(root, d, "ardvane"))), None)
    if binary is None:
        sys.exit("no ardvane binary in " + " or ".join(candidates))

    print("reads/s of register 2000, best of %d rounds of %.1f s (%s)" %
          (options.rounds, options.seconds, binary))
    cases = [(transport, trace) for transport in ("pty", "tcp") for trace in (False, True)]
    rates = {case: [0.0, 0.0] for case in cases}
    with tempfile.TemporaryDirectory() as root_dir:
        links, closers = {}, []
        try:
            for case in cases:
                workdir = os.path.join(root_dir, "%s-%s" % case)
                os.mkdir(workdir)
                links[case], _, close = open_case(binary, workdir, *case)
                closers.append(close)
                measure(links[case], 1, 0.2)  # warm up
            # Round by round, every case in turn, so that a busy moment of the machine does
            # not fall on one case alone.
            for _ in range(options.rounds):
                for case in cases:
                    for i, batch in enumerate((1, PIPELINE)):
                        rate = measure(links[case], batch, options.seconds)
                        rates[case][i] = max(rates[case][i], rate)
        finally:
            for close in closers:
                close()
    print("%-6s %-6s %14s %14s" % ("link", "trace", "one at a time", "%d pipelined" % PIPELINE))
    for transport, trace in cases:
        one, piped = rates[transport, trace]
        print("%-6s %-6s %14.0f %14.0f" % (transport, "on" if trace else "off", one, piped))
    for i, mode in enumerate(("one at a time", "pipelined")):
        tcp_vs_pty = rates["tcp", False][i] / rates["pty", False][i]
        costs = [100 * (1 - rates[t, True][i] / rates[t, False][i]) for t in ("tcp", "pty")]
        print("%s: TCP at %.0f %% of the pty; --trace costs %.1f %% on TCP, %.1f %% on the pty" %
              (mode, 100 * tcp_vs_pty, *costs))


if __name__ == "__main__":
    main()
