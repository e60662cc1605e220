"""Writes the texts of the Windows archive as Notepad shows them best.

  windows_text.py SOURCE_DIR DESTINATION GROFF

Run at install time (and so by cpack). The Markdown documents become plain
text: headings underlined, tables as aligned columns (or, when too wide, one
block per row), code blocks indented without their fences, links and code
marks reduced to their text. The manual page is rendered by GROFF as plain
ASCII, left-aligned. Every text file, the examples too, gets CR LF line ends.
"""

import re
import subprocess
import sys
import unicodedata
from pathlib import Path

WIDTH = 78

# The guide's sections that speak of the repository or of Linux packages only.
GUIDE_OMITTED = ["Using the library from your own program"]
# Names in the manual page that the archive has elsewhere.
MANUAL_NAMES = {"/usr/share/doc/cardset/guide.md": "guide.txt"}


def anchor(title):
    """The anchor GitHub gives a heading."""
    return re.sub(r"[^a-z0-9 _-]", "", title.lower()).replace(" ", "-")


def inline(text):
    text = re.sub(r"\[([^\]]+)\]\(#[^)]*\)", r"\1", text)
    text = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r"\1 (\2)", text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"\1", text)
    return re.sub(r"`([^`]+)`", r"\1", text)


# Japanese punctuation a line may not start with, and brackets it may not end
# with; between other wide characters a line may break without a space.
NO_LINE_START = set("、。，．・：；？！）」』】〕ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ")
NO_LINE_END = set("（「『【〔")


def columns(text):
    """The columns text takes in Notepad: two for each wide (Japanese)
    character, one for any other."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def ljust(text, width):
    return text + " " * (width - columns(text))


def pieces(word):
    """A word cut where a line may break inside it: beside a wide character,
    unless that would start a line with closing punctuation or end one with
    an opening bracket."""
    start = 0
    for i in range(1, len(word)):
        before, after = word[i - 1], word[i]
        if ((columns(before) == 2 or columns(after) == 2)
                and before not in NO_LINE_END and after not in NO_LINE_START):
            yield word[start:i]
            start = i
    yield word[start:]


def wrap(text, first, rest, width=WIDTH):
    """Words of text in lines of at most width columns, the first after the
    prefix first, the others after rest; a longer word stands alone.
    Japanese text breaks between its characters, without a space."""
    lines, line, empty = [], first, True
    for word in text.split():
        for number, piece in enumerate(pieces(word)):
            gap = "" if empty or number else " "
            if not empty and columns(line) + len(gap) + columns(piece) > width:
                lines.append(line)
                line = rest + piece
            else:
                line += gap + piece
            empty = False
    lines.append(line)
    return lines


def table(rows):
    cells = [[inline(c.strip()) for c in row.strip().strip("|").split("|")] for row in rows]
    header, body = cells[0], cells[2:]
    widths = [max(columns(r[i]) for r in [header] + body) for i in range(len(header))]
    lead = sum(widths[:-1]) + 2 * (len(widths) - 1)

    def line(r):
        return "  ".join(ljust(c, w) for c, w in zip(r, widths)).rstrip()

    if lead + widths[-1] <= WIDTH:
        return [line(header), line(["-" * w for w in widths])] + [line(r) for r in body]
    if lead <= WIDTH // 2:
        # Aligned columns, the last one wrapped beside the others.
        rule = ["-" * w for w in widths[:-1]] + ["-" * min(widths[-1], WIDTH - lead)]
        out = [line(header), "  ".join(rule)]
        for r in body:
            out.append("")
            out += wrap(r[-1], ljust(line(r[:-1] + [""]), lead), " " * lead)
        return out
    out = []
    for r in body:
        if out:
            out.append("")
        out += wrap(f"{header[0]}: {r[0]}", "* ", "    ")
        for name, value in zip(header[1:], r[1:]):
            out += wrap(f"{name}: {value}", "  ", "    ")
    return out


def omit_sections(lines, titles):
    """Drops the sections of the given ## titles, their entries in a numbered
    contents list, and numbers that list again."""
    anchors = {anchor(t) for t in titles}
    kept, skipping, in_code = [], False, False
    for line in lines:
        if line.lstrip().startswith("```"):
            in_code = not in_code
        heading = None if in_code else re.match(r"(#+) (.*)", line)
        if heading and len(heading.group(1)) <= 2:
            skipping = heading.group(2) in titles
        if skipping or any(f"](#{a})" in line for a in anchors):
            continue
        kept.append(line)
    number = None
    for i, line in enumerate(kept):
        item = re.match(r"(\d+)\. ", line)
        if item:
            number = int(item.group(1)) if number is None else number + 1
            kept[i] = f"{number}. " + line[item.end():]
        elif line and not line.startswith(" "):
            number = None
    return kept


def markdown_to_text(markdown, omitted=()):
    lines = markdown.split("\n")
    if omitted:
        lines = omit_sections(lines, omitted)
    out, i = [], 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                out.append(("    " + lines[i]).rstrip())
                i += 1
        elif line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(lines[i])
                i += 1
            out += table(rows)
            continue
        elif re.match(r"#+ ", line):
            level, title = line.split(" ", 1)
            title = inline(title)
            out += [title, "=-~"[min(len(level), 3) - 1] * columns(title)]
        else:
            indent = len(line) - len(line.lstrip())
            # An indented table or code block in a list item is handled as
            # the same thing at the margin, then indented back.
            stripped = line.lstrip()
            if indent and (stripped.startswith("|") or stripped.startswith("```")):
                j = i
                block = []
                fence = stripped.startswith("```")
                while j < len(lines) and (lines[j].startswith(" " * indent) or (
                        fence and not lines[j].strip())) and (
                        fence or lines[j].lstrip().startswith("|")):
                    block.append(lines[j][indent:])
                    j += 1
                    if fence and len(block) > 1 and block[-1].startswith("```"):
                        break
                out += [(" " * indent + b).rstrip() if b else "" for b in
                        markdown_to_text("\n".join(block)).split("\n")]
                i = j
                continue
            # A paragraph at once: a link or a code mark may span lines.
            j = i
            while j < len(lines) and lines[j].strip() and not re.match(
                    r"\s*(```|\||#+ )", lines[j]):
                j += 1
            out += inline("\n".join(lines[i:max(j, i + 1)])).split("\n")
            i = max(j, i + 1)
            continue
        i += 1
    return "\n".join(out)


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def render_manual(groff, source):
    # Left-aligned: justified text pads lines with double spaces.
    page = b".ad l\n" + source.read_bytes()
    done = subprocess.run([groff, "-man", "-Tascii", "-P-cbou", "-rHY=0", "-ww"],
                          input=page, capture_output=True, check=False)
    if done.returncode != 0 or done.stderr:
        sys.exit(f"groff could not render the manual page (status {done.returncode}):\n"
                 + done.stderr.decode(errors="replace"))
    text = done.stdout.decode("ascii")
    for name, replacement in MANUAL_NAMES.items():
        text = text.replace(name, replacement)
    return text


def main():
    source, destination, groff = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    if not groff:
        sys.exit("groff is needed to render the manual page as text (Debian: groff-base)")
    destination.mkdir(parents=True, exist_ok=True)

    def write(name, text):
        # A text beyond ASCII starts with the UTF-8 mark, which every Notepad
        # reads as UTF-8 (older ones take unmarked text for the ANSI code page).
        mark = "" if text.isascii() else "\ufeff"
        (destination / name).write_bytes(crlf((mark + text).encode("utf-8")))

    def read(name):
        return (source / name).read_text(encoding="utf-8")

    write("README.txt", markdown_to_text(read("docs/windows-readme.md")))
    write("README.ja.txt", markdown_to_text(read("docs/windows-readme.ja.md")))
    write("guide.txt", markdown_to_text(read("docs/guide.md"), GUIDE_OMITTED))
    write("CHANGELOG.txt", markdown_to_text(read("CHANGELOG.md")))
    write("LICENSE.txt", read("LICENSE"))
    write("manual.txt", render_manual(groff, source / "docs/cardset.1"))
    # The examples as a Windows editor saves them; the cards themselves are
    # bytes, Shift_JIS included, and stay as they are.
    for example in ("english", "japanese"):
        (destination / "examples" / example).mkdir(parents=True, exist_ok=True)
        for file in sorted((source / "examples" / example).iterdir()):
            (destination / "examples" / example / file.name).write_bytes(crlf(file.read_bytes()))


if __name__ == "__main__":
    main()
