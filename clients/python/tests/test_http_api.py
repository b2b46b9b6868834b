"""The HTTP API of a lone meter, one endpoint family at a time, with the requests it refuses
and proof that a refused request changed nothing."""

import http.client
import json
import socket
import subprocess

import pytest

from ardvane import ArdvaneError, Link, Meter
from ardvane.meter import find_binary


def raw_request(meter, method, path, body=None, headers=None):
    """Status and JSON answer of one request, whatever its status."""
    connection = http.client.HTTPConnection(meter.api.host, meter.api.port, timeout=10)
    try:
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        data = response.read()
        kind = response.getheader("Content-Type", "")
        return response.status, json.loads(data) if kind.startswith("application/json") else data
    finally:
        connection.close()


def test_meters_and_state_describe_the_meter(ardvane_meter):
    [summary] = ardvane_meter.api.request("GET", "/meters")["meters"]
    assert summary["meter"] == 1 and summary["drn"] == "00000000000"
    assert summary["workdir"] == ardvane_meter.workdir
    state = ardvane_meter.state()
    assert (state.display, state.credit, state.credit_tenths) == ("0.0", 0, 0)
    assert (state.token_status, state.server_status, state.ea) == ("00", "00", "07")
    assert state.meter_type == "Electricity (kWh)" and state.ken == "FF"
    assert state.load == {"connected": False, "cut_off": False, "phases_w": [1200, 0, 0]}
    assert state.comm_port["enabled"] is False and state.tamper is False
    assert state.lockout_seconds == 0 and not any(state.key_change.values())


@pytest.mark.parametrize("method, path, status", [
    ("GET", "/meters/2", 404),
    ("GET", "/meters/0", 404),
    ("GET", "/meters/one", 404),
    ("GET", "/nowhere", 404),
    ("DELETE", "/meters/1", 405),
    ("POST", "/meters", 405),
    ("GET", "/meters/1/registers/2030", 404),
    ("GET", "/meters/1/registers/ffff", 404),
])
def test_unknown_meters_paths_and_methods_are_refused(ardvane_meter, method, path, status):
    answer_status, answer = raw_request(ardvane_meter, method, path)
    assert answer_status == status and "error" in answer


def test_a_token_entered_over_http_is_answered_traced_counted_and_on_the_link(credit_token):
    token = credit_token()
    with Meter.start(listen=True) as meter:
        with meter.events() as events:
            record = meter.enter_token(token[:4] + " " + token[4:])
            first = next(event for event in events if event.kind == "token")
        assert record.accepted and record.ack == "ack"
        assert (record.token_class, record.subclass, record.tid) == (0, 0, "5A45B0")
        assert (record.display, record.token_status, record.credit) == ("25.0", "01", 25.0)
        assert first.record["tid"] == "5A45B0" and first.record["accepted"] is True

        again = meter.enter_token(token)
        assert not again.accepted and again.display == "Token Used" and again.ack == "ack"

        metrics = meter.api.request("GET", "/metrics")
        assert 'ardvane_tokens_total{meter="1",result="accepted"} 1' in metrics
        assert 'ardvane_tokens_total{meter="1",result="refused"} 1' in metrics
        assert 'ardvane_credit{meter="1"} 25.0' in metrics

        with Link(meter.link_url) as link:
            assert link.read("2013") == "5A45B0"
            assert link.read("FFFE") == "0A"
        assert 'ardvane_link_requests_total{meter="1",kind="read"} 2' in \
            meter.api.request("GET", "/metrics")
        assert meter.tids()[0].tid == "5A45B0" and meter.tids()[0].date is None
        registers = {entry["register"]: entry for entry in meter.registers()}
        assert len(registers) == 44 and registers["2010"]["decoded"] == 250


@pytest.mark.parametrize("body", [
    b"{",
    b"[1]",
    b"{}",
    b'{"token": 45266594419222502132}',
    b'{"token": "1234"}',
    b'{"token": "4526659441922250213x"}',
    b'{"token": "452665944192225021321"}',
])
def test_bad_token_requests_get_400_and_change_nothing(ardvane_meter, body):
    before = ardvane_meter.state()
    status, answer = raw_request(ardvane_meter, "POST", "/meters/1/tokens", body)
    assert status == 400 and "error" in answer
    assert ardvane_meter.state() == before


@pytest.mark.parametrize("method, register, value, reply, server_status", [
    ("GET", "2000", None, "data", "0F"),
    ("GET", "FFFF", None, "nak", "0A"),
    ("GET", "2017", None, "nak", "07"),
    ("PUT", "2000", "03", "nak", "09"),
    ("PUT", "2017", "1", "nak", "07"),
    ("PUT", "2016", "654321", "ack", "0F"),
])
def test_registers_follow_the_link_rules(ardvane_meter, method, register, value, reply,
                                         server_status):
    if method == "GET":
        answer = ardvane_meter.read_register(register)
    else:
        answer = ardvane_meter.write_register(register, value)
    assert (answer.reply, answer.server_status) == (reply, server_status)
    if method == "PUT" and reply == "ack":
        assert ardvane_meter.read_register(register).value == value


@pytest.mark.parametrize("register, body", [
    ("2029", b'{"value": "seven"}'),
    ("2004", b'{"value": "12"}'),
    ("2016", b'{"value": 12}'),
    ("2016", b'not json'),
])
def test_register_writes_that_do_not_convert_get_400_and_change_nothing(ardvane_meter, register,
                                                                        body):
    before = ardvane_meter.registers()
    server_status = ardvane_meter.state().server_status
    status, answer = raw_request(ardvane_meter, "PUT", "/meters/1/registers/" + register, body)
    assert status == 400 and "error" in answer
    assert ardvane_meter.registers() == before
    assert ardvane_meter.state().server_status == server_status


def test_a_value_that_is_not_plain_text_is_refused(ardvane_meter):
    assert ardvane_meter.write_register("2016", "12\x0134").reply == "nak"
    assert ardvane_meter.read_register("2016").value == "123456"


def test_a_script_runs_whole_or_not_at_all(ardvane_meter):
    ran = ardvane_meter.script("set TokenEntryBox 1234", "wait 10", "print TokenEntryBox")
    assert ran.output == ["TokenEntryBox=1234"]
    with pytest.raises(ArdvaneError) as refused:
        ardvane_meter.script("set TokenEntryBox 9999", "jump TokenEntryBox")
    assert refused.value.status == 400 and refused.value.body["error"].startswith("line 2: ")
    assert ardvane_meter.script("print TokenEntryBox").output == ["TokenEntryBox=1234"]


def test_bodies_over_64_kib_get_413(ardvane_meter):
    status, answer = raw_request(ardvane_meter, "POST", "/meters/1/script",
                                 json.dumps({"lines": ["# " + "x" * 70000]}))
    assert status == 413 and "error" in answer
    # A body far larger is refused before it is read whole.
    with socket.create_connection((ardvane_meter.api.host, ardvane_meter.api.port), 10) as raw:
        raw.sendall(b"POST /meters/1/script HTTP/1.1\r\nHost: x\r\nContent-Length: 10000000\r\n\r\n")
        try:
            raw.sendall(b"x" * 200000)
        except OSError:
            pass
        assert raw.recv(64).startswith(b"HTTP/1.1 413")
    assert ardvane_meter.api.request("GET", "/healthz")["ok"] is True


def test_a_bearer_token_is_required_when_given(tmp_path):
    token_file = tmp_path / "token"
    token_file.write_text("s3cret\n")
    with Meter.start(workdir=tmp_path / "meter", http_token=token_file) as meter:
        assert meter.state().meter == 1
        status, answer = raw_request(meter, "GET", "/meters/1")
        assert status == 401 and "error" in answer
        status, _ = raw_request(meter, "GET", "/meters/1", headers={"Authorization": "Bearer no"})
        assert status == 401


def test_http_beyond_loopback_without_a_token_is_refused_at_start(tmp_path):
    run = subprocess.run([find_binary(), "--headless", "--workdir", str(tmp_path), "--http",
                          "0.0.0.0:0"], capture_output=True, text=True, timeout=30)
    assert run.returncode == 2
    assert "needs --http-token FILE" in run.stderr


def test_the_openapi_document_lists_exactly_the_routes_that_answer(ardvane_meter):
    document = ardvane_meter.api.request("GET", "/openapi.json")
    assert document["openapi"].startswith("3.")
    listed = {(method.upper(), path) for path, item in document["paths"].items()
              for method in item}
    assert len(listed) == 12
    for method, path in listed:
        concrete = path.replace("{n}", "1").replace("{id}", "2000")
        if path.endswith("/events"):
            ardvane_meter.events().close()
            continue
        status, answer = raw_request(ardvane_meter, method, concrete, b"{}" if method != "GET"
                                     else None)
        assert status not in (404, 405), (method, path, answer)
    # Every other method of a listed path is refused as not allowed.
    for path in document["paths"]:
        concrete = path.replace("{n}", "1").replace("{id}", "2000")
        assert raw_request(ardvane_meter, "DELETE", concrete)[0] == 405


def test_a_test_token_on_virtual_time_is_answered_once_its_display_test_is_over(tmp_path):
    from conftest import make_token
    token = make_token("test", "--control", "1")
    with Meter.start(workdir=tmp_path / "meter", virtual_time=True) as meter:
        record = meter.enter_token(token)
        assert record.token_class == 1 and record.accepted
