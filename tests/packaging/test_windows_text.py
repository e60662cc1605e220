"""The Windows archive's text conversion: Markdown to plain text, CR LF."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "cmake"))
import windows_text  # noqa: E402


class MarkdownToText(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("heading", "# Title\n\n## Part\n\n### Fine", "Title\n=====\n\nPart\n----\n\nFine\n~~~~"),
            ("code marks, bold and links, across a line break",
             "Run `cardset.exe`, **once**; see [the\nguide](#guide) and [site](https://x.org).",
             "Run cardset.exe, once; see the\nguide and site (https://x.org)."),
            ("a code mark spanning lines", "a `b\nc` d", "a b\nc d"),
            ("fenced code, indented, untouched", "```bat\ncd `x`\n```", "    cd `x`"),
            ("narrow table aligned", "| a | bb |\n|---|---|\n| ccc | d |", "a    bb\n---  --\nccc  d"),
            # Notepad gives a Japanese character two columns.
            ("Japanese heading underlined to its columns", "## 終了ステータス", "終了ステータス\n--------------"),
            ("Japanese table aligned by columns", "| ファイル | 内容 |\n|---|---|\n| a.txt | 説明 |",
             "ファイル  内容\n--------  ----\na.txt     説明"),
            ("code in a list item, with an empty line",
             "1. Run:\n\n   ```\n   x\n\n   y\n   ```", "1. Run:\n\n       x\n\n       y"),
        ]
        for name, markdown, text in cases:
            with self.subTest(name):
                self.assertEqual(windows_text.markdown_to_text(markdown), text)

    def test_wide_tables_wrap_to_the_width(self):
        long = " ".join(["word"] * 30)
        for header, row in [("| n | meaning |", f"| 1 | {long} |"),
                            (f"| {'c' * 50} | what |", f"| {long} | {long} |")]:
            with self.subTest(header[:12]):
                text = windows_text.markdown_to_text(f"{header}\n|---|---|\n{row}")
                self.assertTrue(all(len(line) <= windows_text.WIDTH for line in text.split("\n")), text)
                self.assertEqual(text.split().count("word"), 30 * (row.count("word") // 30))
                self.assertNotIn("|", text)

    def test_japanese_wraps_between_characters_not_before_punctuation(self):
        # No spaces to break at; 、 and 。 fall at many places along the lines.
        long = "デッキの行は、改行で終わります。" * 12 + "「cardset_1.qzt」を開きます。"
        for header, row in [("| n | 意味 |", f"| 1 | {long} |"), (f"| {'c' * 50} | 対処 |", f"| {long} | {long} |")]:
            with self.subTest(header[:8]):
                lines = windows_text.markdown_to_text(f"{header}\n|---|---|\n{row}").split("\n")
                self.assertTrue(all(windows_text.columns(line) <= windows_text.WIDTH for line in lines), lines)
                starts = [line.split(": ")[-1].lstrip()[:1] for line in lines]
                self.assertFalse(set(starts) & set("、。」"), lines)
                self.assertFalse(any(line.rstrip().endswith("「") for line in lines), lines)
                self.assertIn(long, "".join(line.split(": ")[-1].strip() for line in lines[2:]))

    def test_omitted_section_leaves_the_contents_numbered(self):
        markdown = ("## Contents\n\n1. [One](#one)\n2. [Two words](#two-words)\n3. [Three](#three)\n\n"
                    "## One\n\nfirst\n\n## Two words\n\nsecond\n\n```sh\n# a comment\n```\n\n"
                    "### Inside\n\nmore\n\n## Three\n\nthird")
        text = windows_text.markdown_to_text(markdown, ["Two words"])
        self.assertIn("1. One\n2. Three", text)
        self.assertNotIn("second", text)
        self.assertNotIn("more", text)
        self.assertNotIn("a comment", text)
        self.assertIn("third", text)


class LineEnds(unittest.TestCase):
    def test_crlf_keeps_other_bytes(self):
        # Shift_JIS bytes, a CR alone, and a line already ending CR LF.
        self.assertEqual(windows_text.crlf(b"\x82\xa0\n\x81\x40\r\nx\ry"), b"\x82\xa0\r\n\x81\x40\r\nx\ry")


if __name__ == "__main__":
    unittest.main()
