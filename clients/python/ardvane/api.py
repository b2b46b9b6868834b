"""The HTTP API of one meter (/meters/N/...) and the answers it gives, as dataclasses."""

import dataclasses
import http.client
import json
from typing import Iterator, List, Optional


class ArdvaneError(Exception):
    """The meter refused a request: status is the HTTP status, body the JSON answer."""

    def __init__(self, status, body):
        super().__init__("%d: %s" % (status, body.get("error", body)))
        self.status = status
        self.body = body


def _fields(cls, data, **renamed):
    """The dataclass cls from a JSON object, taking its fields by name (renamed: field=key)."""
    values = {}
    for field in dataclasses.fields(cls):
        key = renamed.get(field.name, field.name)
        if key in data:
            values[field.name] = data[key]
    return cls(**values)


@dataclasses.dataclass
class TokenRecord:
    """A processed token: the trace's token fields and the ACK or NAK sent for it."""
    token: str = ""
    source: str = ""
    token_class: Optional[int] = None
    subclass: Optional[int] = None
    tid: Optional[str] = None
    display: str = ""
    token_status: str = ""
    accepted: bool = False
    credit: float = 0.0
    ack: Optional[str] = None
    t: int = 0

    @classmethod
    def from_json(cls, data):
        return _fields(cls, data, token_class="class")


@dataclasses.dataclass
class MeterState:
    meter: int = 0
    workdir: str = ""
    link: str = ""
    drn: str = ""
    display: str = ""
    credit: float = 0.0
    credit_tenths: int = 0
    unit: str = ""
    token_status: str = ""
    server_status: str = ""
    meter_type: str = ""
    ea: str = ""
    ken: str = ""
    key_change: dict = dataclasses.field(default_factory=dict)
    lockout_seconds: Optional[int] = None
    load: dict = dataclasses.field(default_factory=dict)
    tamper: bool = False
    comm_port: dict = dataclasses.field(default_factory=dict)


@dataclasses.dataclass
class RegisterReply:
    """The meter's answer to a read or write: reply is "data", "ack", "nak" or "token"."""
    register: str = ""
    name: str = ""
    reply: str = ""
    server_status: str = ""
    value: Optional[str] = None
    decoded: Optional[int] = None
    token: Optional[TokenRecord] = None

    @classmethod
    def from_json(cls, data):
        reply = _fields(cls, data)
        if data.get("token") is not None:
            reply.token = TokenRecord.from_json(data["token"])
        return reply


@dataclasses.dataclass
class Tid:
    tid: str
    date: Optional[str] = None


@dataclasses.dataclass
class ScriptResult:
    output: List[str]


@dataclasses.dataclass
class Event:
    """A trace record: kind is "link", "token" or "line"; record the JSON object itself."""
    kind: str
    record: dict


class Api:
    """HTTP/1.1 to the server at host:port, one connection kept alive."""

    def __init__(self, host, port, token=None, timeout=30):
        self.host, self.port, self.timeout = host, port, timeout
        self._headers = {"Authorization": "Bearer " + token} if token else {}
        self._connection = None

    def close(self):
        if self._connection is not None:
            self._connection.close()
            self._connection = None

    def request(self, method, path, body=None):
        """The JSON answer of a request; ArdvaneError for a 4xx or 5xx answer."""
        payload = None if body is None else json.dumps(body).encode()
        headers = dict(self._headers, **({"Content-Type": "application/json"} if payload else {}))
        for attempt in (1, 2):
            if self._connection is None:
                self._connection = http.client.HTTPConnection(self.host, self.port,
                                                              timeout=self.timeout)
            try:
                self._connection.request(method, path, body=payload, headers=headers)
                response = self._connection.getresponse()
                data = response.read()
                break
            except (ConnectionError, http.client.HTTPException):
                # A kept connection the server closed meanwhile: once more on a new one.
                self.close()
                if attempt == 2:
                    raise
        text = data.decode()
        answer = json.loads(text) if response.getheader("Content-Type", "").startswith(
            "application/json") else text
        if response.status >= 400:
            raise ArdvaneError(response.status, answer if isinstance(answer, dict) else {})
        return answer

    def events(self, path, timeout=None):
        """The Server-Sent Events of path, from now on (the server has the request once this
        returns)."""
        return EventStream(self, path, timeout or self.timeout)


class EventStream:
    """Trace records as Events, read as they come; close() ends the stream."""

    def __init__(self, api, path, timeout):
        self._connection = http.client.HTTPConnection(api.host, api.port, timeout=timeout)
        self._connection.request("GET", path, headers=api._headers)
        self._response = self._connection.getresponse()
        if self._response.status != 200:
            body = json.loads(self._response.read() or b"{}")
            self.close()
            raise ArdvaneError(self._response.status, body)

    def __iter__(self) -> Iterator[Event]:
        return self

    def __next__(self) -> Event:
        for raw in self._response:
            line = raw.decode().rstrip("\r\n")
            if line.startswith("data: "):
                record = json.loads(line[len("data: "):])
                kind = "token" if "token" in record else "line" if "line" in record else "link"
                return Event(kind, record)
        raise StopIteration

    def close(self):
        self._connection.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class MeterApi:
    """The endpoints of meter number on an Api."""

    def __init__(self, api, number):
        self.api = api
        self.number = number
        self._base = "/meters/%d" % number

    def state(self) -> MeterState:
        return _fields(MeterState, self.api.request("GET", self._base))

    def enter_token(self, token) -> TokenRecord:
        """Enters token as the token box does; its record once it is processed."""
        return TokenRecord.from_json(
            self.api.request("POST", self._base + "/tokens", {"token": token}))

    def read_register(self, register) -> RegisterReply:
        return RegisterReply.from_json(
            self.api.request("GET", "%s/registers/%s" % (self._base, register)))

    def write_register(self, register, value) -> RegisterReply:
        return RegisterReply.from_json(
            self.api.request("PUT", "%s/registers/%s" % (self._base, register), {"value": value}))

    def registers(self) -> List[dict]:
        return self.api.request("GET", self._base + "/registers")["registers"]

    def tids(self) -> List[Tid]:
        return [Tid(**entry) for entry in self.api.request("GET", self._base + "/tids")["tids"]]

    def script(self, *lines) -> ScriptResult:
        """Runs front-panel script lines, all checked before the first runs."""
        answer = self.api.request("POST", self._base + "/script", {"lines": list(lines)})
        return ScriptResult(answer["output"])

    def events(self, timeout=None) -> "EventStream":
        """The meter's trace records from now on, as they happen."""
        return self.api.events(self._base + "/events", timeout)
