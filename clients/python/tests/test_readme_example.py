"""The README's pytest example, run exactly as written."""

import os
import re
import subprocess
import sys

README = os.path.join(os.path.dirname(__file__), "..", "..", "..", "README.md")


def test_the_readme_example_passes(tmp_path):
    with open(README) as file:
        text = file.read()
    section = text[text.index("## Testing your system against Ardvane"):]
    example = re.search(r"```python\n(.*?)```", section, re.DOTALL).group(1)
    (tmp_path / "test_meter.py").write_text(example)
    run = subprocess.run([sys.executable, "-m", "pytest", "-p", "ardvane.pytest_plugin", "-p",
                          "no:cacheprovider", "-q", "test_meter.py"], cwd=tmp_path,
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stdout + run.stderr
    assert "1 passed" in run.stdout
