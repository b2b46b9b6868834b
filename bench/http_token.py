#!/usr/bin/env python3
"""Compares a credit token entered over HTTP (POST /meters/1/tokens, answered with the token's
record) with the same kind of token written to register FFFF on the TCP link (answered by the
ACK), on one meter, the two alternating token by token. Prints the median and 90th percentile
of each and the median difference.

    bench/http_token.py BUILD_DIR [--tokens N]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "clients",
                                "python"))
from ardvane import Link, Meter  # noqa: E402

KEY = "3C5A96E1F0B4D287"


def tokens(build, count):
    """count credit tokens of 0.1 for a fresh meter, each with a new identifier."""
    tool = os.path.join(build, "ardvane-token")
    return [subprocess.check_output([tool, "make", "credit", "--ea", "07", "--key", KEY,
                                     "--subclass", "0", "--tid", "%06X" % (0x5A45B0 + i),
                                     "--amount", "1"], text=True).strip()
            for i in range(count)]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--tokens", type=int, default=200)
    args = parser.parse_args()
    made = tokens(args.build, 2 * args.tokens)
    http_ms, link_ms = [], []
    with tempfile.TemporaryDirectory(dir=args.build) as workdir, \
            Meter.start(workdir=workdir, listen=True,
                        binary=os.path.join(args.build, "ardvane")) as meter, \
            Link(meter.link_url) as link:
        meter.state()  # the HTTP connection is open before the first measurement
        for i in range(args.tokens):
            start = time.perf_counter()
            assert meter.enter_token(made[2 * i]).accepted
            http_ms.append((time.perf_counter() - start) * 1000)
            # The meter acknowledges every token on the link while its port is on.
            assert link.read_reply() == b"\x06"
            start = time.perf_counter()
            assert link.write_token(made[2 * i + 1])
            link_ms.append((time.perf_counter() - start) * 1000)
    for name, values in (("HTTP POST /tokens", http_ms), ("link FFFF to ACK", link_ms)):
        print("%-18s median %.2f ms, 90th percentile %.2f ms"
              % (name, statistics.median(values), percentile(values, 0.9)))
    print("HTTP costs %.2f ms more (median)" % (statistics.median(http_ms) -
                                                 statistics.median(link_ms)))


if __name__ == "__main__":
    main()
