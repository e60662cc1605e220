"""Checks the manual page's first example against a real run of the tool.

  check_man_examples.py MANPAGE CARDSET

Renders MANPAGE as man shows it on a UTF-8 terminal 80 columns wide, takes the
settings, the deck, the terminal text and the set files that its EXAMPLES
section describes, runs CARDSET on those files in a scratch folder, and fails
when anything differs.
"""

import os
import re
import subprocess
import sys
import tempfile

NO_BREAK_SPACE = "\u00a0"


def fail(message, shown=None):
    print(f"man examples: {message}")
    if shown is not None:
        print(shown)
    sys.exit(1)


def examples_section(man_page):
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    rendered = subprocess.run(["man", "-l", man_page], env=env, capture_output=True, text=True,
                              check=True).stdout
    found = re.search(r"^EXAMPLES\n(.*?)^\S", rendered, re.M | re.S)
    if not found:
        fail("no EXAMPLES section in the rendered page")
    return found.group(1)


def main():
    man_page, tool = sys.argv[1], os.path.abspath(sys.argv[2])
    section = examples_section(man_page)
    lines = section.split("\n")
    # The page's empty lines in an example hold a no-break space, so that man
    # does not fold them; on the terminal they look, and here count, as empty.
    lines = [line.replace(NO_BREAK_SPACE, " ").rstrip() for line in lines]
    # The prose as one line; justified text has runs of spaces.
    prose = re.sub(r"\s+", " ", " ".join(lines)).strip()

    setup = re.search(r"With (\S+) holding (.+?) and (\S+) holding the \w+ lines (.+?), \$ ", prose)
    if not setup:
        fail("cannot find the example's files in EXAMPLES", section)
    config_name, config_text, deck_name, deck_words = setup.groups()
    cards = re.split(r", | and ", deck_words)

    command = next((i for i, line in enumerate(lines) if line.strip().startswith("$ cardset;")), None)
    if command is None:
        fail("cannot find the example's command in EXAMPLES", section)
    end = next((i for i in range(command, len(lines)) if re.match(r"\s*status \d+$", lines[i])), None)
    if end is None:
        fail("cannot find the example's status line in EXAMPLES", section)
    block = lines[command:end + 1]
    indent = len(block[0]) - len(block[0].lstrip())
    shown = [line[indent:] for line in block]

    with tempfile.TemporaryDirectory(prefix="cardset-man-") as folder:
        with open(os.path.join(folder, config_name), "w", encoding="ascii") as f:
            f.write(config_text + "\n")
        with open(os.path.join(folder, deck_name), "w", encoding="ascii") as f:
            f.write("".join(card + "\n" for card in cards))
        run = subprocess.run([tool], cwd=folder, capture_output=True, timeout=60)
        report = run.stdout.decode("ascii").replace("\r\n", "\n")
        real = [shown[0], *report.split("\n")[:-1], f"status {run.returncode}"]
        if shown != real:
            fail("EXAMPLES shows\n" + "\n".join(shown) + "\nbut the tool prints\n" + "\n".join(real))

        # "leaves cardset_1.qzt holding apple and pear and cardset_2.qzt holding plum and fig."
        leaves = re.search(r"leaves (.+?)\.(?: |$)", prose)
        claims = re.findall(r"(cardset_\d+\.qzt) holding (\S+) and (\S+?)(?: and|$)",
                            leaves.group(1) if leaves else "")
        if not claims:
            fail("cannot find the set files that EXAMPLES describes", section)
        for name, first, second in claims:
            with open(os.path.join(folder, name), "rb") as f:
                written = f.read()
            expected = f"{first}\r\n{second}\r\n".encode("ascii")
            if written != expected:
                fail(f"EXAMPLES says {name} holds {first} and {second}; the tool wrote {written!r}")
        if len(claims) != len([n for n in os.listdir(folder) if n.startswith("cardset_")]):
            fail("the tool wrote other set files than EXAMPLES names")
    print(f"man examples: the rendered EXAMPLES match a run of {tool} "
          f"({len(real) - 2} report lines, {len(claims)} set files)")


if __name__ == "__main__":
    main()
