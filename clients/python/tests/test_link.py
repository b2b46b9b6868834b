"""The framed serial protocol of ardvane.Link against a meter's TCP link."""

import pytest

from ardvane import Link, LinkError, Meter
from ardvane.link import bcc, frame


@pytest.mark.parametrize("kind, payload, expected", [
    (b"R", b"20001", b"\x01R\x0220001\x03\x60"),
    (b"W", b"2016(123456)", b"\x01W\x022016(123456)\x03\x55"),
])
def test_frames_carry_the_xor_of_every_byte_after_soh(kind, payload, expected):
    assert frame(kind, payload) == expected
    assert bcc(expected[1:-1]) == expected[-1:]


def test_sign_on_read_write_break_and_a_token(credit_token):
    with Meter.start(listen=True) as meter, Link(meter.link_url) as link:
        assert link.sign_on().startswith(b"/M00")
        assert link.read("2000") == "02"
        assert link.write("2016", "123456")
        assert not link.write("2000", "03")
        assert link.read("2002") == "09"
        with pytest.raises(LinkError):
            link.read("FFFF")
        assert link.break_()
        assert link.write_token(credit_token())
        assert meter.state().credit == 25.0
