#!/usr/bin/env python3
"""The page's figures in headless Chromium with software WebGL, beside their goals:
usage web_bench.py BUILD_WEB_DIR NATIVE_BINARY.

The level frame compares like with like: the same level, seed and stretch of frames, the player standing,
a 540 x 960 drawing buffer on both sides, both sides on the same two CPUs with the frame rate unpaced, and
the browser and native runs interleaved so that the machine's load falls on both. A frame is the time from
one frame's end to the next once the level has settled, as the offscreen program's frames are."""

import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web"))
from browser import Browser, PageServer  # noqa: E402
from harness import session_prefs  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOOKS = os.path.join(ROOT, "web", "bench.js")
LEVEL, SEED = 125, 1
FRAME_SIZE = [540, 960]
# The first frames build the navigation mesh, compile shaders and give the page's code time to be
# optimised; only the frames after them are measured.
WARM_FRAMES, MEASURED_FRAMES = 120, 240
RUNS = 5
CPU_COUNT = 2
# Without these a headless page is paced to 60 frames a second (a frame that is quicker reads 16.7 ms)
# and a page the browser deems hidden is slowed down.
UNPACED = ["--disable-frame-rate-limit", "--disable-gpu-vsync", "--disable-renderer-backgrounding",
           "--disable-background-timer-throttling", "--disable-backgrounding-occluded-windows",
           "--window-size=%d,%d" % tuple(FRAME_SIZE), "--force-device-scale-factor=1"]
# The program's own thread plus one rasteriser thread: the page's thread plus the browser's GPU thread.
NATIVE_ENV = {"LP_NUM_THREADS": "1"}


def figure(what, value, unit, goal, goal_value):
    print("figure | %-58s | %10.3f %-3s | goal %-12s | %.2f of goal" % (what, value, unit, goal, value / goal_value),
          flush=True)


def download_megabytes(build):
    total = 0
    for name in ("index.html", "index.js", "index.wasm", "index.data"):
        with open(os.path.join(build, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total / 1e6


def bench_browser(flags=()):
    b = Browser(flags=flags)
    with open(HOOKS) as f:
        b.before_load(f.read())
    return b


def first_frame_ms(page_url):
    with bench_browser() as b:
        b.viewport(412, 915, 2.625)
        b.open(page_url + "?seed=1&frames=30")
        b.wait_for_console("SHADOWSTEP_REPORT ", 120)
        return b.evaluate("window.shadowstepBench.firstFrameMs")


def level_query():
    return "scene=PlayScene&level=%d&seed=%d&frames=%d" % (LEVEL, SEED, WARM_FRAMES + MEASURED_FRAMES)


def browser_level_run(page_url):
    """The measured frames' mean interval and mean own work (ms), the peak heap, the canvas and report."""
    with bench_browser(UNPACED) as b:
        b.viewport(FRAME_SIZE[0], FRAME_SIZE[1], 1)
        b.open(page_url + "?" + level_query())
        line = b.wait_for_console("SHADOWSTEP_REPORT ", 300)
        bench = b.evaluate("window.shadowstepBench")
    ends, work = bench["ends"], bench["work"]
    if len(ends) != WARM_FRAMES + MEASURED_FRAMES:
        raise RuntimeError("the page timed %d frames of %d" % (len(ends), WARM_FRAMES + MEASURED_FRAMES))
    spans = [later - earlier for earlier, later in zip(ends[WARM_FRAMES - 1:], ends[WARM_FRAMES:])]
    return {"frame": statistics.fmean(spans), "work": statistics.fmean(work[WARM_FRAMES:]),
            "heap": bench["heapBytes"], "canvas": bench["canvas"],
            "report": json.loads(line[len("SHADOWSTEP_REPORT "):])}


def native_run(native, frames, report=None):
    with tempfile.TemporaryDirectory() as data:
        args = [native, "--offscreen", "--data-dir", data, "--scene", "PlayScene", "--level", str(LEVEL), "--seed",
                str(SEED), "--frames", str(frames)] + (["--report", report] if report else [])
        start = time.monotonic()
        subprocess.run(args, check=True, env={**os.environ, **NATIVE_ENV}, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return time.monotonic() - start


def native_level_run(native):
    """The measured frames' mean (ms) from two runs that differ only in their frame count, so start-up and
    the warm frames cancel out, and the longer run's report."""
    with tempfile.TemporaryDirectory() as tmp:
        report = os.path.join(tmp, "report.json")
        full = native_run(native, WARM_FRAMES + MEASURED_FRAMES, report)
        short = native_run(native, WARM_FRAMES)
        with open(report) as f:
            return {"frame": (full - short) * 1000.0 / MEASURED_FRAMES, "report": json.load(f)}


def view(report):
    """What decides the work of a frame: the frame reached, the saved choices (2D or 3D among them), the
    quality and where every object stands."""
    objects = [(o["name"], o["active"], [round(x, 3) for x in o["position"]]) for o in report["objects"]]
    return {"frame": report["frame"], "prefs": session_prefs(report), "quality": report.get("quality"),
            "objects": objects}


def differences(browser, native):
    found = []
    if browser["canvas"] != FRAME_SIZE:
        found.append("the page drew %s, not %s" % (browser["canvas"], FRAME_SIZE))
    seen, expected = view(browser["report"]), view(native["report"])
    found += ["the runs differ in %s" % key for key in expected if seen[key] != expected[key]]
    return found


def spread(values):
    return "%.2f (%.2f..%.2f)" % (statistics.median(values), min(values), max(values))


def pinned_cpus():
    """Both sides get the same CPUs; the children started from here inherit them."""
    mine = sorted(os.sched_getaffinity(0))
    chosen = set(mine[-CPU_COUNT:])
    os.sched_setaffinity(0, chosen)
    return mine, chosen


def level_frames(page, native):
    mine, chosen = pinned_cpus()
    try:
        browser_runs, native_runs = [], []
        for _ in range(RUNS):
            browser_runs.append(browser_level_run(page))
            native_runs.append(native_level_run(native))
    finally:
        os.sched_setaffinity(0, mine)
    for problem in sorted({p for b, n in zip(browser_runs, native_runs) for p in differences(b, n)}):
        print("web: level %d frame: %s; the comparison is not of the same work" % (LEVEL, problem))
    ratios = [b["frame"] / n["frame"] for b, n in zip(browser_runs, native_runs)]
    print("web: level %d frame, median (min..max) of %d interleaved runs on CPUs %s, %dx%d, frames %d-%d:"
          % (LEVEL, RUNS, ",".join(map(str, sorted(chosen))), FRAME_SIZE[0], FRAME_SIZE[1], WARM_FRAMES + 1,
             WARM_FRAMES + MEASURED_FRAMES))
    print("web:   browser %s ms (its own frame callback %s ms), native offscreen %s ms (LP_NUM_THREADS=1), "
          "ratio %s" % (spread([r["frame"] for r in browser_runs]), spread([r["work"] for r in browser_runs]),
                        spread([r["frame"] for r in native_runs]), spread(ratios)))
    return statistics.median(ratios), max(r["heap"] for r in browser_runs)


def main(build, native):
    server = PageServer(build)
    try:
        page = server.url + "index.html"
        figure("web: page download (wasm + data + js, gzip)", download_megabytes(build), "MB", "<= 8 MB", 8.0)
        figure("web: navigation to first drawn frame (loopback)", first_frame_ms(page), "ms", "<= 2000 ms", 2000.0)
        ratio, heap = level_frames(page, native)
        figure("web: level %d browser frame / native offscreen frame" % LEVEL, ratio, "x", "<= 2x", 2.0)
        figure("web: peak wasm heap (level %d)" % LEVEL, heap / 1e6, "MB", "<= 128 MB", 128.0)
    finally:
        server.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
