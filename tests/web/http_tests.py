"""HTTP in the page: the ad configuration and the house ad's picture through the browser's fetch, under the
desktop's rules (schemes, body cap, timeouts, one warning per failed request)."""

import contextlib
import http.server
import json
import os
import struct
import threading
import time
import zlib

from browser import Browser
from harness import Page, check, native_report

BANNER = "1111222233334444/5555666677"
CONFIG_PATH = "/ZeltaApp/getZeltaAds.php"
CONFIG_CAP = 256 * 1024
FORM_TYPE = "application/x-www-form-urlencoded"
# A run that gives the network no game time meets a late answer within these frames only if it waits.
LATE_SECONDS = 1.0
# No server listens here: the desktop's way to meet a network failure.
NOWHERE = "http://127.0.0.1:9"
CAP_LINE = "failed: response body larger than the limit of %d bytes" % CONFIG_CAP
SCHEME_LINE = "failed: only http and https addresses are fetched"
# On the home screen: claim the daily bonus, then, once its panel has closed, press the rate button.
RATE_REPLAY = "10 down 270 655\n10 up 270 655\n200 down 350 816\n200 up 350 816\n"


def tiny_png():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"\xff\x40\x20" * 4 for _ in range(4))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class AdServer:
    """A loopback ad-configuration and media server on a port of its own, so the page meets it cross-origin.
    `config` is how it answers the POST: "good", "declared" / "undeclared" (a body over the cap with or
    without its length), "endless" (a body that never ends) or "silent" (no answer for longer than the
    request may take)."""

    def __init__(self, cors=True, config="good", delay=0.0, probe_status=200):
        self.cors, self.config, self.delay, self.probe_status = cors, config, delay, probe_status
        self.posts = []
        self.media_gets = 0
        # The methods the connectivity probe came with.
        self.probes = []
        # When the client stopped reading an endless body.
        self.cut_off_at = None
        self._lock = threading.Lock()
        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), self._handler())
        self._httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d" % self._httpd.server_address[1]
        threading.Thread(target=self._httpd.serve_forever, daemon=True).start()

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def good_config(self):
        entry = {"admob_banner": BANNER, "admob_Interstitial": "1111222233334444/0000000002",
                 "admob_reward": "1111222233334444/0000000003", "preview_priority": "image",
                 "image_preview": self.url + "/media/pic.png", "video_preview": self.url + "/media/clip.mp4",
                 "preview_store_link": "https://example.com/store/another-game"}
        return json.dumps({"zelta_ads": [entry]}).encode()

    def _handler(self):
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def head(self, status, kind, length=None):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                if length is not None:
                    self.send_header("Content-Length", str(length))
                if server.cors:
                    self.send_header("Access-Control-Allow-Origin", "*")
                self.end_headers()

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
                with server._lock:
                    server.posts.append((self.path, body, self.headers.get("Content-Type")))
                time.sleep(server.delay)
                try:
                    self.answer_config()
                except (BrokenPipeError, ConnectionResetError):
                    server.cut_off_at = time.monotonic()

            def answer_config(self):
                if server.config == "silent":
                    time.sleep(12)
                    return
                if server.config == "endless":
                    self.head(200, "application/json")
                    while True:
                        self.wfile.write(b" " * 65536)
                big = b" " * (CONFIG_CAP + 1000)
                data = {"good": server.good_config(), "declared": big, "undeclared": big}[server.config]
                self.head(200, "application/json", None if server.config == "undeclared" else len(data))
                self.wfile.write(data)

            def do_HEAD(self):
                self.probe("HEAD")

            def probe(self, method):
                with server._lock:
                    server.probes.append(method)
                self.head(server.probe_status, "text/plain", 0)

            def do_GET(self):
                if self.path == "/probe":
                    self.probe("GET")
                    return
                with server._lock:
                    server.media_gets += 1
                if self.path != "/media/pic.png":
                    self.head(404, "text/plain", 0)
                    return
                png = tiny_png()
                self.head(200, "image/png", len(png))
                self.wfile.write(png)

        return Handler


@contextlib.contextmanager
def environment(**values):
    saved = {key: os.environ.get(key) for key in values}
    os.environ.update(values)
    try:
        yield
    finally:
        for key, value in saved.items():
            if value is None:
                os.environ.pop(key, None)
            else:
                os.environ[key] = value


def servers(ad_server, probe):
    return {"SHADOWSTEP_AD_SERVER_URL": ad_server, "SHADOWSTEP_PROBE_URL": probe}


def native_run(ctx, ad_server, *args, probe=NOWHERE, replay=""):
    with environment(**servers(ad_server, probe)):
        return native_report(ctx.native, replay, list(args))


def page_run(ctx, ad_server, probe=NOWHERE, **options):
    """The page with its servers set as the desktop's environment would set them; returns the report and
    when it arrived, while the browser was still open."""
    with Browser() as b:
        env = json.dumps(servers(ad_server, probe))
        b.before_load("window.Module = {preRun: [() => Object.assign(Module.ENV, %s)]};" % env)
        report = Page(ctx.server, b).run(**options)
        return report, time.monotonic()


def http_warnings(report):
    return [line for line in report["log"] if line.startswith("warning: HTTP request to ")]


def test_a_late_ad_configuration_answer_is_used_in_the_first_frames_as_in_the_native_run(ctx):
    with AdServer(delay=LATE_SECONDS) as server:
        native = native_run(ctx, server.url, "--seed", "8", "--frames", "10")
        native_posts, server.posts = server.posts, []
        web, _ = page_run(ctx, server.url, seed=8, frames=10)
        web_posts = server.posts
    check(native["ads"]["bannerUnit"] == BANNER, "the native run did not use the server's answer: %s" % native["ads"])
    # Ten frames take far less than the server's pause: only a run that holds its frames for the answer
    # has read it by then.
    check(web["ads"] == native["ads"], "the page's ads differ:\n  page   %s\n  native %s" % (web["ads"], native["ads"]))
    check("Banner id == " + BANNER in web["log"], "the page did not read the server's banner id: %s" % web["log"])
    check(web_posts == native_posts and len(web_posts) == 1 and web_posts[0][2] == FORM_TYPE,
          "the page's post is not the native run's form post:\n  page   %s\n  native %s" % (web_posts, native_posts))
    check(not http_warnings(web), "warnings: %s" % http_warnings(web))


def test_the_house_ad_picture_downloads_intact_and_shows(ctx):
    with AdServer() as server:
        web, _ = page_run(ctx, server.url, seed=8, frames=400)
        gets = server.media_gets
    check(web["scene"] == "HomeScene", "the page did not reach the home screen: %r" % web["scene"])
    check(web["ads"]["houseAd"] == {"kind": "image", "state": "shown"} and gets == 1,
          "the house ad after one download (%d made): %s; log %s" % (gets, web["ads"]["houseAd"], web["log"]))
    check(not http_warnings(web), "warnings: %s" % http_warnings(web))


def test_the_rate_probe_asks_for_the_status_only_and_rates_only_when_it_is_answered(ctx):
    # Without CORS headers the page may not read even the status: like no network, nothing is rated.
    for status, cors, rated in ((200, True, 1), (404, True, 0), (200, False, 0)):
        where = "status %d%s" % (status, "" if cors else " without CORS headers")
        with AdServer(cors=cors, probe_status=status) as server:
            options = dict(probe=server.url + "/probe", replay=RATE_REPLAY)
            if cors:
                native = native_run(ctx, NOWHERE, "--scene", "HomeScene", "--seed", "1", "--frames", "260", **options)
                check(native["prefs"].get("RateDone", 0) == rated,
                      "%s: the native run's RateDone is %s" % (where, native["prefs"].get("RateDone")))
                server.probes = []
            web, _ = page_run(ctx, NOWHERE, scene="HomeScene", seed=1, frames=260, **options)
            probes = server.probes
        check(probes == ["HEAD"], "%s: the page probed with %s" % (where, probes))
        check(web["prefs"].get("RateDone", 0) == rated, "%s: the page's RateDone is %s, not %d"
              % (where, web["prefs"].get("RateDone"), rated))


def test_configuration_over_the_cap_fails_with_the_cap_line_however_it_arrives(ctx):
    with AdServer(config="declared") as server:
        native = native_run(ctx, server.url, "--seed", "1", "--frames", "5")
    expected = "warning: HTTP request to %s%s %s" % ("{}", CONFIG_PATH, CAP_LINE)
    check(http_warnings(native) == [expected.format(server.url)], "native warnings: %s" % http_warnings(native))
    for how in ("declared", "undeclared", "endless"):
        with AdServer(config=how) as server:
            web, reported_at = page_run(ctx, server.url, seed=1, frames=5)
        check(http_warnings(web) == [expected.format(server.url)],
              "%s: the page's warnings: %s" % (how, http_warnings(web)))
        # The transfer itself stops at the cap, not only the request: the connection is dropped before the
        # game plays on, long before the request's ten-second limit or the browser's closing would drop it.
        if how == "endless":
            check(server.cut_off_at is not None and server.cut_off_at < reported_at,
                  "the page kept reading the endless body after its request failed")


def test_cross_origin_server_without_cors_headers_is_a_network_failure_with_one_warning(ctx):
    native = native_run(ctx, NOWHERE, "--seed", "1", "--frames", "5")
    with AdServer(cors=False) as server:
        web, _ = page_run(ctx, server.url, seed=1, frames=5)
        posts = server.posts
    check(len(posts) == 1, "the request did not reach the server once: %s" % posts)
    warnings = http_warnings(web)
    check(len(warnings) == 1 and warnings[0].startswith("warning: HTTP request to %s%s failed: network error"
                                                        % (server.url, CONFIG_PATH)),
          "the refused answer gave the warnings %s" % warnings)
    check(web["ads"]["bannerUnit"] == native["ads"]["bannerUnit"] != BANNER,
          "a refused answer is not a network failure: page %s, native without network %s"
          % (web["ads"], native["ads"]))


def test_non_http_addresses_are_refused_with_the_native_line(ctx):
    with AdServer() as server:
        for prefix in ("ftp://127.0.0.1:%s" % server.url.rsplit(":", 1)[1], "file://", "data:application/json,"):
            native = native_run(ctx, prefix, "--seed", "1", "--frames", "3")
            web, _ = page_run(ctx, prefix, seed=1, frames=3)
            expected = ["warning: HTTP request to %s%s %s" % (prefix, CONFIG_PATH, SCHEME_LINE)]
            check(http_warnings(native) == expected, "%s: native warnings %s" % (prefix, http_warnings(native)))
            check(http_warnings(web) == expected, "%s: the page's warnings %s" % (prefix, http_warnings(web)))
        check(not server.posts and not server.media_gets, "a refused address reached the server")


def test_an_address_the_browser_cannot_read_fails_with_one_warning_and_the_page_plays_on(ctx):
    web, _ = page_run(ctx, "http://[", timeout=60, seed=1, frames=5)
    check(web["frame"] == 5, "the page stopped at frame %s" % web["frame"])
    check(http_warnings(web) == ["warning: HTTP request to http://[%s failed: the browser cannot read this address"
                                 % CONFIG_PATH], "the unreadable address gave the warnings %s" % http_warnings(web))


def test_a_silent_server_holds_a_seeded_run_only_until_the_request_times_out(ctx):
    native = native_run(ctx, NOWHERE, "--seed", "1", "--frames", "5")
    with AdServer(config="silent") as server:
        web, _ = page_run(ctx, server.url, seed=1, frames=5)
    warnings = http_warnings(web)
    check(len(warnings) == 1 and warnings[0].endswith("failed: timed out after 10000 ms"),
          "the silent server gave the warnings %s" % warnings)
    check(web["frame"] == 5 and web["ads"]["bannerUnit"] == native["ads"]["bannerUnit"],
          "after the timeout the page did not play on as without network: %s" % web["ads"])
