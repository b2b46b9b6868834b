"""The meter's framed serial protocol, over TCP (--listen), a pseudo-terminal or a serial
device.

    with ardvane.Link("socket://127.0.0.1:5000") as link:
        link.sign_on()                  # b"/M000102\\r\\n"
        link.read("2000")               # "02"
        link.write("2016", "123456")    # True: ACK
"""

import os
import socket
import termios
import time
import tty

SOH, STX, ETX, ACK, NAK = b"\x01", b"\x02", b"\x03", b"\x06", b"\x15"


class LinkError(Exception):
    """The meter answered NAK, or not in time."""


def bcc(data):
    """The block check: XOR of every byte after SOH up to and including ETX."""
    value = 0
    for byte in data:
        value ^= byte
    return bytes([value])


def frame(kind, payload):
    """SOH kind STX payload ETX BCC."""
    body = kind + STX + payload + ETX
    return SOH + body + bcc(body)


class _SocketPort:
    def __init__(self, host, port, timeout):
        self._socket = socket.create_connection((host, port), timeout=timeout)
        self._socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def write(self, data):
        self._socket.sendall(data)

    def read(self):
        return self._socket.recv(4096)

    def close(self):
        self._socket.close()


class _TtyPort:
    """A pseudo-terminal or a serial device, raw, without pyserial."""

    def __init__(self, path, timeout):
        self._fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self._fd)
        attributes = termios.tcgetattr(self._fd)
        attributes[6][termios.VMIN] = 0
        attributes[6][termios.VTIME] = max(1, min(255, int(timeout * 10)))
        termios.tcsetattr(self._fd, termios.TCSANOW, attributes)

    def write(self, data):
        os.write(self._fd, data)

    def read(self):
        return os.read(self._fd, 4096)

    def close(self):
        os.close(self._fd)


class _SerialPort:
    def __init__(self, url, timeout):
        import serial  # pyserial, when installed
        self._port = serial.serial_for_url(url, baudrate=9600, timeout=timeout)

    def write(self, data):
        self._port.write(data)

    def read(self):
        return self._port.read(self._port.in_waiting or 1)

    def close(self):
        self._port.close()


def _open(url, timeout):
    if url.startswith("socket://"):
        host, port = url[len("socket://"):].rsplit(":", 1)
        return _SocketPort(host.strip("[]"), int(port), timeout)
    try:
        return _SerialPort(url, timeout)
    except ImportError:
        return _TtyPort(url, timeout)


class Link:
    """A test system's end of the link: socket://HOST:PORT, or a device path (through pyserial
    when it is installed)."""

    def __init__(self, url, timeout=5.0):
        self.timeout = timeout
        self._port = _open(url, timeout)
        self._pending = b""

    def close(self):
        self._port.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read_until(self, complete):
        deadline = time.monotonic() + self.timeout
        while True:
            done = complete(self._pending)
            if done:
                reply, self._pending = self._pending[:done], self._pending[done:]
                return reply
            if time.monotonic() > deadline:
                raise LinkError("no complete reply in %.1f s: %r" % (self.timeout, self._pending))
            self._pending += self._port.read()

    @staticmethod
    def _data_or_byte(data):
        """The length of a data frame (STX ( value ) ETX BCC) or of one ACK or NAK at the start
        of data, or 0 while it is incomplete."""
        if data[:1] in (ACK, NAK):
            return 1
        end = data.find(ETX)
        return end + 2 if data[:1] == STX and end >= 0 and len(data) >= end + 2 else 0

    def read_reply(self):
        """The next reply the meter sends: a data frame, or ACK or NAK (such as the
        acknowledgement of a token entered some other way while the comm port is on)."""
        return self._read_until(self._data_or_byte)

    def sign_on(self, address=b""):
        """The identification: /M, the start of the decoder reference number, the firmware
        version, CR LF."""
        self._port.write(b"/?" + address + b"!\r\n")
        return self._read_until(lambda data: data.find(b"\r\n") + 2 if b"\r\n" in data else 0)

    def read(self, register):
        """The value of register; LinkError for NAK."""
        self._port.write(frame(b"R", register.encode() + b"1"))
        reply = self._read_until(self._data_or_byte)
        if reply == NAK:
            raise LinkError("NAK for a read of %s" % register)
        if reply[-1:] != bcc(reply[1:-3]):
            raise LinkError("bad BCC in %r" % reply)
        return reply[2:-3].decode("latin-1")

    def write(self, register, value):
        """True for ACK, False for NAK."""
        self._port.write(frame(b"W", register.encode() + b"(" + value.encode("latin-1") + b")"))
        return self._read_until(self._data_or_byte) == ACK

    def write_token(self, token):
        """Enters a token through register FFFF: True when the meter answers ACK."""
        return self.write("FFFF", token.replace(" ", ""))

    def break_(self):
        """SOH B: the meter answers ACK."""
        self._port.write(SOH + b"B")
        return self._read_until(self._data_or_byte) == ACK
