#!/usr/bin/env python3
"""Every test of the build runs through own_home.sh, so that none reads the user's files.

    check_own_home.py CTEST BUILD_DIR
"""
import json
import subprocess
import sys


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True, timeout=60).stdout
    tests = json.loads(listing)["tests"]
    outside = [test["name"] for test in tests
               if not test.get("command") or not test["command"][0].endswith("/own_home.sh")]
    if not tests:
        print("no tests listed")
        return 1
    if outside:
        print("tests that run in the user's own home:", ", ".join(outside))
        return 1
    print(f"all {len(tests)} tests run in a home of their own")
    return 0


if __name__ == "__main__":
    sys.exit(main())
