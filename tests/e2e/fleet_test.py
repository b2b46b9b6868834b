"""A fleet of meters in one process: each meter on its own TCP port with its own decoder
reference number, credit and files, reached one by one through the control socket, and one
meter's fault leaving the others answering."""

import os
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
        self.fleet = subprocess.Popen(
            [ARDVANE, "--headless", "--fleet", str(FLEET), "--listen", "127.0.0.1:0",
             "--workdir", root, "--control", self.control_path],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(self.fleet.stderr.close)
        self.addCleanup(self.fleet.wait, TIMEOUT_S)
        self.addCleanup(lambda: self.fleet.poll() is None and self.fleet.kill())
        self.addresses = {}
        self.messages = []
        deadline = time.monotonic() + TIMEOUT_S
        while True:
            line = read_line(self.fleet.stderr, deadline)
            self.assertIsNotNone(line, "the fleet did not say it runs")
            self.messages.append(line)
            if "a fleet of" in line:
                break
            words = line.split()
            if words[0] == "meter" and "listening on" in line:
                host, port = words[-1].rsplit(":", 1)
                self.addresses[int(words[1])] = (host, int(port))

    def connect(self, meter):
        sock = socket.create_connection(self.addresses[meter])
        sock.settimeout(TIMEOUT_S)
        self.addCleanup(sock.close)
        return sock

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


if __name__ == "__main__":
    unittest.main()
