"""What the page's tests share: a page loaded with URL options, checks, and the native run to compare with."""

import json
import os
import subprocess
import tempfile
import urllib.parse

from browser import Browser, PageServer  # noqa: F401

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHOP_REPLAY = os.path.join(ROOT, "tests", "app", "replays", "buy_skin_mute_play.txt")
PHONES = [(412, 915, 2.625), (360, 800, 3)]
# Values that follow the wall clock, not the session.
CLOCK_KEYS = {"LastTime", "LocalNotifications_Pending"}
# The page keeps the window's place like the desktop window; a headless run has no window to keep.
WINDOW_KEY_PREFIX = "Window"
PERSIST_WARNING = "saved progress cannot be kept"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Page:
    """Loads the page with options and waits for its report."""

    def __init__(self, server, browser):
        self.server = server
        self.browser = browser

    def run(self, timeout=120, **options):
        self.start(**options)
        return self.report(timeout)

    def start(self, **options):
        """Opens the page; its frames run on while the test acts on it."""
        query = []
        for key, value in options.items():
            for v in value if isinstance(value, list) else [value]:
                query.append((key, str(v)))
        self.browser.open(self.server.url + "index.html?" + urllib.parse.urlencode(query))

    def report(self, timeout=120):
        """Waits for the report the page publishes once its frames are over."""
        line = self.browser.wait_for_console("SHADOWSTEP_REPORT ", timeout)
        report = json.loads(line[len("SHADOWSTEP_REPORT "):])
        # The last change reaches IndexedDB after the frame that made it.
        self.browser.wait_for("window.shadowstepSavesPending === false", 30)
        return report

    def errors(self):
        # A request that fails on the network is the game's to report (one warning line); the browser's own
        # line about it ("Failed to load resource: net::...") is no fault of the page.
        return [text for level, text in self.browser.console()
                if level in ("error", "assert") and not text.startswith("Failed to load resource: net::")]


def native_report(native, replay_text, args):
    with tempfile.TemporaryDirectory() as tmp:
        replay = os.path.join(tmp, "replay.txt")
        with open(replay, "w") as f:
            f.write(replay_text)
        out = os.path.join(tmp, "report.json")
        subprocess.run([native, "--headless", "--data-dir", os.path.join(tmp, "data"), "--replay", replay,
                        "--report", out] + args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            return json.load(f)


def session_prefs(report):
    return {k: v for k, v in report["prefs"].items() if k not in CLOCK_KEYS and not k.startswith(WINDOW_KEY_PREFIX)}


class Context:
    def __init__(self, build, native):
        self.server = PageServer(build)
        self.native = native
        self.shots = os.environ.get("SHADOWSTEP_WEB_SHOTS", "/tmp/shadowstep-web-shots")
