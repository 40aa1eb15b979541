"""The page's sound side: vibration through navigator.vibrate, gated by the Vibration setting."""

from browser import Browser
from harness import Page, check

# Claim the first-launch bonus, open the settings, switch vibration off, then on again.
VIBRATION_REPLAY = """10 down 270 655
10 up 270 655
250 down 60 55
250 up 60 55
270 down 380 505
270 up 380 505
290 down 380 505
290 up 380 505
"""


def test_switching_vibration_on_vibrates_the_phone_once_and_off_never(ctx):
    with Browser() as b:
        b.before_load("window.shadowstepVibrations = [];"
                      "navigator.vibrate = (ms) => { window.shadowstepVibrations.push(ms); return true; };")
        page = Page(ctx.server, b)
        report = page.run(scene="HomeScene", seed=4, frames=320, replay=VIBRATION_REPLAY)
        calls = b.evaluate("window.shadowstepVibrations")
        check(report["prefs"].get("Vibration") == 1,
              "the two taps did not leave vibration on: %s" % report["prefs"])
        check(calls == [400], "vibrations asked of the phone: %s (one of 400 ms expected, at the switch on)" % calls)
        check(not page.errors(), "console errors: %s" % page.errors())
