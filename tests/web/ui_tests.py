"""The page under a player's hands: the store link, the back key and gesture, the reminder prompt, and a
canvas that neither scrolls, zooms nor selects text."""

import json
import os
import time

from browser import Browser
from harness import ROOT, Page, check, native_report

CLAIM_REPLAY = os.path.join(ROOT, "tests", "app", "replays", "boot_claim_twice.txt")
PHONE = (412, 915, 2.625)
NOT_OPENED = "OpenURL (not opened in this mode): "
# Runs before the page's own script: counts the game's frames and records the new tabs asked for.
RECORDER = """
window.uiFrames = 0;
window.shadowstepOnFrame = (frame) => { window.uiFrames = frame; };
window.uiOpened = [];
const uiOpen = window.open.bind(window);
window.open = (...args) => { window.uiOpened.push(args); return uiOpen(...args); };
"""


def notification_stub(permission):
    """A Notification API whose permission is `permission`, counting asks and recording shown reminders."""
    return """
window.uiAsks = 0;
window.uiShown = [];
(() => {
  const permission = %s;
  function Stub(title, options) { window.uiShown.push([title, options && options.body]); }
  Object.defineProperty(Stub, 'permission', { get: () => permission });
  Stub.requestPermission = () => { window.uiAsks++; return Promise.resolve(permission); };
  window.Notification = Stub;
})();
""" % json.dumps(permission)


def claimed_today():
    """A "LastTime" of now, so the home screen opens without the daily bonus over its buttons."""
    return "LastTime=" + time.strftime("%Y-%m-%d %H:%M:%S", time.localtime())


def ui(report, path):
    """The report's entry of the ui object at `path`, or at the one path that ends with it."""
    found = [e for e in report["ui"] if e["path"] == path or e["path"].endswith("/" + path)]
    check(len(found) == 1, "the report has %d ui entries at %s" % (len(found), path))
    return found[0]


def wait_frames(b, frames):
    b.wait_for("window.uiFrames >= %d" % frames, 120)


def tap_script_point(b, point, script_size=(540, 960)):
    """Taps as a finger would where `point` (script window pixels, top-left origin) lies on the canvas."""
    left, top, width, height = b.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height]; })()")
    b.tap(left + point[0] / script_size[0] * width, top + point[1] / script_size[1] * height)


def press_escape(b):
    for kind in ("keyDown", "keyUp"):
        b.call("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape", windowsVirtualKeyCode=27)


def other_tabs(b, settle=5):
    """The tabs beside the page's own, once none has come for `settle` seconds."""
    origin = b.evaluate("location.origin")
    tabs, deadline = None, time.monotonic() + settle
    while time.monotonic() < deadline:
        now = [t for t in b.call("Target.getTargets", session=False)["targetInfos"]
               if t["type"] == "page" and not t["url"].startswith(origin) and t["url"] != "about:blank"]
        if now != tabs:
            tabs, deadline = now, time.monotonic() + settle
        time.sleep(0.2)
    return tabs


def test_store_button_opens_the_store_in_a_new_tab_without_an_opener(ctx):
    args = ["--scene", "HomeScene", "--seed", "1", "--pref", claimed_today()]
    home = native_report(ctx.native, "", args + ["--frames", "60"])
    left, top, width, height = ui(home, "Canvas/RateUs")["screen"]
    rate = (round(left + width / 2), round(top + height / 2))
    replay = "60 down %d %d\n62 up %d %d\n" % (rate + rate)
    native = native_report(ctx.native, replay, args + ["--frames", "120"])
    addresses = [line.split(NOT_OPENED, 1)[1] for line in native["log"] if NOT_OPENED in line]
    check(len(addresses) == 1, "the desktop's RATE tap opened %s" % addresses)
    options = dict(scene="HomeScene", seed=1, pref=claimed_today())

    with Browser() as b:
        b.viewport(*PHONE)
        b.before_load(RECORDER)
        page = Page(ctx.server, b)
        # A replayed press is no tap of the player's: the browser would block the tab, and the page says so.
        page.start(replay=replay, frames=120, **options)
        page.report()
        refused = [text for _, text in b.console() if text.startswith("warning: cannot open " + addresses[0])]
        check(len(refused) == 1, "a tab refused was reported %d times" % len(refused))
        check(b.evaluate("window.uiOpened") == [], "window.open was called: %s" % b.evaluate("window.uiOpened"))
        check(other_tabs(b, settle=1) == [], "a tab opened without a tap")

        page.start(**options)
        wait_frames(b, 60)
        tap_script_point(b, rate)
        b.wait_for("window.uiOpened.length > 0", 30)
        check(b.evaluate("window.uiOpened") == [[addresses[0], "_blank", "noopener"]],
              "the page asked for %s, not a new tab of %s without an opener"
              % (b.evaluate("window.uiOpened"), addresses[0]))
        tabs = other_tabs(b)
        check(len(tabs) == 1, "%d tabs opened beside the page: %s" % (len(tabs), tabs))
        # The tab still names who opened it (openerId); what matters is that it cannot reach back.
        check(tabs[0].get("canAccessOpener") is False,
              "the store's tab can reach the game's page: %s" % tabs[0])
        check(not page.errors(), "console errors: %s" % page.errors())


def test_escape_and_the_back_gesture_act_as_the_back_key_and_keep_the_page(ctx):
    level = dict(scene="PlayScene", level=1, seed=1, frames=420)
    home = dict(scene="HomeScene", seed=1, frames=420)
    back = lambda b: b.evaluate("history.back()")  # noqa: E731
    cases = [
        ("Escape pauses a level", level, [press_escape], "PausePanel", True),
        ("the back gesture pauses a level", level, [back], "PausePanel", True),
        ("a second back gesture resumes it", level, [back, back], "PausePanel", False),
        ("the back gesture closes the daily bonus", home, [back], "RewardPanel", False),
    ]
    for name, options, presses, panel, shown in cases:
        with Browser() as b:
            b.before_load(RECORDER)
            page = Page(ctx.server, b)
            page.start(**options)
            wait_frames(b, 200)
            address = b.evaluate("location.href")
            for press in presses:
                press(b)
                wait_frames(b, b.evaluate("window.uiFrames") + 40)
            report = page.report()
            check(report["scene"] == options["scene"], "%s: the page shows %r" % (name, report["scene"]))
            check(ui(report, panel)["active"] == shown,
                  "%s: %s is %s" % (name, panel, "hidden" if shown else "still up"))
            check(b.evaluate("location.href") == address and b.evaluate("history.state && history.state.shadowstep") == "back",
                  "%s: the page left for %s" % (name, b.evaluate("location.href")))
            check(not page.errors(), "%s: console errors: %s" % (name, page.errors()))


def test_notifications_are_asked_for_at_the_first_bonus_claim_only(ctx):
    with open(CLAIM_REPLAY) as f:
        claims = f.read()
    cases = [
        ("home with the bonus on offer", "default", None, 0),
        ("two claims", "default", claims, 1),
        ("a claim once allowed", "granted", claims, 0),
        ("a claim once refused", "denied", claims, 0),
    ]
    # The boot scene schedules reminders of its own; a claim adds the bonus's.
    unclaimed = None
    for name, permission, replay, asks in cases:
        with Browser() as b:
            b.before_load(notification_stub(permission))
            page = Page(ctx.server, b)
            options = dict(seed=1, frames=400)
            if replay:
                options["replay"] = replay
            report = page.run(**options)
            check(report["scene"] == "HomeScene", "%s: the page shows %r" % (name, report["scene"]))
            check(b.evaluate("window.uiAsks") == asks,
                  "%s: permission was asked %d times, not %d" % (name, b.evaluate("window.uiAsks"), asks))
            reminders = len(json.loads(report["prefs"].get("LocalNotifications_Pending", "[]")))
            if replay:
                check(reminders == unclaimed + 1, "%s: %d reminders in the store, %d without a claim"
                      % (name, reminders, unclaimed))
            else:
                check(ui(report, "RewardPanel")["active"], "%s: the daily bonus was not offered" % name)
                unclaimed = reminders


def test_a_due_reminder_shows_only_once_allowed_and_is_kept_until_then(ctx):
    reminder = {"id": 1, "title": "Daily bonus", "message": "Your coins are waiting", "due": 1,
                "tint": [1, 1, 1, 1], "icon": 0, "session": False}
    saved = dict(pref=["LocalNotifications_Pending=" + json.dumps([reminder]), "LocalNotifications_NextId=2"],
                 scene="HomeScene", frames=3)
    for permission, shown in (("granted", True), ("default", False)):
        with Browser() as b:
            b.before_load(notification_stub(permission))
            page = Page(ctx.server, b)
            page.run(**saved)
            report = page.run(scene="HomeScene", frames=30)
            expected = [[reminder["title"], reminder["message"]]] if shown else []
            check(b.evaluate("window.uiShown") == expected,
                  "%s: the page showed %s" % (permission, b.evaluate("window.uiShown")))
            kept = [n["id"] for n in report["notifications"]]
            check(kept == ([] if shown else [1]), "%s: pending after the due moment: %s" % (permission, kept))


def test_the_page_neither_scrolls_zooms_nor_selects_text(ctx):
    with Browser() as b:
        b.viewport(*PHONE)
        b.before_load(RECORDER)
        page = Page(ctx.server, b)
        page.start(seed=1)
        wait_frames(b, 30)
        styles = b.evaluate("['html', 'body', '#canvas'].map((s) => { const c = getComputedStyle("
                            "document.querySelector(s)); return [s, c.touchAction, c.userSelect]; })")
        for selector, touch, select in styles:
            check(touch == "none" and select == "none",
                  "%s: touch-action %s, user-select %s" % (selector, touch, select))
        width, height = PHONE[0], PHONE[1]
        b.call("Input.synthesizeScrollGesture", x=width / 2, y=height / 2, xDistance=-200, yDistance=-400,
               gestureSourceType="touch")
        # A headless browser makes no two-finger pinch; a trackpad's it does, and the page must stop that too.
        b.call("Input.synthesizePinchGesture", x=width / 2, y=height / 2, scaleFactor=3, gestureSourceType="mouse")
        view = b.evaluate("[visualViewport.scale, visualViewport.pageLeft, visualViewport.pageTop,"
                          " scrollX, scrollY]")
        check(view == [1, 0, 0, 0, 0], "a pinch and a swipe moved the page: scale, offsets %s" % view)
        check(not page.errors(), "console errors: %s" % page.errors())
