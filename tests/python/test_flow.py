"""Operating points and selections give the command line's figures for the
same devices; air states those of `velkora psychro`."""
import pytest

import velkora


def cli_figures(output: str) -> dict[str, list[str]]:
    """`name value... unit` lines of the program by name."""
    return {line.split()[0]: line.split()[1:] for line in output.splitlines() if line}


@pytest.mark.parametrize("code, flow, dp", [
    ("VKQ-600-250", 100, None),  # constant k-value with throw
    ("VKQ-600-250", 250, None),  # beyond the measured data
    ("VGR-425-125", 120, None),
    ("VEV-125", 20, 60),  # constant pressure range
    ("VDM-200-B", 150, 40),  # damper
    ("VFC-160", 90, 150),  # constant flow controller
])
def test_operating_points_match_the_command_line(built, catalogue, cli, code, flow, dp):
    args = ["flow", built / "air_devices.tdb", code, "--flow", flow]
    figures = cli_figures(cli(*args, *(["--dp", dp] if dp is not None else [])))
    point = catalogue.operating_point(code, flow, dp or 0)

    assert point.pressure_drop == pytest.approx(float(figures["pressure_drop"][0]), abs=0.05)
    assert point.lwa == pytest.approx(float(figures["LwA"][0]), abs=0.05)
    assert point.lpa == pytest.approx(float(figures["LpA"][0]), abs=0.05)
    assert point.sound_power == pytest.approx([float(v) for v in figures["Lw_dB"]], abs=0.05)
    assert point.attenuation == pytest.approx(
        [float(v) for v in figures["attenuation_dB"]], abs=0.05)
    if "damper_position" in figures:
        assert point.damper_position == pytest.approx(
            float(figures["damper_position"][0]), abs=0.05)
    else:
        assert point.damper_position is None
    if "throw_L0.2" in figures:
        assert point.throw == pytest.approx(float(figures["throw_L0.2"][0]), abs=0.005)
    else:
        assert point.throw is None
    assert point.outside_data == ("note" in figures)


def test_flow_data_knows_its_device(catalogue):
    device = catalogue.flow_data("VKQ-600-250")
    assert (device.class_id, device.code, device.velocity_based) == ("ASD", "VKQ-600-250", False)
    assert device.flow_range == (40, 200) and device.duct == (250, 0)
    quiet = device.operating_point(100)
    device.room_attenuation = 10
    assert device.operating_point(100).lpa == pytest.approx(quiet.lpa - 6, abs=0.01)
    assert device.parameters == {"DIR": "", "FINISH": ""}
    with pytest.raises(velkora.FlowError, match="no product parameter COLOUR"):
        device.set_parameter("COLOUR", "red")


def test_the_selection_meets_the_duty_as_the_demo_chose(catalogue):
    chosen = catalogue.select(100, max_pressure_drop=40, max_nr=30, wall_distance=6,
                              kind="supply")
    assert chosen.best.code == "VGR-425-125"
    assert chosen.best.point.pressure_drop == pytest.approx(18.0, abs=0.05)
    assert (chosen.min_throw, chosen.max_throw) == (0.75 * 6, 6)  # from the wall distance
    assert all(c.fits for c in chosen.fits)
    missed = [c for c in chosen.candidates if not c.fits]
    assert missed and all(m.excess > 0 for c in missed for m in c.misses)


@pytest.mark.parametrize("duty, error", [
    (dict(flow=0), velkora.SelectionError),  # neither flow nor velocity
    (dict(flow=100, kind="ceiling"), ValueError),
    (dict(flow=100, order="cheapest"), ValueError),
])
def test_duties_that_cannot_be_run_are_refused(catalogue, duty, error):
    with pytest.raises(error):
        catalogue.select(**duty)


@pytest.mark.parametrize("temperature, given", [
    (26, {"relative_humidity": 45}),
    (20, {"humidity_ratio": 0.008}),
    (5, {"enthalpy": 15}),
    (-20, {"relative_humidity": 50}),
])
def test_air_states_match_the_command_line(cli, temperature, given):
    (name, value), = given.items()
    option = {"relative_humidity": "--rh", "humidity_ratio": "--x", "enthalpy": "--enthalpy"}
    figures = cli_figures(cli("psychro", "--temp", temperature, option[name], value))
    state = velkora.air_state(temperature, **given)
    for field, decimals in (("relative_humidity", 1), ("humidity_ratio", 5), ("enthalpy", 2),
                            ("saturation_humidity_ratio", 5)):
        assert getattr(state, field) == pytest.approx(float(figures[field][0]),
                                                      abs=0.6 * 10**-decimals)
    dew = figures["dew_point"][0]
    assert state.dew_point is None if dew == "-" else state.dew_point == pytest.approx(
        float(dew), abs=0.006)


def test_air_that_cannot_be_is_refused():
    with pytest.raises(ValueError, match="more water than saturated air"):
        velkora.air_state(20, humidity_ratio=0.1)
    with pytest.raises(ValueError, match="exactly one"):
        velkora.air_state(20)
