"""Waits that end in their own time: one control client's wait, or one meter's display test,
never holds up another that started earlier and is due earlier."""

import os
import selectors
import subprocess
import tempfile
import time
import unittest

from bench_link_test import ARDVANE, BIN_DIR, TIMEOUT_S, ControlClient, read_line


def test_token(control):
    return subprocess.check_output(
        [os.path.join(BIN_DIR, "ardvane-token"), "make", "test", "--control", control],
        text=True).strip()


def answer_order(clients):
    """The names of the clients in the order their answers ("ok" or an error) came in."""
    order = []
    selector = selectors.DefaultSelector()
    for name, client in clients.items():
        selector.register(client.sock, selectors.EVENT_READ, name)
    deadline = time.monotonic() + 3 * TIMEOUT_S
    while len(order) < len(clients) and time.monotonic() < deadline:
        for key, _ in selector.select(timeout=1):
            client = clients[key.data]
            chunk = client.sock.recv(4096)
            if not chunk:
                raise AssertionError(key.data + " was closed")
            client.pending += chunk
            if b"ok\n" in client.pending or b"error: " in client.pending:
                client.pending = client.pending.partition(b"ok\n")[2]
                order.append(key.data)
                selector.unregister(client.sock)
    return order


class WaitOrderTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.control_path = os.path.join(self.dir.name, "fleet.sock")
        self.fleet = subprocess.Popen(
            [ARDVANE, "--headless", "--fleet", "2", "--listen", "127.0.0.1:0",
             "--workdir", self.dir.name, "--control", self.control_path],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(self.fleet.stderr.close)
        self.addCleanup(self.fleet.wait, TIMEOUT_S)
        self.addCleanup(self.fleet.terminate)
        deadline = time.monotonic() + TIMEOUT_S
        while "a fleet of" not in (read_line(self.fleet.stderr, deadline) or "a fleet of"):
            pass
        self.first = ControlClient(self.control_path)
        self.second = ControlClient(self.control_path)
        for client in (self.first, self.second):
            self.addCleanup(client.close)

    def test_control_clients_waits_end_in_time_order(self):
        self.first.sock.sendall(b"meter 1 wait 500\n")
        time.sleep(0.1)
        self.second.sock.sendall(b"meter 2 wait 3000\n")
        self.assertEqual(answer_order({"first": self.first, "second": self.second}),
                         ["first", "second"])

    def test_one_meters_display_test_does_not_hold_up_anothers(self):
        # The latch test shows for a second, the display test for two.
        self.assertEqual(self.first.run("meter 1 set TokenEntryBox " + test_token("1"))[-1], "ok")
        self.assertEqual(self.second.run("meter 2 set TokenEntryBox " + test_token("2"))[-1], "ok")
        started = time.monotonic()
        self.first.sock.sendall(b"meter 1 click SendToken\n")
        time.sleep(0.2)
        self.second.sock.sendall(b"meter 2 click SendToken\n")
        self.assertEqual(answer_order({"first": self.first, "second": self.second}),
                         ["first", "second"])
        # A click's answer comes once its handler ended, display test and all.
        self.assertGreaterEqual(time.monotonic() - started, 2.0)


if __name__ == "__main__":
    unittest.main()
