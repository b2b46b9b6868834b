"""A fleet of meters in one process: each meter on its own TCP port with its own decoder
reference number, credit and files, reached one by one through the control socket, and one
meter's fault leaving the others answering."""

import os
import resource
import socket
import subprocess
import tempfile
import time
import unittest

from bench_link_test import ARDVANE, TIMEOUT_S, ControlClient, make_credit_token, read_line

FLEET = 20
DAMAGED = 3  # its main settings file is junk: kept as a copy, the meter starts afresh
BLOCKED = 7  # a directory stands where its main settings file belongs: it cannot start


def luhn_digit(digits):
    total = 0
    for position, digit in enumerate(reversed(digits)):
        value = int(digit) * (2 if position % 2 == 0 else 1)
        total += value - 9 if value > 9 else value
    return str((10 - total % 10) % 10)


def decoder_reference_number(meter):
    digits = "%010d" % (meter - 1)
    return digits + luhn_digit(digits)


def request(sock, data, complete):
    """Sends a request and reads its reply until complete(reply) holds."""
    sock.sendall(data)
    reply = b""
    while not complete(reply):
        chunk = sock.recv(256)
        if not chunk:
            raise AssertionError("connection closed after " + repr(reply))
        reply += chunk
    return reply


def read_register(sock, register):
    """The value of a data reply: STX ( value ) ETX BCC."""
    reply = request(sock, b"\x01R\x02" + register.encode() + b"1\x03\x60",
                    lambda r: r[-2:-1] == b"\x03" or r == b"\x15")
    return reply[2:-3].decode("latin-1")


def start_fleet(test, size, root, *args, limit=None):
    """Starts a fleet of size meters in root under an open-files limit when one is given, and
    reads stderr until the fleet says it runs. Returns the process, each meter's address and
    the lines read."""
    command = [ARDVANE, "--headless", "--fleet", str(size), "--listen", "127.0.0.1:0",
               "--workdir", root, *args]
    if limit is not None:
        command = ["sh", "-c", 'ulimit -n %d && exec "$0" "$@"' % limit, *command]
    fleet = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    test.addCleanup(fleet.stderr.close)
    test.addCleanup(fleet.wait, TIMEOUT_S)
    test.addCleanup(lambda: fleet.poll() is None and fleet.kill())
    addresses = {}
    messages = []
    deadline = time.monotonic() + TIMEOUT_S
    while True:
        line = read_line(fleet.stderr, deadline)
        test.assertIsNotNone(line, "the fleet did not say it runs: %r" % messages)
        messages.append(line)
        if "a fleet of" in line:
            return fleet, addresses, messages
        words = line.split()
        if words[0] == "meter" and "listening on" in line:
            host, port = words[-1].rsplit(":", 1)
            addresses[int(words[1])] = (host, int(port))


def connect(test, address):
    sock = socket.create_connection(address)
    sock.settimeout(TIMEOUT_S)
    test.addCleanup(sock.close)
    return sock


class FleetTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        root = self.dir.name
        os.makedirs(os.path.join(root, "meter-%04d" % DAMAGED))
        with open(os.path.join(root, "meter-%04d" % DAMAGED, "ardv2.INI"), "wb") as f:
            f.write(b"\x00\xff junk")
        os.makedirs(os.path.join(root, "meter-%04d" % BLOCKED, "ardv2.INI"))
        self.control_path = os.path.join(root, "fleet.sock")
        self.fleet, self.addresses, self.messages = start_fleet(
            self, FLEET, root, "--control", self.control_path)

    def connect(self, meter):
        return connect(self, self.addresses[meter])

    def test_each_meter_answers_on_its_own_port_with_its_own_number_and_credit(self):
        self.assertEqual(sorted(self.addresses), [m for m in range(1, FLEET + 1) if m != BLOCKED])
        self.assertIn("a fleet of %d meters is running" % (FLEET - 1), self.messages[-1])
        self.assertTrue(any(line.startswith("meter %d did not start" % BLOCKED)
                            for line in self.messages), self.messages)
        self.assertTrue(any(line.startswith("meter %d message: " % DAMAGED) and "damaged" in line
                            for line in self.messages), self.messages)

        links = {meter: self.connect(meter) for meter in self.addresses}
        for meter, link in links.items():
            drn = decoder_reference_number(meter)
            # A fresh meter has no firmware version yet: "NULL" after the number's digits.
            self.assertEqual(request(link, b"/?!\r\n", lambda r: r.endswith(b"\r\n")),
                             b"/M" + drn[:2].encode() + b"NULL\r\n")
            self.assertEqual(read_register(link, "2006"), drn, meter)

        # Two meters, two tokens of the same identifier: each keeps its own credit.
        for meter, amount in ((1, 100), (FLEET, 250)):
            token = make_credit_token("5A45B0", amount)
            reply = request(links[meter], b"\x01W\x02FFFF(" + token.encode() + b")\x03\x55", len)
            self.assertEqual(reply, b"\x06")
        control = ControlClient(self.control_path)
        self.addCleanup(control.close)
        self.assertEqual(control.run("meter 1 print MeterCreditBox"), ["MeterCreditBox=100", "ok"])
        self.assertEqual(control.run("meter %d print MeterCreditBox" % FLEET),
                         ["MeterCreditBox=250", "ok"])
        self.assertEqual(control.run("meter 2 print MeterCreditBox"), ["MeterCreditBox=0", "ok"])
        self.assertEqual(control.run("meter %d print MeterCreditBox" % BLOCKED),
                         ["error: line 4: meter %d did not start" % BLOCKED])
        self.assertEqual(control.run("print MeterCreditBox"),
                         ["error: line 5: a fleet's line starts with 'meter N ', N from 1 to %d"
                          % FLEET])


class FleetDescriptorsTest(unittest.TestCase):
    """What a fleet does with too few open files."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def test_a_fleet_beyond_the_limit_is_refused_and_the_largest_that_fits_runs(self):
        run = subprocess.run(
            ["sh", "-c", 'ulimit -n 64 && exec "$0" "$@"', ARDVANE, "--headless", "--fleet",
             "100", "--listen", "127.0.0.1:0", "--workdir", self.dir.name],
            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=TIMEOUT_S)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stderr, "ardvane: a fleet of 100 meters needs 340 open files, but the "
                                     "limit is 64 (ulimit -n); at most 8 meters fit\n")
        self.assertEqual(os.listdir(self.dir.name), [])

        # The size named runs, and every meter serves a client at once.
        fleet, addresses, _ = start_fleet(self, 8, self.dir.name, limit=64)
        links = {meter: connect(self, address) for meter, address in addresses.items()}
        self.assertEqual(len(links), 8)
        for meter, link in links.items():
            self.assertEqual(read_register(link, "2006"), decoder_reference_number(meter))
        fleet.terminate()
        self.assertEqual(fleet.wait(TIMEOUT_S), 0)

    def test_a_meter_that_cannot_accept_is_named_and_the_others_go_on(self):
        fleet, addresses, _ = start_fleet(self, 2, self.dir.name)
        second = connect(self, addresses[2])
        self.assertEqual(read_register(second, "2006"), decoder_reference_number(2))
        # Not one descriptor more: the next client cannot be accepted.
        descriptors = {int(name) for name in os.listdir("/proc/%d/fd" % fleet.pid)}
        lowest_free = min(set(range(len(descriptors) + 1)) - descriptors)
        limit = resource.prlimit(fleet.pid, resource.RLIMIT_NOFILE)
        resource.prlimit(fleet.pid, resource.RLIMIT_NOFILE, (lowest_free, limit[1]))
        first = connect(self, addresses[1])
        first.sendall(b"\x01R\x0220061\x03\x60")
        deadline = time.monotonic() + TIMEOUT_S
        self.assertRegex(read_line(fleet.stderr, deadline),
                         r"^meter 1 cannot accept a client \(.+\); trying again every second$")
        # It waits without spinning, and meter 2 answers meanwhile (a break needs no file).
        used = cpu_seconds(fleet.pid)
        self.assertEqual(request(second, b"\x01B", len), b"\x06")
        time.sleep(1.5)
        self.assertLess(cpu_seconds(fleet.pid) - used, 0.5)

        resource.prlimit(fleet.pid, resource.RLIMIT_NOFILE, limit)
        self.assertEqual(read_line(fleet.stderr, deadline), "meter 1 accepts clients again")
        reply = request(first, b"", lambda r: r[-2:-1] == b"\x03")
        self.assertEqual(reply[2:-3].decode(), decoder_reference_number(1))
        self.assertEqual(read_register(second, "2006"), decoder_reference_number(2))


def cpu_seconds(pid):
    """The processor time a process has used."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


if __name__ == "__main__":
    unittest.main()
