"""The page's navigation build: every tile on the page's one thread, the same mesh as the native program."""

import math

from browser import Browser
from harness import Page, check, native_report

# The largest shipped layout; its guards' routes run over the whole mesh.
LEVEL = 30
FRAMES = 400


def guards(report):
    return {o["name"]: o["position"] for o in report["objects"] if o["name"].startswith("AiPlayer")}


def test_largest_layout_guards_walk_the_native_routes(ctx):
    args = ["--scene", "PlayScene", "--level", str(LEVEL), "--seed", "1", "--frames", str(FRAMES)]
    native = native_report(ctx.native, "", args)
    with Browser() as b:
        page = Page(ctx.server, b)
        web = page.run(scene="PlayScene", level=LEVEL, seed=1, frames=FRAMES)
        check(not page.errors(), "console errors while the level loads: %s" % page.errors())
    failed = [line for line in web["log"] if "navigation mesh build failed" in str(line)]
    check(not failed, "the page's navigation build failed: %s" % failed)
    theirs, ours = guards(native), guards(web)
    check(len(ours) >= 4 and ours.keys() == theirs.keys(),
          "guards on the page %s, in the native run %s" % (sorted(ours), sorted(theirs)))
    for name, spot in theirs.items():
        apart = math.dist(spot, ours[name])
        check(apart < 0.1, "%s is %.2f units from where the native run has it (%s, page %s)"
              % (name, apart, spot, ours[name]))
