"""The manual pages list every option that --help lists, with the same value, and no other:
ardvane's OPTIONS, and ardvane-token's program options and one subsection for each command."""

import os
import re
import subprocess
import unittest

BIN_DIR = os.environ.get("ARDVANE_BIN_DIR", ".")
MAN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "man")


def help_block(program, args, title):
    """The entries of one block of `program args --help` ("Options:", "Commands:"): the term
    of each entry, as "--workdir DIR" or "make credit"."""
    text = subprocess.run([os.path.join(BIN_DIR, program), *args, "--help"], check=True,
                          capture_output=True, text=True).stdout
    lines = text.split("\n")
    start = lines.index(title) + 1
    end = lines.index("", start)
    return {line[2:].split("  ")[0] for line in lines[start:end] if not line.startswith("   ")}


def roff_text(line):
    """The text of a font macro line (.B, .BI, .BR, ...) without its fonts: alternating
    macros join their words, the others put spaces between them."""
    macro, _, rest = line.partition(" ")
    words = [m.group(1) if m.group(1) is not None else m.group(2)
             for m in re.finditer(r'"([^"]*)"|(\S+)', rest)]
    text = ("" if len(macro) == 3 else " ").join(words)
    return re.sub(r"\\f[BIRP]", "", text).replace("\\-", "-")


def man_options(page):
    """The tags of the OPTIONS section of `page` (.TP and .TQ) by subsection, "" for those
    before the first one."""
    sections = {}
    section = None
    tagged = False
    with open(os.path.join(MAN_DIR, page), encoding="utf-8") as text:
        for line in text.read().split("\n"):
            if line.startswith(".SH"):
                section = "" if line == ".SH OPTIONS" else None
                if section is not None:
                    sections[section] = set()
            elif section is not None and line.startswith(".SS"):
                section = line[4:].strip('"')
                sections[section] = set()
            elif section is not None and line in (".TP", ".TQ"):
                tagged = True
                continue
            elif tagged:
                sections[section].add(roff_text(line))
            tagged = False
    return sections


class ManPagesTest(unittest.TestCase):
    def test_ardvane(self):
        self.assertEqual(man_options("ardvane.1"), {"": help_block("ardvane", [], "Options:")})

    def test_ardvane_token(self):
        man = man_options("ardvane-token.1")
        program = help_block("ardvane-token", [], "Options:")
        self.assertEqual(man.pop(""), program)
        commands = help_block("ardvane-token", [], "Commands:")
        self.assertEqual(set(man), commands)
        for command in commands:
            with self.subTest(command=command):
                listed = help_block("ardvane-token", command.split(), "Options:")
                # What every command shares (--help) is told once, among the program's options.
                self.assertEqual(man[command], listed - program)


if __name__ == "__main__":
    unittest.main()
