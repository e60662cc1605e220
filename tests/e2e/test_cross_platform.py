"""Two builds, given the same inputs and tick count, leave the same bytes
behind: every set file, the report and the exit status.

The reference is a native build; the other is a build for another platform,
run under its loader (wine64 for Windows, qemu for another processor). Each is
a fixed-tick entry with an optional loader, a shell-quoted command line, found
in this order:
- reference: CARDSET_REFERENCE_FIXED_TICK, run under CARDSET_REFERENCE_LOADER
  when that is set; CARDSET_FIXED_TICK when this is a native build;
  build/default.
- other: CARDSET_OTHER_FIXED_TICK, run under CARDSET_OTHER_LOADER when that is
  set; CARDSET_FIXED_TICK under CARDSET_EMULATOR when this is a cross build;
  build/windows under Debian's wine64 loader.
The check is skipped when one is missing, unless CARDSET_CROSS_PLATFORM_REQUIRED
is 1: then a missing build is a failure, so that CI cannot skip it silently.
"""

import os
import shlex
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
EMULATOR = shlex.split(os.environ.get("CARDSET_EMULATOR", ""))
OWN_ENTRY = os.environ.get("CARDSET_FIXED_TICK", "")
REQUIRED = os.environ.get("CARDSET_CROSS_PLATFORM_REQUIRED") == "1"


def first_existing(*paths):
    return next((p for p in paths if p and os.path.isfile(p)), None)


def loader_found(loader):
    return not loader or bool(shutil.which(loader[0]))


def reference_command():
    """The reference build's command line, or None when it is missing."""
    given = os.environ.get("CARDSET_REFERENCE_FIXED_TICK", "")
    if given:
        loader = shlex.split(os.environ.get("CARDSET_REFERENCE_LOADER", ""))
        return [*loader, given] if os.path.isfile(given) and loader_found(loader) else None
    entry = first_existing(OWN_ENTRY if not EMULATOR else "",
                           os.path.join(ROOT, "build", "default", "tests", "cardset_fixed_tick"))
    return [entry] if entry else None


def other_command():
    """The other build's command line, or None when it or its loader is missing."""
    given = os.environ.get("CARDSET_OTHER_FIXED_TICK", "")
    if given:
        entry, loader = given, shlex.split(os.environ.get("CARDSET_OTHER_LOADER", ""))
    elif EMULATOR:
        entry, loader = OWN_ENTRY, EMULATOR
    else:
        entry = os.path.join(ROOT, "build", "windows", "tests", "cardset_fixed_tick.exe")
        loader = [first_existing("/usr/lib/wine/wine64") or shutil.which("wine64") or "wine64"]
    return [*loader, entry] if os.path.isfile(entry) and loader_found(loader) else None


def environment():
    # For a Windows build: a wine prefix of our own under build/, made once,
    # and wine's own chatter off. Other loaders ignore these.
    env = dict(os.environ)
    env.setdefault("WINEPREFIX", os.path.join(ROOT, "build", "wineprefix"))
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    return env


def outcome(command, files, ticks, folders=()):
    """Runs one entry in a fresh folder; returns the status, the report and
    every entry the folder then holds (name -> bytes, or None for a folder)."""
    with tempfile.TemporaryDirectory(prefix="cardset-cross-") as work:
        for name, data in files.items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        for name in folders:
            os.mkdir(os.path.join(work, name))
        # The report goes to a file, not a pipe: wine's helper processes
        # inherit the output and would hold a pipe open after the run.
        with tempfile.TemporaryFile() as report:
            done = subprocess.run([*command, str(ticks)], cwd=work, stdout=report,
                                  stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                  timeout=60, env=environment())
            report.seek(0)
            printed = report.read()
        left = {}
        for name in sorted(os.listdir(work)):
            path = os.path.join(work, name)
            if os.path.isdir(path):
                left[name] = None
            else:
                with open(path, "rb") as f:
                    left[name] = f.read()
        return done.returncode, printed, left


WORDS = b"".join(b"word %d\n" % i for i in range(300))
BIG = b"".join(b"card %d %s\r\n" % (i, b"x" * (i % 37)) for i in range(5000))
SJIS = ("単語\r\n　\r\nカード\r\n語彙\r\n練習\r\n　 \t\r\n表示\r\n" * 9).encode("shift_jis")
TICKS = (0, 1, 123456789, 0x7FFFFFFF, 0xFFFFFFFF)

# name -> (files, folders, tick counts)
CASES = {
    "plain deck, draw probability 0.3": ({"config.txt": b"deck.txt 0.3 7 6", "deck.txt": WORDS}, (), TICKS),
    "draw probability 1, recycling": ({"config.txt": b"deck.txt 1 3 9", "deck.txt": WORDS[:120]}, (), (5,)),
    "CR LF deck and settings, blank lines, a lone CR": (
        {"config.txt": b"deck.txt\r\n0.3\r\n5\r\n4\r\n",
         "deck.txt": b"alpha\r\n\r\n  \r\nbeta\r\ngamma\r\ndelta\rx\r\n\t\r\n" * 10}, (), (0xFFFFFFFF, 42)),
    "Shift_JIS cards and ideographic spaces": ({"config.txt": b"deck.txt 0.3 4 5", "deck.txt": SJIS}, (), (7, 2**31)),
    "zero bytes, 0x1A, an unterminated line": (
        {"config.txt": b"deck.txt 1 3 3\x1aignored",
         "deck.txt": b"a\x00b\nc\n\x00\nd\ne\r\nf\ng\nh\ni\nj\x1aignored\n"}, (), (2**31,)),
    "big deck over many sets": ({"config.txt": b"deck.txt 0.3 50 80", "deck.txt": BIG}, (), (99, 0xDEADBEEF)),
    # Decimal texts that only exact reading and rounding get right: a product
    # r * scale itself, a value just past 0.3, one that rounds to 1.
    "draw probability on a product": (
        {"config.txt": b"deck.txt 0.0030518509475997192 2 3", "deck.txt": WORDS}, (), (3, 77)),
    "draw probability in odd notation": (
        {"config.txt": b"deck.txt +30000000000000004e-17 3 3", "deck.txt": WORDS}, (), (11,)),
    "draw probability just under 1": (
        {"config.txt": b"deck.txt 0.99999999999999999999 2 4", "deck.txt": WORDS[:40]}, (), (13,)),
    "draw probability 0: only the value 0 draws": ({"config.txt": b"deck.txt 0 2 2", "deck.txt": WORDS}, (), (9,)),
    # Long enough that later sets go from passing visit to passing visit.
    "draw probability 0 over many sets": ({"config.txt": b"deck.txt 0 40 20", "deck.txt": BIG}, (), (21,)),
    "draw probability 0.0001 over many sets": (
        {"config.txt": b"deck.txt 0.0001 30 200", "deck.txt": BIG}, (), (8,)),
    "deck smaller than a set": ({"config.txt": b"deck.txt 0.5 400 1", "deck.txt": WORDS}, (), (5,)),
    "no sets": ({"config.txt": b"deck.txt 0.5 1 0", "deck.txt": WORDS}, (), (5,)),
    "a folder where set file 2 goes": (
        {"config.txt": b"deck.txt 0.3 5 3", "deck.txt": WORDS}, ("cardset_2.qzt",), (17,)),
    "old set files truncated, higher ones kept": (
        {"config.txt": b"deck.txt 0.3 2 2", "deck.txt": WORDS,
         "cardset_1.qzt": b"old and longer\r\n" * 9, "cardset_3.qzt": b"keep"}, (), (21,)),
}


class same_bytes_from_both_builds(unittest.TestCase):
    def missing(self, what):
        if REQUIRED:
            self.fail(f"{what} is missing")
        self.skipTest(f"{what} is missing")

    def test_every_case_and_tick_count(self):
        reference = reference_command()
        other = other_command()
        if reference is None or other is None:
            self.missing("the reference build" if reference is None else "the other build or its loader")
        for what, (files, folders, ticks_list) in CASES.items():
            for ticks in ticks_list:
                with self.subTest(what, ticks=ticks):
                    expected = outcome(reference, files, ticks, folders)
                    self.assertEqual(outcome(other, files, ticks, folders), expected)

    def test_cases_are_not_trivial(self):
        # The reference alone: the table exercises what it says it does.
        reference = reference_command()
        if reference is None:
            self.missing("the reference build")
        files, folders, _ = CASES["big deck over many sets"]
        status, _, left = outcome(reference, files, 99, folders)
        self.assertEqual(status, 0)
        self.assertEqual(len([n for n in left if n.startswith("cardset_")]), 80)
        files, folders, _ = CASES["a folder where set file 2 goes"]
        status, printed, _ = outcome(reference, files, 17, folders)
        self.assertEqual((status, printed.count(b"Set: ")), (1, 1))


if __name__ == "__main__":
    unittest.main()
