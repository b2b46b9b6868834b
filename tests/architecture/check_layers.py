#!/usr/bin/env python3
"""Checks that every #include of src/ runs down the folder order, never up or sideways.

A file may include headers of its own folder and of the folders below it. The order, from
the ground floor up, is LAYERS; a folder not named there may include nothing of src/ but the
folders its ALLOWED entry names. Prints each include that breaks the order and exits 1.
"""
import os
import re
import sys

LAYERS = ["core", "trace", "crypto", "store", "sim", "token", "app", "comms", "meter", "platform", "ui"]
# Programs beside the layers.
ALLOWED = {"tools": {"core", "crypto"}, "main.cpp": {"platform", "ui"}}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')


def allowed_below(folder):
    if folder in ALLOWED:
        return ALLOWED[folder]
    if folder not in LAYERS:
        return None
    return set(LAYERS[: LAYERS.index(folder)])


def main(src):
    faults = []
    for directory, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, src)
            folder = relative.split(os.sep)[0]
            below = allowed_below(folder)
            if below is None:
                faults.append(f"{relative}: folder '{folder}' has no place in the layer order")
                continue
            with open(path, encoding="utf-8") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if target != folder and target not in below:
                        faults.append(f"{relative}:{number}: {folder}/ includes {target}/")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the folder order " + " < ".join(LAYERS))
        return 1
    print("folder order kept: " + " < ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
