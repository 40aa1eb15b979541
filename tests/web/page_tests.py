"""The page as a player meets it: boot, a replayed session, autoplay, saves, phone screens, bad options."""

import os

from browser import Browser
from harness import SHOP_REPLAY, PHONES, PERSIST_WARNING, Page, check, native_report, session_prefs


def test_loads_without_console_errors_boot_then_home(ctx):
    with Browser() as b:
        page = Page(ctx.server, b)
        boot = page.run(seed=1, frames=2)
        check(boot["scene"] == "BootScene", "the first frames show %r, not BootScene" % boot["scene"])
        check(not page.errors(), "console errors at boot: %s" % page.errors())
        home = page.run(seed=1, frames=400)
        check(home["scene"] == "HomeScene", "after the boot the page shows %r, not HomeScene" % home["scene"])
        check(not page.errors(), "console errors on the way home: %s" % page.errors())


def test_replayed_touch_session_saves_what_the_native_run_saves(ctx):
    with open(SHOP_REPLAY) as f:
        replay = f.read()
    options = dict(scene="HomeScene", seed=4, pref="Total_Coins=500", frames=600)
    native = native_report(ctx.native, replay, ["--scene", "HomeScene", "--seed", "4", "--pref", "Total_Coins=500",
                                                "--frames", "600"])
    with Browser() as b:
        web = Page(ctx.server, b).run(replay=replay, **options)
    check(native["scene"] == "PlayScene", "the native run did not start the level: %r" % native["scene"])
    check(web["scene"] == "PlayScene", "the page did not start the level: %r" % web["scene"])
    check(web["prefs"].get("Sound") == 0 and web["prefs"].get("Player_1") == 1,
          "the page did not mute and buy skin 1: %s" % web["prefs"])
    check(session_prefs(web) == session_prefs(native),
          "saved values differ:\n  page   %s\n  native %s" % (session_prefs(web), session_prefs(native)))


def test_autoplay_wins_levels_one_to_five(ctx):
    with Browser() as b:
        page = Page(ctx.server, b)
        page.run(timeout=900, autoplay=1, seed=1, frames=5000)
        won = [text for _, text in b.console() if text.startswith("level ") and ", won," in text]
        for level in range(1, 6):
            check(any(t.startswith("level %d:" % level) for t in won),
                  "level %d was not won; the bot said: %s" % (level, won))


def test_saves_survive_a_reload_and_a_closed_tab(ctx):
    with Browser() as first:
        played = Page(ctx.server, first).run(scene="HomeScene", seed=4, pref="Total_Coins=500", frames=600,
                                             replay=open(SHOP_REPLAY).read())
        profile = first.profile
        first._owns_profile = False
        again = Page(ctx.server, first).run(frames=3)
    with Browser(profile=profile) as reopened:
        reopened._owns_profile = True
        later = Page(ctx.server, reopened).run(frames=3)
    for key in ("Total_Coins", "CurrentLevel", "Player_1", "Player", "Sound"):
        check(again["prefs"].get(key) == played["prefs"].get(key),
              "%s after a reload: %r, before: %r" % (key, again["prefs"].get(key), played["prefs"].get(key)))
        check(later["prefs"].get(key) == played["prefs"].get(key),
              "%s after the tab closed: %r, before: %r" % (key, later["prefs"].get(key), played["prefs"].get(key)))


def test_blocked_indexeddb_plays_on_and_says_so_once(ctx):
    with Browser() as b:
        b.before_load("Object.defineProperty(window, 'indexedDB', {get: () => undefined});")
        page = Page(ctx.server, b)
        home = page.run(seed=1, frames=400, pref="Total_Coins=7")
        warnings = [text for _, text in b.console() if PERSIST_WARNING in text]
        check(home["scene"] == "HomeScene", "without IndexedDB the page stopped at %r" % home["scene"])
        check(home["prefs"].get("Total_Coins") == 7, "values are not kept in memory: %s" % home["prefs"])
        check(len(warnings) == 1, "the page said %d times that saves cannot be kept: %s" % (len(warnings), warnings))
        check(not page.errors(), "console errors: %s" % page.errors())


def test_phone_screenshots_fit_and_stay_sharp(ctx):
    views = {"home": dict(seed=1, frames=400),
             "level-2d": dict(scene="PlayScene", level=1, pref="3D=false", seed=1, frames=120),
             "level-3d": dict(scene="PlayScene", level=1, pref="3D=true", seed=1, frames=120)}
    os.makedirs(ctx.shots, exist_ok=True)
    for width, height, scale in PHONES:
        with Browser() as b:
            b.viewport(width, height, scale)
            page = Page(ctx.server, b)
            for name, options in views.items():
                page.run(**options)
                box = b.evaluate("(() => { const c = document.getElementById('canvas');"
                                 " const r = c.getBoundingClientRect();"
                                 " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
                left, top, w, h, pixels_w, pixels_h = box
                where = "%s at %dx%d@%s" % (name, width, height, scale)
                check(left >= 0 and top >= 0 and left + w <= width + 0.5 and top + h <= height + 0.5,
                      "%s: the frame %s is cut off" % (where, box))
                check(abs(w / h - 540 / 960) < 0.01, "%s: the frame is stretched to %s" % (where, box))
                check(min(w, width) >= width - 1 or min(h, height) >= height - 1,
                      "%s: the frame does not fill the screen's width or height: %s" % (where, box))
                check(abs(pixels_w - round(w * scale)) <= 1 and abs(pixels_h - round(h * scale)) <= 1,
                      "%s: %dx%d canvas pixels for %.1fx%.1f CSS px at %s: the browser rescales"
                      % (where, pixels_w, pixels_h, w, h, scale))
                b.screenshot(os.path.join(ctx.shots, "%s-%dx%d.png" % (name, width, height)))
                check(not page.errors(), "%s: console errors: %s" % (where, page.errors()))


def test_malformed_parameter_is_named_and_the_page_still_plays(ctx):
    with Browser() as b:
        page = Page(ctx.server, b)
        report = page.run(seed="four", frames=2, level="x")
        lines = [text for _, text in b.console()]
        for name in ("seed", "level"):
            named = [t for t in lines if ("parameter %s=" % name) in t]
            check(len(named) == 1, "the bad %s was named %d times: %s" % (name, len(named), lines))
        check(report["scene"] == "BootScene", "the page did not start: %r" % report["scene"])
