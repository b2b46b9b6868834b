"""Drive Ardvane, the STS prepayment meter simulator, from a test system.

    with ardvane.Meter.start() as meter:
        record = meter.enter_token("4526 6594 4192 2250 2132")
        assert record.accepted and meter.state().credit == 25.0

Meter and Fleet start headless meters and speak their HTTP API; Link speaks the framed serial
protocol; the pytest plugin offers the fixtures ardvane_meter and ardvane_fleet.
"""

from ardvane.api import (ArdvaneError, Event, MeterState, RegisterReply, ScriptResult, Tid,
                         TokenRecord)
from ardvane.link import Link, LinkError
from ardvane.meter import Fleet, Meter

__all__ = ["ArdvaneError", "Event", "Fleet", "Link", "LinkError", "Meter", "MeterState",
           "RegisterReply", "ScriptResult", "Tid", "TokenRecord"]
