"""A meter killed (SIGKILL) right after acknowledging a token, before its settings files were
saved: the next start credits the token once, and the same token again is refused as used."""

import os
import socket
import signal
import subprocess
import tempfile
import time
import unittest

from bench_link_test import (ARDVANE, TIMEOUT_S, ControlClient, first_start, make_credit_token,
                             wait_for_line)

ACK = b"\x06"
ROUNDS = 4
AMOUNT = 10  # tenths of a unit a token


def write_token(sock, token):
    sock.sendall(b"\x01W\x02FFFF(" + token.encode() + b")\x03\x55")
    reply = sock.recv(1)
    if reply != ACK:
        raise AssertionError("no ACK: " + repr(reply))


class KillTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.workdir = self.dir.name
        first_start(self.workdir)
        self.control_path = os.path.join(self.workdir, "control.sock")
        self.journal = os.path.join(self.workdir, "ardv2_journal.log")

    def start(self):
        meter = subprocess.Popen(
            [ARDVANE, "--headless", "--workdir", self.workdir, "--listen", "127.0.0.1:0",
             "--control", self.control_path],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(meter.stderr.close)
        self.addCleanup(lambda: meter.poll() is None and meter.kill())
        line = wait_for_line(meter.stderr, "listening on ")
        self.assertIsNotNone(line)
        host, port = line.split("listening on ", 1)[1].rsplit(":", 1)
        self.assertIsNotNone(wait_for_line(meter.stderr, "running headless"))
        sock = socket.create_connection((host, int(port)), timeout=TIMEOUT_S)
        self.addCleanup(sock.close)
        return meter, sock

    def credit(self):
        control = ControlClient(self.control_path)
        try:
            answer = control.run("print MeterCreditBox")
        finally:
            control.close()
        self.assertEqual(answer[-1], "ok")
        return int(answer[0].split("=", 1)[1])

    def test_a_token_acknowledged_before_a_kill_is_credited_once(self):
        meter, sock = self.start()
        for n in range(ROUNDS):
            token = make_credit_token("%06X" % (0x5A45B0 + n), AMOUNT)
            write_token(sock, token)
            # The ACK went out once the token was in the journal; the files follow later.
            self.assertGreater(os.path.getsize(self.journal), 0)
            meter.send_signal(signal.SIGKILL)
            meter.wait(TIMEOUT_S)
            meter, sock = self.start()
            self.assertEqual(self.credit(), (n + 1) * AMOUNT)
            write_token(sock, token)
            self.assertEqual(self.credit(), (n + 1) * AMOUNT)
        meter.send_signal(signal.SIGTERM)
        self.assertEqual(meter.wait(TIMEOUT_S), 0)
        with open(os.path.join(self.workdir, "ardv2.INI"), encoding="latin-1") as f:
            self.assertIn("Credit=%d\n" % (ROUNDS * AMOUNT), f.read())
        self.assertEqual(os.path.getsize(self.journal), 0)


if __name__ == "__main__":
    unittest.main()
