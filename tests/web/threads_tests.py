"""The page on a plain static host: no cross-origin isolation, no shared memory, and still the whole game."""

from browser import Browser
from harness import Page, check


def test_plain_host_boots_home_with_the_house_banner_shown(ctx):
    with Browser() as b:
        page = Page(ctx.server, b)
        home = page.run(seed=1, frames=400)
        isolated, shared = b.evaluate("[self.crossOriginIsolated, typeof SharedArrayBuffer]")
        check(isolated is False, "the page is cross-origin isolated (%r): the host sent isolation headers" % isolated)
        check(shared == "undefined", "SharedArrayBuffer is %r in a page without isolation" % shared)
        check(home["scene"] == "HomeScene", "the page stopped at %r, not HomeScene" % home["scene"])
        banner = home.get("ads", {})
        check(banner.get("bannerState") == "shown" and banner.get("bannerUnit"),
              "the stand-in's house banner did not load on the main thread: %s" % banner)
        check(not page.errors(), "console errors without threads: %s" % page.errors())
