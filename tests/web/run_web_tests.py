#!/usr/bin/env python3
"""The page's tests in headless Chromium: usage run_web_tests.py BUILD_WEB_DIR [NATIVE_BINARY] [NAME...].

Tests are the test_* functions of every *_tests.py module beside this file. Each loads the page with URL
options, reads the report it publishes and what it wrote to the console. Screenshots go to
$SHADOWSTEP_WEB_SHOTS (default /tmp/shadowstep-web-shots).
"""

import glob
import importlib
import os
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness import ROOT, Context, Failure  # noqa: E402


def collect(wanted):
    tests = []
    for path in sorted(glob.glob(os.path.join(HERE, "*_tests.py"))):
        module = importlib.import_module(os.path.basename(path)[:-3])
        for name, test in vars(module).items():
            if name.startswith("test_") and callable(test) and (not wanted or name in wanted):
                tests.append((name, test))
    return tests


def main(argv):
    build = argv[1] if len(argv) > 1 else os.path.join(ROOT, "build-web")
    native = argv[2] if len(argv) > 2 else os.path.join(ROOT, "build", "app", "shadowstep")
    tests = collect(argv[3:])
    ctx = Context(build, native)
    failed = []
    try:
        for name, test in tests:
            start = time.monotonic()
            try:
                test(ctx)
                print("PASS %s (%.1f s)" % (name, time.monotonic() - start), flush=True)
            except Exception as e:  # a failed check or a browser that misbehaved
                failed.append(name)
                print("FAIL %s (%.1f s): %s" % (name, time.monotonic() - start, e), flush=True)
                if not isinstance(e, Failure):
                    traceback.print_exc()
    finally:
        ctx.server.close()
    print("%d of %d browser tests passed" % (len(tests) - len(failed), len(tests)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
