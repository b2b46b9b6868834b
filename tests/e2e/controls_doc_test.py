"""docs/controls.md is the table of `ardvane --list-controls`: every control a script names,
with its kind, its script actions and its caption. Run with --write to write it again."""

import os
import subprocess
import sys
import unittest

BIN_DIR = os.environ.get("ARDVANE_BIN_DIR", ".")
DOC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "controls.md")
ACTIONS = ("click", "check", "select", "tick", "set", "leave", "return", "print", "shown")

HEADER = """# Controls

Every control that a script line names (`ardvane --script`, `--control` and the HTTP API's
scripts), as `ardvane --list-controls` lists them: its kind, the script actions that take it
(see "Script actions" in `ardvane --help`) and its caption, the text the control model gives
it when the meter starts, before the settings files are read. A line naming a control that
does not exist is answered with the nearest names, as in
`no control named 'TokenEntryBx' (did you mean TokenEntryBox?)`.

This file is written from the program's own list by
`ARDVANE_BIN_DIR=build python3 tests/e2e/controls_doc_test.py --write`; the test
ControlsDocTest fails when the two differ.

| Control | Kind | Script actions | Caption |
|---|---|---|---|
"""


def listing():
    """The lines of `ardvane --list-controls`, each split at its tabs."""
    result = subprocess.run([os.path.join(BIN_DIR, "ardvane"), "--list-controls"],
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise AssertionError(f"exit status {result.returncode}: {result.stderr}")
    return [line.split("\t") for line in result.stdout.split("\n") if line]


def cell(text):
    return text.replace("|", "\\|")


def markdown(rows):
    """The document for the rows of the listing."""
    lines = []
    for name, kind, actions, caption in rows:
        words = " ".join(f"`{action}`" for action in actions.split())
        shown = f"`{cell(caption)}`" if caption.strip() else ""
        lines.append(f"| `{name}` | {kind} | {words} | {shown} |".replace("  |", " |"))
    return HEADER + "\n".join(lines) + "\n"


class ControlsDocTest(unittest.TestCase):
    def test_every_line_names_a_control_its_kind_actions_and_caption(self):
        rows = listing()
        self.assertGreater(len(rows), 80)
        for row in rows:
            self.assertEqual(len(row), 4, row)
            self.assertTrue(row[0] and row[1], row)
            self.assertTrue(set(row[2].split()) <= set(ACTIONS), row)
            self.assertIn("print", row[2].split(), row)
        names = [row[0] for row in rows]
        self.assertEqual(names, sorted(names))
        self.assertIn(["TokenEntryBox", "field", "set leave return print shown", ""], rows)
        self.assertIn(["SendToken", "button", "click print shown", ""], rows)

    def test_the_document_is_the_listing(self):
        with open(DOC, encoding="utf-8") as doc:
            self.assertEqual(doc.read(), markdown(listing()),
                             "docs/controls.md is out of date: run this test with --write")


if __name__ == "__main__":
    if sys.argv[1:] == ["--write"]:
        with open(DOC, "w", encoding="utf-8") as doc:
            doc.write(markdown(listing()))
    else:
        unittest.main()
