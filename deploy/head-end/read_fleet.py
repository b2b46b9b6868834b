#!/usr/bin/env python3
"""A head-end's first look at a fleet: signs on to every meter and reads its decoder reference
number (register 2006) over TCP, then prints one summary line.

    read_fleet.py --host fleet --first-port 20001 --meters 50 [--wait 30] [--since EPOCH]

Meter i serves port FIRST_PORT + i - 1. A meter that does not accept a connection yet (the
fleet still starting) is tried again until --wait seconds have passed since the start. The
summary says how long after the start the first and the last reply came; the start is this
program's own start, or the moment --since gives (seconds since the epoch, as `date +%s.%N`
prints it), such as the fleet's start. Exit status 0 when every meter answered as a meter
does, 1 otherwise (stderr names each meter that did not).

Standard library only, so any Python 3 runs it.
"""

import argparse
import socket
import sys
import time

SOH, STX, ETX, ACK, NAK = b"\x01", b"\x02", b"\x03", b"\x06", b"\x15"
SIGN_ON = b"/?!\r\n"
REPLY_TIMEOUT_S = 5


def request(link, data, complete):
    """Sends a request and reads its reply until complete(reply) holds."""
    link.sendall(data)
    reply = b""
    while not complete(reply):
        chunk = link.recv(256)
        if not chunk:
            raise ConnectionError("the meter closed the connection after %r" % reply)
        reply += chunk
    return reply


def bcc(data):
    """The block check character: the XOR of every byte of data."""
    value = 0
    for byte in data:
        value ^= byte
    return bytes([value])


def sign_on(link):
    """The identification a meter answers a sign-on with: /M, digits of its number, its
    firmware version."""
    reply = request(link, SIGN_ON, lambda r: r.endswith(b"\r\n"))
    if not reply.startswith(b"/M"):
        raise ValueError("not a sign-on reply: %r" % reply)
    return reply[:-2].decode("latin-1")


def read_register(link, register):
    """The value of a register: a read request SOH R STX register 1 ETX BCC, answered
    STX ( value ) ETX BCC, the BCC covering ( and the value; NAK when refused."""
    body = b"R" + STX + register.encode("ascii") + b"1" + ETX
    reply = request(link, SOH + body + bcc(body),
                    lambda r: r == NAK or (len(r) >= 2 and r[-2:-1] == ETX))
    if reply == NAK:
        raise ValueError("register %s refused (NAK)" % register)
    if not (reply.startswith(STX + b"(") and reply[-3:-2] == b")"
            and reply[-1:] == bcc(reply[1:-3])):
        raise ValueError("not a data reply: %r" % reply)
    return reply[2:-3].decode("latin-1")


def write_register(link, register, value):
    """Writes value to a register: SOH W STX register ( value ) ETX BCC, the BCC the XOR of
    every byte after SOH. Returns the meter's answer, ACK or NAK."""
    body = b"W" + STX + register.encode("ascii") + b"(" + value.encode("latin-1") + b")" + ETX
    return request(link, SOH + body + bcc(body), len)


def luhn_valid(number):
    """Whether the last digit of number is the Luhn check digit of the others."""
    total = 0
    for position, digit in enumerate(reversed(number)):
        value = int(digit) * (2 if position % 2 == 1 else 1)
        total += value - 9 if value > 9 else value
    return number.isdigit() and total % 10 == 0


def read_meter(host, port, deadline):
    """Signs on to the meter at host:port and reads its decoder reference number. A meter that
    is not serving yet (the connection refused, or closed at once by a port forwarder in front
    of it) is tried again while the deadline allows."""
    while True:
        try:
            with socket.create_connection((host, port), timeout=REPLY_TIMEOUT_S) as link:
                identification = sign_on(link)
                number = read_register(link, "2006")
            break
        except OSError:
            if time.monotonic() >= deadline:
                raise
            time.sleep(0.02)
    if not luhn_valid(number):
        raise ValueError("decoder reference number %r fails its check digit" % number)
    return identification, number


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--host", required=True, help="the fleet's host name or address")
    parser.add_argument("--first-port", type=int, required=True, help="meter 1's port")
    parser.add_argument("--meters", type=int, required=True, help="how many meters to read")
    parser.add_argument("--wait", type=float, default=30,
                        help="seconds to keep trying a meter that refuses (default 30)")
    parser.add_argument("--since", type=float,
                        help="the start, in seconds since the epoch (default: now)")
    options = parser.parse_args()

    # Times are taken on the monotonic clock, the start carried over from the epoch's.
    start = time.monotonic() - (time.time() - options.since if options.since else 0)
    deadline = time.monotonic() + options.wait
    replies = []
    numbers = set()
    for meter in range(1, options.meters + 1):
        port = options.first_port + meter - 1
        try:
            identification, number = read_meter(options.host, port, deadline)
        except (OSError, ValueError) as error:
            print("meter %d (%s:%d): %s" % (meter, options.host, port, error), file=sys.stderr)
            continue
        replies.append(time.monotonic() - start)
        numbers.add(number)
        print("meter %d (%s:%d): %s, decoder reference number %s"
              % (meter, options.host, port, identification, number))

    last_port = options.first_port + options.meters - 1
    timing = (", first reply %.2f s and last %.2f s after the start" % (replies[0], replies[-1])
              if replies else "")
    print("read %d of %d meters at %s:%d-%d, %d distinct decoder reference numbers%s"
          % (len(replies), options.meters, options.host, options.first_port, last_port,
             len(numbers), timing))
    return 0 if len(replies) == options.meters == len(numbers) else 1


if __name__ == "__main__":
    sys.exit(main())
