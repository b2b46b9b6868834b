"""Headless meters started for a test: one (Meter) or a fleet (Fleet), each reached over HTTP."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from ardvane.api import Api, MeterApi

START_TIMEOUT_S = 30


def find_binary(binary=None):
    """The ardvane program: binary, else $ARDVANE, else the one on PATH."""
    found = binary or os.environ.get("ARDVANE") or shutil.which("ardvane")
    if not found:
        raise FileNotFoundError("no ardvane: pass binary=, set ARDVANE or put it on PATH")
    return str(found)


def _option_args(options):
    """Keyword options as command-line options: trace="-" is --trace -, virtual_time=True is
    --virtual-time."""
    args = []
    for name, value in options.items():
        flag = "--" + name.replace("_", "-")
        if value is True:
            args.append(flag)
        elif value not in (None, False):
            args += [flag, str(value)]
    return args


class _Process:
    """A running ardvane whose stderr is read to its end by a thread, its lines kept."""

    def __init__(self, command, until):
        self.lines = []
        self._changed = threading.Condition()
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)
        threading.Thread(target=self._read, daemon=True).start()
        deadline = time.monotonic() + START_TIMEOUT_S
        with self._changed:
            while not any(until in line for line in self.lines):
                if self.process.poll() is not None and self._ended:
                    raise RuntimeError("ardvane ended with status %s: %s"
                                       % (self.process.returncode, "".join(self.lines)))
                if not self._changed.wait(max(0.0, deadline - time.monotonic())):
                    self.stop()
                    raise TimeoutError("ardvane did not start: %s" % "".join(self.lines))

    _ended = False

    def _read(self):
        for line in self.process.stderr:
            with self._changed:
                self.lines.append(line)
                self._changed.notify_all()
        with self._changed:
            self._ended = True
            self._changed.notify_all()

    def address(self, pattern):
        """HOST and PORT of the first stderr line matching pattern (HOST:PORT its group 1)."""
        for line in self.lines:
            match = re.search(pattern, line)
            if match:
                host, port = match.group(1).rsplit(":", 1)
                return host.strip("[]"), int(port)
        return None

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(START_TIMEOUT_S)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def _workdir(workdir):
    """The directory to use, and the temporary one to remove at the end (or None)."""
    if workdir is not None:
        os.makedirs(workdir, exist_ok=True)
        return str(workdir), None
    temporary = tempfile.mkdtemp(prefix="ardvane-")
    return temporary, temporary


class _Running:
    """A running ardvane process with its HTTP API and work directory: close() (or the end of
    a with block) stops it and removes a temporary work directory."""

    def __init__(self, process, api, workdir, temporary):
        self._process = process
        self.api = api
        self.workdir = workdir
        self._temporary = temporary

    def close(self):
        self.api.close()
        self._process.stop()
        if self._temporary:
            shutil.rmtree(self._temporary, ignore_errors=True)
            self._temporary = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Meter(_Running, MeterApi):
    """A headless meter: Meter.start() runs one; close() (or the end of a with block) stops
    it. Every endpoint of /meters/1 is a method (see MeterApi)."""

    def __init__(self, process, api, workdir, temporary, link_address):
        MeterApi.__init__(self, api, 1)
        _Running.__init__(self, process, api, workdir, temporary)
        # HOST:PORT of the serial link on TCP, when started with listen=True.
        self.link_address = link_address

    @classmethod
    def start(cls, workdir=None, listen=False, binary=None, **options):
        """Starts ardvane headless in workdir (a temporary directory by default) with --http
        on a free loopback port; with listen=True the link too (--listen), the comm port
        switched on first. Other options become command-line options (trace="-")."""
        binary = find_binary(binary)
        workdir, temporary = _workdir(workdir)
        command = [binary, "--headless", "--workdir", workdir, "--http", "127.0.0.1:0"]
        if listen:
            # The comm port is a setting that takes effect at the next start.
            subprocess.run([binary, "--headless", "--workdir", workdir, "--script", "-"],
                           input="check CommPortEnabled 1\n", text=True, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=START_TIMEOUT_S)
            command += ["--listen", "127.0.0.1:0"]
        until = "running headless" if "script" not in options else "http listening on"
        process = _Process(command + _option_args(options), until)
        host, port = process.address(r"http listening on (\S+)")
        link = process.address(r"^listening on (\S+)") if listen else None
        token = _read_token(options.get("http_token"))
        return cls(process, Api(host, port, token), workdir, temporary,
                   "%s:%d" % link if link else None)

    @property
    def link_url(self):
        """The link as Link takes it: socket://HOST:PORT."""
        return "socket://" + self.link_address

    @property
    def stderr_lines(self):
        return list(self._process.lines)

class Fleet(_Running):
    """N meters in one process (--fleet), each on its own link port, all on one HTTP port:
    fleet[i] is meter i (from 1)."""

    @classmethod
    def start(cls, size, workdir=None, binary=None, **options):
        binary = find_binary(binary)
        workdir, temporary = _workdir(workdir)
        command = [binary, "--headless", "--fleet", str(size), "--listen", "127.0.0.1:0",
                   "--http", "127.0.0.1:0", "--workdir", workdir] + _option_args(options)
        process = _Process(command, "a fleet of")
        host, port = process.address(r"http listening on (\S+)")
        return cls(process, Api(host, port, _read_token(options.get("http_token"))), workdir,
                   temporary)

    def __getitem__(self, number) -> MeterApi:
        return MeterApi(self.api, number)

    def meters(self):
        """The meters as /meters lists them."""
        return self.api.request("GET", "/meters")["meters"]


def _read_token(path):
    if not path:
        return None
    with open(path) as file:
        return file.readline().strip()
