"""Tokens for the tests, made by our own encoder, ardvane-token, beside the program."""

import os
import subprocess

import pytest

from ardvane.meter import find_binary

# The default key of a fresh meter (EA07).
KEY = "3C5A96E1F0B4D287"


def token_tool():
    return os.path.join(os.path.dirname(os.path.abspath(find_binary())), "ardvane-token")


def make_token(*args):
    return subprocess.check_output([token_tool(), "make", *args], text=True).strip()


@pytest.fixture
def credit_token():
    """credit_token(tid, amount): a credit token for a fresh meter, amount in tenths."""
    def make(tid="5A45B0", amount=250):
        return make_token("credit", "--ea", "07", "--key", KEY, "--subclass", "0", "--tid", tid,
                          "--amount", str(amount))
    return make
