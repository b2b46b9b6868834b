"""The package installs with pip, offline, and registers its pytest plugin."""

import os
import shutil
import subprocess
import sys

PACKAGE = os.path.join(os.path.dirname(__file__), "..")


def test_pip_installs_the_package_with_its_plugin(tmp_path):
    # A copy: the build leaves its files beside the sources.
    source = tmp_path / "source"
    shutil.copytree(PACKAGE, source, ignore=shutil.ignore_patterns("tests", "__pycache__"))
    target = tmp_path / "installed"
    subprocess.run([sys.executable, "-m", "pip", "install", "--quiet", "--no-index",
                    "--no-build-isolation", "--target", str(target), str(source)],
                   check=True, capture_output=True, timeout=120)
    [info] = [name for name in os.listdir(target) if name.endswith(".dist-info")]
    entry_points = (target / info / "entry_points.txt").read_text()
    assert "[pytest11]" in entry_points and "ardvane.pytest_plugin" in entry_points
    assert (target / "ardvane" / "pytest_plugin.py").exists()
