"""Checks a run of the tool on an example where it lay: usage check_example_run.py FOLDER.

FOLDER holds the example's config.txt and deck, and what the run left: the
report in report.txt and the set files. The tick count was the real one, so
the check is the format and the cards themselves: the report's exact bytes,
each set of that many distinct deck lines with CR LF line ends, and no set
file past the last.
"""

import os
import sys

folder = sys.argv[1]


def read(name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


deck_name, _, per_set, sets = read("config.txt").split()[:4]
per_set, sets = int(per_set), int(sets)
cards = set(read(deck_name.decode()).replace(b"\r\n", b"\n").split(b"\n")[:-1])
expected = b"".join(b"\r\nSet: %d\r\nCards out: %d\r\n\r\n" % (n, per_set) for n in range(1, sets + 1))
assert read("report.txt") == expected, f"report: {read('report.txt')!r}"
for n in range(1, sets + 1):
    lines = read(f"cardset_{n}.qzt").split(b"\r\n")
    assert lines[-1] == b"" and len(lines) == per_set + 1, f"set {n}: {lines!r}"
    drawn = lines[:-1]
    assert len(set(drawn)) == per_set and set(drawn) <= cards, f"set {n}: {drawn!r}"
assert not os.path.exists(os.path.join(folder, f"cardset_{sets + 1}.qzt"))
print(f"{sets} sets of {per_set} distinct deck lines and the report in CR LF")
