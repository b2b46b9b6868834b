"""The real ardvane binary as a bench instrument: the link served on TCP to a pyserial
socket:// client, the JSON Lines trace of that session (on a full disk too), script lines from
standard input while the meter runs, the control socket, and the window ended by a signal."""

import errno
import json
import os
import select
import signal
import socket
import stat
import subprocess
import tempfile
import time
import unittest

import serial

BIN_DIR = os.environ["ARDVANE_BIN_DIR"]
ARDVANE = os.path.join(BIN_DIR, "ardvane")
TIMEOUT_S = 10


def make_credit_token(tid, amount):
    return subprocess.check_output(
        [os.path.join(BIN_DIR, "ardvane-token"), "make", "credit", "--ea", "07",
         "--key", "3C5A96E1F0B4D287", "--subclass", "0", "--tid", tid,
         "--amount", str(amount)], text=True).strip()


def first_start(workdir):
    """Writes the settings files, then switches the port on with firmware version 0102. A meter
    started on them opens its port: give it --listen or a pseudo-terminal, never the machine's
    own serial device (COM1 is /dev/ttyS0)."""
    subprocess.run([ARDVANE, "--headless", "--script", "-", "--workdir", workdir],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    path = os.path.join(workdir, "ardv2.INI")
    with open(path, encoding="latin-1") as f:
        settings = f.read()
    settings = settings.replace("CommPortEnabled=0", "CommPortEnabled=1")
    settings = settings.replace("[SUPPORT]\n", "[SUPPORT]\nFirmwareVersion=0102\n")
    with open(path, "w", encoding="latin-1") as f:
        f.write(settings)


def read_line(stream, deadline):
    """One line of a pipe, or None when nothing more comes before the deadline."""
    line = b""
    while not line.endswith(b"\n"):
        ready, _, _ = select.select([stream], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            return None
        byte = os.read(stream.fileno(), 1)
        if not byte:
            return None
        line += byte
    return line.decode("latin-1").rstrip("\n")


def wait_for_line(stream, text):
    deadline = time.monotonic() + TIMEOUT_S
    while True:
        line = read_line(stream, deadline)
        if line is None or text in line:
            return line


class ControlClient:
    """A connection to the control socket: one line out, its answer back."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX)
        self.sock.settimeout(TIMEOUT_S)
        self.sock.connect(path)
        self.pending = b""

    def run(self, line):
        """The answer's lines, up to and including "ok" or the error."""
        self.sock.sendall(line.encode() + b"\n")
        answer = []
        while not answer or not (answer[-1] == "ok" or answer[-1].startswith("error: ")):
            while b"\n" not in self.pending:
                chunk = self.sock.recv(4096)
                if not chunk:
                    raise AssertionError("control connection closed after " + repr(answer))
                self.pending += chunk
            text, self.pending = self.pending.split(b"\n", 1)
            answer.append(text.decode("latin-1"))
        return answer

    def close(self):
        self.sock.close()


class BenchLinkTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.workdir = self.dir.name
        first_start(self.workdir)

    def tearDown(self):
        self.dir.cleanup()

    def start(self, *args):
        meter = subprocess.Popen([ARDVANE, "--headless", "--workdir", self.workdir, *args],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE)
        for stream in (meter.stdin, meter.stdout, meter.stderr):
            self.addCleanup(stream.close)
        self.addCleanup(meter.wait, TIMEOUT_S)
        self.addCleanup(lambda: meter.poll() is None and meter.kill())
        return meter

    def test_a_pyserial_client_is_served_on_tcp_and_the_session_is_traced(self):
        trace = os.path.join(self.workdir, "trace.jsonl")
        control_path = os.path.join(self.workdir, "control.sock")
        meter = self.start("--listen", "127.0.0.1:0", "--trace", trace,
                           "--control", control_path)
        line = wait_for_line(meter.stderr, "listening on ")
        self.assertIsNotNone(line)
        address = line.split("listening on ", 1)[1]
        self.assertTrue(address.startswith("127.0.0.1:"), address)
        self.assertIsNotNone(wait_for_line(meter.stderr, "running headless"))

        token = make_credit_token("5A45B0", 100)
        link = serial.serial_for_url("socket://" + address, timeout=TIMEOUT_S)
        exchanges = [
            (b"/?!\r\n", b"/M000102\r\n"),
            (b"\x01R\x0220001\x03\x60", b"\x02(02)\x03\x2a"),
            (b"\x01W\x02FFFF(" + token.encode() + b")\x03\x55", b"\x06"),
        ]
        for request, reply in exchanges:
            link.write(request)
            self.assertEqual(link.read(len(reply)), reply, request)

        # A second client takes the line over: the first one is closed.
        second = serial.serial_for_url("socket://" + address, timeout=TIMEOUT_S)
        with self.assertRaises(serial.SerialException):
            link.read(1)
        link.close()
        link = second
        link.write(b"\x01R\x02FFFE1\x03\x60")
        self.assertEqual(link.read(7), b"\x02(01)\x03\x29")

        # The control socket: owner only; a token entered into the running meter.
        self.assertEqual(stat.S_IMODE(os.stat(control_path).st_mode), 0o600)
        control = ControlClient(control_path)
        self.assertEqual(control.run("print CreditDisplay"), ["CreditDisplay=10.0", "ok"])
        self.assertEqual(control.run("set TokenEntryBox " + make_credit_token("5A45B1", 50)),
                         ["ok"])
        self.assertEqual(control.run("click SendToken"), ["ok"])
        self.assertEqual(control.run("print CreditDisplay"), ["CreditDisplay=5.0", "ok"])
        self.assertEqual(control.run("frobnicate X"),
                         ["error: line 5: unknown action 'frobnicate'"])
        control.close()
        # A client that shuts down its sending side still gets every answer, a wait's too.
        half = socket.socket(socket.AF_UNIX)
        half.settimeout(TIMEOUT_S)
        half.connect(control_path)
        half.sendall(b"wait 50\nfrobnicate X\n")
        half.shutdown(socket.SHUT_WR)
        answers = b""
        while chunk := half.recv(4096):
            answers += chunk
        half.close()
        self.assertEqual(answers, b"ok\nerror: line 2: unknown action 'frobnicate'\n")
        # The token's acknowledgement went to the connected client.
        self.assertEqual(link.read(1), b"\x06")
        # The status bar shows the listener and its client (panel 4 was emptied by the token).
        control = ControlClient(control_path)
        self.assertEqual(control.run("print StatusBar1"),
                         ["StatusBar1= ComPort: 1| BAUD: 9600| Connected |" + address + "|", "ok"])
        control.close()
        link.close()

        meter.send_signal(signal.SIGTERM)
        self.assertEqual(meter.wait(TIMEOUT_S), 0)
        self.assertFalse(os.path.exists(control_path))

        with open(trace, encoding="ascii") as f:
            records = [json.loads(line) for line in f]
        # Each request once, with its bytes; none of the session's bytes were dropped.
        self.assertEqual([r for r in records if r.get("dir") == "rx" and "frame" not in r], [])
        frames = [(r["dir"], r["frame"], r.get("register")) for r in records if "frame" in r]
        self.assertEqual(frames[:6], [("rx", "sign-on", None), ("tx", "sign-on", None),
                                      ("rx", "read", "2000"), ("tx", "data", "2000"),
                                      ("rx", "write", "FFFF"), ("tx", "ack", "FFFF")])
        tokens = [r for r in records if "token" in r]
        self.assertEqual([(t["source"], t["tid"], t["accepted"], t["credit"]) for t in tokens],
                         [("link", "5A45B0", True, 10.0), ("token-box", "5A45B1", True, 15.0)])
        self.assertEqual(tokens[0]["token"], token)
        self.assertEqual((tokens[0]["class"], tokens[0]["subclass"], tokens[0]["token_status"]),
                         (0, 0, "01"))
        times = [r["t"] for r in records]
        self.assertEqual(times, sorted(times))

    def test_the_trace_on_a_full_disk_keeps_whole_lines_and_counts_what_was_lost(self):
        disk_dir = tempfile.TemporaryDirectory()
        self.addCleanup(disk_dir.cleanup)
        disk = disk_dir.name
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", disk],
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("cannot mount a small tmpfs here")
        self.addCleanup(subprocess.run, ["umount", "-l", disk])
        trace = os.path.join(disk, "trace.jsonl")
        control_path = os.path.join(self.workdir, "control.sock")
        meter = self.start("--listen", "127.0.0.1:0", "--trace", trace, "--control", control_path)
        address = wait_for_line(meter.stderr, "listening on ").split("listening on ", 1)[1]
        self.assertIsNotNone(wait_for_line(meter.stderr, "running headless"))
        link = serial.serial_for_url("socket://" + address, timeout=TIMEOUT_S)
        self.addCleanup(link.close)
        control = ControlClient(control_path)
        self.addCleanup(control.close)

        def read_2000(times=1):
            # Requests sent at once are handled at once: their records are written together,
            # more of them than the rest of a page of the disk holds.
            link.write(b"\x01R\x0220001\x03\x60" * times)
            self.assertEqual(link.read(7 * times), b"\x02(02)\x03\x2a" * times)

        def stderr_line(timeout_s):
            return read_line(meter.stderr, time.monotonic() + timeout_s)

        def whole_records():
            with open(trace, "rb") as f:
                text = f.read().decode("ascii")
            self.assertTrue(text.endswith("\n"), text[-80:])
            return [json.loads(line) for line in text.splitlines()]

        read_2000()
        while os.path.getsize(trace) == 0:
            time.sleep(0.05)
        filler = os.path.join(disk, "filler")
        with open(filler, "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"x" * 4096)
            except OSError as error:
                self.assertEqual(error.errno, errno.ENOSPC)

        read_2000(40)
        line = stderr_line(TIMEOUT_S)
        self.assertEqual(line, "ardvane: the trace '%s' stopped (No space left on device): "
                               "records are lost until it can be written again" % trace)
        self.assertEqual(control.run("print StatusBar1")[0].rsplit("|", 1)[1],
                         "Trace stopped: No space left on device")
        kept = whole_records()
        for _ in range(3):
            read_2000(40)
        self.assertIsNone(stderr_line(0.5))

        os.remove(filler)
        read_2000()
        line = stderr_line(TIMEOUT_S)
        lost = int(line.split(" after ", 1)[1].split()[0])
        self.assertEqual(line, "ardvane: the trace '%s' resumed after %d lost records"
                               % (trace, lost))
        self.assertEqual(control.run("print StatusBar1")[0].rsplit("|", 1)[1],
                         "Trace resumed: %d records lost" % lost)
        records = whole_records()
        self.assertEqual(records[:len(kept)], kept)
        gap = records[len(kept)]
        self.assertEqual((gap["event"], gap["records"]), ("lost", lost))
        # At least the three rounds sent on the full disk: each read and its reply.
        self.assertGreaterEqual(lost, 3 * 40 * 2)
        # The read after the gap is there: its request, with its bytes, and its reply.
        self.assertEqual([r.get("frame") for r in records[len(kept) + 1:]], ["read", "data"])
        times = [r["t"] for r in records]
        self.assertEqual(times, sorted(times))

    def test_the_window_ends_well_on_sigterm_and_sigint(self):
        config = tempfile.TemporaryDirectory()
        self.addCleanup(config.cleanup)
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=config.name,
                           HOME=config.name)
        placement = os.path.join(config.name, "Ardvane", "ardvane.conf")
        control_path = os.path.join(self.workdir, "control.sock")
        for signal_number in (signal.SIGTERM, signal.SIGINT):
            window = subprocess.Popen(
                [ARDVANE, "--workdir", self.workdir, "--listen", "127.0.0.1:0",
                 "--control", control_path],
                env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE)
            self.addCleanup(window.stderr.close)
            self.addCleanup(lambda w=window: w.poll() is None and w.kill())
            address = wait_for_line(window.stderr, "listening on ").split("listening on ", 1)[1]
            link = serial.serial_for_url("socket://" + address, timeout=TIMEOUT_S)
            link.write(b"\x01R\x0220001\x03\x60")
            self.assertEqual(link.read(7), b"\x02(02)\x03\x2a")
            control = ControlClient(control_path)
            self.assertEqual(control.run("print PageControl1"), ["PageControl1=HomeTab", "ok"])
            control.close()

            window.send_signal(signal_number)
            self.assertEqual(window.wait(TIMEOUT_S), 0, signal_number)
            link.close()
            self.assertFalse(os.path.exists(control_path))
            with open(placement) as f:
                self.assertIn("geometry=", f.read())
            os.remove(placement)

    def test_the_control_socket_leaves_another_file_alone(self):
        path = os.path.join(self.workdir, "notes.txt")
        with open(path, "w") as f:
            f.write("keep me\n")
        meter = self.start("--listen", "127.0.0.1:0", "--control", path)
        self.assertEqual(meter.wait(TIMEOUT_S), 2)
        self.assertIn("exists and is not a socket", meter.stderr.read().decode())
        with open(path) as f:
            self.assertEqual(f.read(), "keep me\n")

    def test_a_script_on_standard_input_runs_each_line_as_it_arrives(self):
        meter = self.start("--listen", "127.0.0.1:0", "--virtual-time", "--script", "-")
        meter.stdin.write(b"wait 3000\nprint CreditDisplay\n")
        meter.stdin.flush()
        deadline = time.monotonic() + TIMEOUT_S
        self.assertEqual(read_line(meter.stdout, deadline), "CreditDisplay=0.0")
        self.assertIsNone(meter.poll())
        meter.stdin.write(b"print TokenEntryBox\n")
        meter.stdin.close()
        self.assertEqual(read_line(meter.stdout, deadline), "TokenEntryBox=")
        self.assertEqual(meter.wait(TIMEOUT_S), 0)


if __name__ == "__main__":
    unittest.main()
