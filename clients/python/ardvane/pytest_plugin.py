"""pytest fixtures: ardvane_meter, a fresh headless meter per test, and ardvane_fleet, which
starts fleets of N meters. The program is $ARDVANE, else ardvane on PATH.

Load it with "-p ardvane.pytest_plugin", or install the package (it registers itself)."""

import pytest

from ardvane.meter import Fleet, Meter


@pytest.fixture
def ardvane_meter(tmp_path):
    """A meter of its own in a fresh working directory, stopped after the test."""
    with Meter.start(workdir=tmp_path / "ardvane") as meter:
        yield meter


@pytest.fixture
def ardvane_fleet(tmp_path):
    """ardvane_fleet(n, **options) starts a fleet of n meters; all stop after the test."""
    fleets = []

    def start(size, **options):
        fleet = Fleet.start(size, workdir=tmp_path / ("fleet-%d" % len(fleets)), **options)
        fleets.append(fleet)
        return fleet

    yield start
    for fleet in fleets:
        fleet.close()
