"""A fleet on one HTTP port: /meters/N reaches meter N with its own decoder reference
number."""


def luhn_digit(digits):
    total = 0
    for position, digit in enumerate(reversed(digits)):
        value = int(digit) * (2 if position % 2 == 0 else 1)
        total += value - 9 if value > 9 else value
    return str((10 - total % 10) % 10)


def test_each_meter_of_a_fleet_of_20_answers_with_its_own_drn(ardvane_fleet, credit_token):
    fleet = ardvane_fleet(20)
    assert [entry["meter"] for entry in fleet.meters()] == list(range(1, 21))
    for number in range(1, 21):
        digits = "%010d" % (number - 1)
        state = fleet[number].state()
        assert (state.meter, state.drn) == (number, digits + luhn_digit(digits))
        assert state.comm_port["enabled"] and state.link.startswith("127.0.0.1:")
    assert fleet[7].enter_token(credit_token()).accepted
    assert fleet[7].state().credit == 25.0 and fleet[8].state().credit == 0
