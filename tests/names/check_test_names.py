#!/usr/bin/env python3
"""Checks the names of every test that CTest lists.

    check_test_names.py CTEST BUILD

A name holds only ASCII letters, digits and . _ / - (no parameter values:
NO_PRETTY_VALUES), and a case of a parameterised test is named by what it
tests, not numbered: a name ending in /<digits> comes from an
INSTANTIATE_TEST_SUITE_P without a name generator (tests/support/TestNames.h).
So the same test has the same name in every build.
"""
import re
import subprocess
import sys

LISTED = re.compile(r"^\s*Test\s+#\d+: (.*)$")
READABLE = re.compile(r"^[A-Za-z0-9_./-]+$")
NUMBERED = re.compile(r"/\d+$")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "-N"], cwd=build, capture_output=True, text=True, errors="replace")
    if listing.returncode != 0:
        print("FAIL: ctest -N failed:\n" + listing.stdout + listing.stderr)
        return 1
    names = [m.group(1) for m in map(LISTED.match, listing.stdout.splitlines()) if m]
    if not names:
        print("FAIL: ctest -N listed no test")
        return 1
    faults = [("not letters, digits and . _ / -: " if not READABLE.match(n) else "a numbered case: ") + repr(n)
              for n in names if not READABLE.match(n) or NUMBERED.search(n)]
    for fault in faults:
        print("FAIL: " + fault)
    if faults:
        return 1
    print("%d test names, all readable and named: OK" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
