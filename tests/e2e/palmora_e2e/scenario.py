"""Entry point for scenario scripts: unittest with verbose output and one closing line.

    if __name__ == "__main__":
        scenario.main()

Exit status: 0 passed, 1 failed, 77 when every test was skipped (CTest reports that as
skipped, e.g. before the app is built).
"""

import os
import sys
import unittest

from .proc import demo_station_binary
from .util import scenario_name

SKIPPED = 77


def require_app():
    """Skips the calling test unless the app binary is known ($PALMORA_BIN)."""
    if not os.environ.get("PALMORA_BIN"):
        raise unittest.SkipTest("PALMORA_BIN is not set: the palmora target is not built")


def require_app_and_demo_station():
    """Skips the calling test unless the app and the demo station are both built."""
    require_app()
    if not demo_station_binary():
        raise unittest.SkipTest("the demo station is not built")


def main():
    program = unittest.main(verbosity=2, exit=False)
    result = program.result
    failed = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
    skipped = len(result.skipped)
    if failed:
        verdict, status = "FAILED", 1
    elif result.testsRun and skipped == result.testsRun:
        verdict, status = "SKIPPED", SKIPPED
    else:
        verdict, status = "PASSED", 0
    print(f"e2e {scenario_name()}: {verdict} ({result.testsRun} run, {failed} failed, "
          f"{skipped} skipped)", flush=True)
    sys.exit(status)
