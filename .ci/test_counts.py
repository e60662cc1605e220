"""Counts the tests that really ran, passed, failed and were skipped.

ctest reports a test file as "Passed" when its tests were all skipped, so the
counts come from the frameworks' own output instead: GoogleTest's summary and
unittest's (run with -v, so that each skip's reason is printed).

  test_counts.py ctest LASTTEST_LOG      every test of one ctest run
  test_counts.py unittest LOG NAME       one unittest run's output

Prints one line of counts, and appends them with the skip reasons to the file
named by CARDSET_STAGE_RESULTS when that is set (see .ci/lib.sh).
"""

import collections
import os
import re
import sys


class counts:
    def __init__(self):
        self.run = self.passed = self.failed = self.skipped = 0
        self.reasons = collections.Counter()  # "where: reason" -> number of tests

    def add(self, run, failed, skipped, where, reasons):
        # Every skip is shown, also one whose reason the output does not give.
        reasons = reasons + ["reason not found in the output"] * (skipped - len(reasons))
        self.run += run
        self.failed += failed
        self.skipped += skipped
        self.passed += run - failed - skipped
        for reason in reasons:
            self.reasons[f"{where}: {reason}"] += 1


def read_unittest(output, name, total, test_failed):
    """unittest -v: 'Ran N tests', then 'OK (skipped=S)' or 'FAILED (failures=F, errors=E, skipped=S)'."""
    ran = re.findall(r"^Ran (\d+) tests? in ", output, re.M)
    if not ran:
        total.add(1, 1, 0, name, [])  # ended before its summary: count the file as one failure
        return
    run = int(ran[-1])
    verdict = re.findall(r"^(OK|FAILED)(?: \((.*)\))?$", output, re.M)
    fields = dict(re.findall(r"(\w+)=(\d+)", verdict[-1][1])) if verdict else {}
    failed = int(fields.get("failures", 0)) + int(fields.get("errors", 0))
    failed += int(fields.get("unexpected_successes", 0))
    if (not verdict or verdict[-1][0] == "FAILED" or test_failed) and failed == 0:
        failed = 1
    # The reason is printed as a Python string: in double quotes when it holds a quote.
    reasons = [reason for _, reason in re.findall(r"\.\.\. skipped (['\"])(.*)\1$", output, re.M)]
    skipped = int(fields.get("skipped", len(reasons)))
    total.add(run, failed, skipped, name, reasons)


def read_gtest(output, name, total, test_failed):
    """GoogleTest: '[==========] N tests from M test suites ran.', then PASSED/SKIPPED/FAILED lines."""
    ran = re.findall(r"^\[==========\] (\d+) tests? from .* ran\.", output, re.M)
    if not ran:
        total.add(1, 1, 0, name, [])
        return
    run = int(ran[-1])

    def summary(label):
        found = re.findall(rf"^\[ *{label} *\] (\d+) tests?[,.]", output, re.M)
        return int(found[-1]) if found else 0

    failed = summary("FAILED")
    skipped = summary("SKIPPED")
    if test_failed and failed == 0:
        failed = 1
    # A skip prints "file:line: Skipped", its message, then "[  SKIPPED ] test (N ms)".
    reasons = []
    for match in re.finditer(r": Skipped\n(.*?)\n?\[  SKIPPED \] (\S+) \(\d+ ms\)", output, re.S):
        reasons.append(f"{match.group(2)}: {match.group(1).strip() or 'no reason given'}")
    total.add(run, failed, skipped, name, reasons)


def read_ctest_log(path, total):
    with open(path, encoding="utf-8", errors="replace") as f:
        log = f.read()
    sections = re.findall(
        r"^\d+/\d+ Test: (\S+)\n.*?^Output:\n-+\n(.*?)<end of output>\n.*?^Test (Passed|Failed)",
        log, re.M | re.S)
    for name, output, verdict in sections:
        test_failed = verdict == "Failed"
        if re.search(r"^\[==========\] ", output, re.M):
            read_gtest(output, name, total, test_failed)
        elif re.search(r"^Ran \d+ tests? in ", output, re.M) or "unittest" in name or "e2e" in name:
            read_unittest(output, name, total, test_failed)
        else:
            total.add(1, 1 if test_failed else 0, 0, name, [])
    # A test that did not finish (a timeout, a crash of ctest) has no verdict line.
    started = set(re.findall(r"^\d+/\d+ Test: (\S+)$", log, re.M))
    for name in started - {name for name, _, _ in sections}:
        total.add(1, 1, 0, name, [])


def main():
    total = counts()
    if sys.argv[1] == "ctest":
        read_ctest_log(sys.argv[2], total)
    else:
        with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
            read_unittest(f.read(), sys.argv[3], total, False)
    print(f"tests: {total.run} run, {total.passed} passed, {total.failed} failed, "
          f"{total.skipped} skipped")
    results = os.environ.get("CARDSET_STAGE_RESULTS")
    if results:
        with open(results, "a", encoding="utf-8") as f:
            f.write(f"count {total.run} {total.passed} {total.failed} {total.skipped}\n")
            for reason, number in total.reasons.items():
                f.write(f"skip {number} {reason}\n")


if __name__ == "__main__":
    main()
