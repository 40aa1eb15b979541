#!/usr/bin/env python3
"""The page's figures in headless Chromium with software WebGL, one run each, beside their goals:
usage web_bench.py BUILD_WEB_DIR NATIVE_BINARY."""

import gzip
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web"))
from browser import Browser, PageServer  # noqa: E402

LEVEL = 125
# Frames measured after the level has settled; the first frames build the mesh and compile shaders.
WARM_FRAMES, MEASURED_FRAMES = 60, 240


def figure(what, value, unit, goal, goal_value):
    print("figure | %-58s | %10.3f %-3s | goal %-12s | %.2f of goal" % (what, value, unit, goal, value / goal_value),
          flush=True)


def download_megabytes(build):
    total = 0
    for name in ("index.html", "index.js", "index.wasm", "index.data"):
        with open(os.path.join(build, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total / 1e6


def browser_level_frame_ms(page_url):
    with Browser() as b:
        b.viewport(412, 915, 2.625)
        b.open(page_url + "?scene=PlayScene&level=%d&seed=1&frames=%d" % (LEVEL, WARM_FRAMES + MEASURED_FRAMES))
        b.wait_for_console("SHADOWSTEP_REPORT ", 600)
        ends = b.evaluate("window.shadowstepFrameEnds")
        heap = b.evaluate("window.shadowstepHeapBytes")
    spans = [later - earlier for earlier, later in zip(ends[WARM_FRAMES:], ends[WARM_FRAMES + 1:])]
    return sum(spans) / len(spans), heap / 1e6


def first_frame_ms(page_url):
    with Browser() as b:
        b.viewport(412, 915, 2.625)
        b.open(page_url + "?seed=1&frames=30")
        b.wait_for_console("SHADOWSTEP_REPORT ", 120)
        return b.evaluate("window.shadowstepFirstFrameMs")


def native_level_frame_ms(native):
    # Two runs that differ only in their frame count: start-up cancels out of the difference.
    def run(frames):
        with tempfile.TemporaryDirectory() as data:
            start = time.monotonic()
            subprocess.run([native, "--offscreen", "--data-dir", data, "--scene", "PlayScene", "--level", str(LEVEL),
                            "--seed", "1", "--frames", str(frames)], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            return time.monotonic() - start
    short, full = run(WARM_FRAMES), run(WARM_FRAMES + MEASURED_FRAMES)
    return (full - short) * 1000.0 / MEASURED_FRAMES


def main(build, native):
    server = PageServer(build)
    try:
        page = server.url + "index.html"
        figure("web: page download (wasm + data + js, gzip)", download_megabytes(build), "MB", "<= 8 MB", 8.0)
        figure("web: navigation to first drawn frame (loopback)", first_frame_ms(page), "ms", "<= 2000 ms", 2000.0)
        browser_ms, heap_mb = browser_level_frame_ms(page)
        native_ms = native_level_frame_ms(native)
        print("web: level %d mean frame %.2f ms in the browser, %.2f ms native offscreen" % (LEVEL, browser_ms,
                                                                                          native_ms))
        figure("web: level %d browser frame / native offscreen frame" % LEVEL, browser_ms / native_ms, "x",
               "<= 2x", 2.0)
        figure("web: peak wasm heap (level %d)" % LEVEL, heap_mb, "MB", "<= 128 MB", 128.0)
    finally:
        server.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
