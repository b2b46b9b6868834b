#!/usr/bin/env python3
"""The other end of the link comes, goes, floods or stops reading: the real binary over a
pseudo-terminal, TCP and the control socket."""

import errno
import json
import os
import signal
import socket
import subprocess
import tempfile
import time
import unittest

from bench_link_test import (ARDVANE, BIN_DIR, TIMEOUT_S, ControlClient, first_start,
                             wait_for_line)

SIGN_ON = (b"/?!\r\n", b"/M000102\r\n")
READ_2000 = (b"\x01R\x0220001\x03\x60", b"\x02(02)\x03\x2a")


def make_token(kind, *options):
    return subprocess.check_output(
        [os.path.join(BIN_DIR, "ardvane-token"), "make", kind, *options]).strip()


def cpu_seconds(pid):
    """User and system time of a process so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmHWM")


def read_exactly(read, count):
    """count bytes from read(n), which returns what has come (b"" for nothing yet or the end)."""
    data = b""
    deadline = time.monotonic() + TIMEOUT_S
    while len(data) < count and time.monotonic() < deadline:
        data += read(count - len(data))
    return data


def read_to_end(sock):
    """What comes until the peer closes: the bytes, and whether it closed."""
    data = b""
    try:
        while chunk := sock.recv(4096):
            data += chunk
    except ConnectionResetError:
        pass
    except socket.timeout:
        return data, False
    return data, True


def flood_until_closed(sock, request, limit_bytes):
    """Sends request over and over without reading; the bytes sent once the peer has closed the
    connection, or None when limit_bytes went out with the connection still open."""
    sock.setblocking(True)
    sock.settimeout(TIMEOUT_S)
    chunk = request * (65536 // len(request))
    sent = 0
    while sent < limit_bytes:
        try:
            sent += sock.send(chunk)
        except (BrokenPipeError, ConnectionResetError):
            return sent
        except socket.timeout:
            return None
    return None


class LinkPeerTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.workdir = self.dir.name
        self.addCleanup(self.dir.cleanup)
        first_start(self.workdir)
        self.trace = os.path.join(self.workdir, "trace.jsonl")
        self.control_path = os.path.join(self.workdir, "control.sock")

    def start(self, *args):
        """The meter headless with a trace and a control socket, once it runs."""
        meter = subprocess.Popen(
            [ARDVANE, "--headless", "--workdir", self.workdir, "--trace", self.trace,
             "--control", self.control_path, *args],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(meter.stderr.close)
        self.addCleanup(lambda: meter.poll() is None and meter.kill() or meter.wait())
        self.assertIsNotNone(wait_for_line(meter.stderr, "running headless"))
        return meter

    def address(self):
        control = ControlClient(self.control_path)
        status = control.run("print StatusBar1")[0]
        control.close()
        host, port = status.split("|")[3].rsplit(":", 1)
        return host, int(port)

    def connect(self):
        sock = socket.create_connection(self.address(), timeout=TIMEOUT_S)
        self.addCleanup(sock.close)
        return sock

    def exchange(self, sock, request, reply):
        sock.sendall(request)
        self.assertEqual(read_exactly(sock.recv, len(reply)), reply, request)

    def read_trace(self):
        with open(self.trace, "rb") as f:
            return f.read()

    def stop(self, meter):
        """Ends the meter and returns its trace's line records as (line, reason)."""
        meter.send_signal(signal.SIGTERM)
        self.assertEqual(meter.wait(TIMEOUT_S), 0)
        records = [json.loads(line) for line in self.read_trace().splitlines()]
        return [(r["line"], r.get("reason", "")) for r in records if "line" in r]

    def test_a_device_that_hangs_up_is_left_idle_and_opened_again_when_it_returns(self):
        path = os.path.join(self.workdir, "line")

        def new_pty():
            master, slave = os.openpty()
            if os.path.lexists(path):
                os.unlink(path)
            os.symlink(os.ttyname(slave), path)
            os.close(slave)
            return master

        master = new_pty()
        meter = self.start("--serial-device", path)
        read = lambda n: os.read(master, n)
        os.write(master, SIGN_ON[0])
        self.assertEqual(read_exactly(read, len(SIGN_ON[1])), SIGN_ON[1])

        os.close(master)
        line = wait_for_line(meter.stderr, "hung up")
        self.assertIsNotNone(line)
        self.assertIn(path, line)
        before = cpu_seconds(meter.pid)
        time.sleep(2)
        self.assertLess(cpu_seconds(meter.pid) - before, 0.05)

        master = new_pty()
        self.addCleanup(os.close, master)
        self.assertIsNotNone(wait_for_line(meter.stderr, path + " opened again"))
        os.write(master, SIGN_ON[0])
        self.assertEqual(read_exactly(read, len(SIGN_ON[1])), SIGN_ON[1])

        control = ControlClient(self.control_path)
        self.assertEqual(control.run("print CommsBox"),
                         ["CommsBox=Serial device %s hung up; it is opened again when it returns"
                          % path, "CommsBox=Serial device %s opened again" % path, "ok"])
        self.assertEqual(control.run("print StatusBar1"),
                         ["StatusBar1= ComPort: 1| BAUD: 9600| Not Connected ||IDRequest", "ok"])
        control.close()
        self.assertEqual(self.stop(meter), [("hung-up", ""), ("reopened", "")])

    def test_a_new_client_takes_the_line_over_and_the_old_ones_half_frame_is_dropped(self):
        meter = self.start("--listen", "127.0.0.1:0")
        first = self.connect()
        self.exchange(first, *READ_2000)
        # The first client starts a sign-on and goes silent. The noise before it is traced at
        # once: the meter has read the sign-on's start with it.
        first.sendall(b"x/")
        deadline = time.monotonic() + TIMEOUT_S
        while b'"text":"x","dropped":"noise"' not in self.read_trace():
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.05)

        second = self.connect()
        self.assertEqual(read_to_end(first), (b"", True))
        self.exchange(second, *READ_2000)
        self.exchange(second, *SIGN_ON)

        taker = "%s:%d" % second.getsockname()
        self.assertEqual(self.stop(meter),
                         [("connected", ""), ("closed", "taken over by " + taker), ("connected", "")])
        self.assertIn(b'"text":"/","dropped":"line-closed"}', self.read_trace())

    def test_a_half_closed_client_gets_every_reply(self):
        meter = self.start("--listen", "127.0.0.1:0")
        # The display test holds the display for a while, events running, before its ACK.
        token = make_token("test", "--control", "2")
        requests = [SIGN_ON, READ_2000, (b"\x01W\x02FFFF(" + token + b")\x03\x55", b"\x06")]
        client = self.connect()
        client.sendall(b"".join(request for request, _ in requests))
        client.shutdown(socket.SHUT_WR)
        self.assertEqual(read_to_end(client), (b"".join(reply for _, reply in requests), True))
        self.assertEqual(self.stop(meter), [("connected", ""), ("closed", "")])

    def test_a_client_that_never_reads_is_closed_at_the_bound(self):
        meter = self.start("--listen", "127.0.0.1:0")
        client = socket.socket()
        client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        client.connect(self.address())
        self.addCleanup(client.close)
        peak_before = peak_rss_mb(meter.pid)
        self.assertIsNotNone(flood_until_closed(client, READ_2000[0], 256 << 20))
        self.assertLess(peak_rss_mb(meter.pid) - peak_before, 32)

        # The line is free for the next client.
        self.exchange(self.connect(), *READ_2000)
        lines = self.stop(meter)
        self.assertEqual(lines[:2], [("connected", ""),
                                     ("closed", "more than 1 MB of replies unread")])

    def test_a_control_client_that_never_reads_is_closed_at_the_bound(self):
        meter = self.start("--listen", "127.0.0.1:0")
        client = socket.socket(socket.AF_UNIX)
        client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        client.connect(self.control_path)
        self.addCleanup(client.close)
        peak_before = peak_rss_mb(meter.pid)
        self.assertIsNotNone(flood_until_closed(client, b"print StatusBar1\n", 256 << 20))
        self.assertLess(peak_rss_mb(meter.pid) - peak_before, 32)

        # So is one that floods lines behind a long wait.
        flooder = socket.socket(socket.AF_UNIX)
        flooder.connect(self.control_path)
        self.addCleanup(flooder.close)
        flooder.sendall(b"wait 60000\n")
        self.assertIsNotNone(flood_until_closed(flooder, b"print StatusBar1\n", 256 << 20))
        self.assertLess(peak_rss_mb(meter.pid) - peak_before, 32)

        # Other clients are answered.
        control = ControlClient(self.control_path)
        self.assertEqual(control.run("print CreditDisplay"), ["CreditDisplay=0.0", "ok"])
        control.close()
        self.stop(meter)

    def test_headless_a_named_device_that_does_not_open_ends_the_start(self):
        missing = os.path.join(self.workdir, "no-such-tty")
        cases = [
            (["--headless", "--serial-device", missing], 1),
            (["--headless", "--port", "1=" + missing], 1),
            (["--headless", "--script", "-", "--serial-device", missing], 1),
            # The window shows its message box and goes on.
            (["--screenshot", os.path.join(self.workdir, "shot.png"), "--serial-device", missing],
             0),
        ]
        for args, status in cases:
            run = subprocess.run([ARDVANE, "--workdir", self.workdir, *args],
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=TIMEOUT_S)
            self.assertEqual(run.returncode, status, (args, run.stderr))
            failure = "ardvane: cannot open the serial device %s: %s" % (
                missing, os.strerror(errno.ENOENT))
            self.assertEqual(failure in run.stderr, status == 1, (args, run.stderr))


if __name__ == "__main__":
    unittest.main()
