#!/usr/bin/python3
"""Second reader of the customizer's layout files: prints one section's keys and values in file
order, as Python's configparser reads them (no interpolation, key case kept)."""
import configparser
import sys

path, section, out = sys.argv[1:4]
parser = configparser.RawConfigParser(strict=False)
parser.optionxform = str
with open(path, encoding="utf-8") as f:
    parser.read_file(f)
with open(out, "w", encoding="utf-8") as f:
    if parser.has_section(section):
        for key, value in parser.items(section):
            f.write(f"{key}={value}\n")
