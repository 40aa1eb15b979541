"""The house-ad video in the page: a video the ad server names plays in the house-ad panel; clips saved where
media downloads go are decoded inside the page, at the panel's size, in the colours they were made in; a file
that cannot be played is refused with one warning and leaves the panel hidden."""

import base64
import http.server
import json
import os
import struct
import subprocess
import tempfile
import threading
import time
import zlib

from browser import Browser
from harness import Page, check

SAVE_DIR = "/save"
# Reddish pictures that brighten by a step each: the centre colour tells the channel order and the order
# of the pictures.
PICTURES = 4
FPS = 10
REDDISH = "geq=lum='40+25*N':cb=110:cr=190"
CLIPS = [
    ("H.264 in MP4", "clip.mp4", ["-c:v", "libx264", "-pix_fmt", "yuv420p", "-bf", "0"]),
    ("VP8 in WebM", "clip.webm", ["-c:v", "libvpx", "-b:v", "1M"]),
    ("VP9 in WebM", "clip_vp9.webm", ["-c:v", "libvpx-vp9", "-crf", "20", "-b:v", "0"]),
    ("MPEG-4 in MP4", "clip_mpeg4.mp4", ["-c:v", "mpeg4", "-q:v", "2"]),
]


def make_clip(folder, name, codec, width, height):
    path = os.path.join(folder, name)
    source = "nullsrc=s=%dx%d:r=%d:d=%g,%s" % (width, height, FPS, PICTURES / FPS, REDDISH)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v", str(PICTURES)]
                   + codec + [path], check=True)
    with open(path, "rb") as f:
        return f.read()


def save_in_page(browser, name, data):
    """Writes `data` into the page's save folder, where the house ad keeps its media."""
    encoded = base64.b64encode(data).decode()
    browser.evaluate("FS.writeFile(%s, Uint8Array.from(atob(%s), (c) => c.charCodeAt(0)))"
                     % (json.dumps(SAVE_DIR + "/" + name), json.dumps(encoded)))


def probe(browser, name, fit=(0, 0), pictures=PICTURES + 2):
    """Opens the saved file through the page's video decoder; its size and pictures, or why not."""
    path = json.dumps(SAVE_DIR + "/" + name)
    answer = browser.evaluate(
        "(() => { const bytes = new TextEncoder().encode(%s + '\\0');"
        " const p = Module._malloc(bytes.length); Module.HEAPU8.set(bytes, p);"
        " const out = UTF8ToString(Module._ss_web_probe_video(p, %d, %d, %d)); Module._free(p); return out; })()"
        % (path, fit[0], fit[1], pictures))
    return json.loads(answer)


def booted_page(ctx, browser):
    page = Page(ctx.server, browser)
    page.run(seed=1, frames=3)
    return page


def test_clips_play_in_the_page_at_the_fitted_size_in_their_colours(ctx):
    with tempfile.TemporaryDirectory() as tmp, Browser() as b:
        page = booted_page(ctx, b)
        booted = len(page.errors())
        for what, name, codec in CLIPS:
            save_in_page(b, name, make_clip(tmp, name, codec, 64, 48))
            # Larger than the panel's media box: shrunk to fit, keeping its proportions.
            save_in_page(b, "wide_" + name, make_clip(tmp, "wide_" + name, codec, 320, 80))
            video = probe(b, name)
            check("error" not in video, "%s does not play in the page: %s" % (what, video.get("error")))
            check((video["width"], video["height"]) == (64, 48), "%s is %dx%d, not 64x48"
                  % (what, video["width"], video["height"]))
            shown = video["pictures"]
            check(len(shown) == PICTURES, "%s gave %d pictures, not %d" % (what, len(shown), PICTURES))
            for i, picture in enumerate(shown):
                r, g, b_, a = picture["centre"]
                check(picture["bytes"] == 64 * 48 * 4, "%s picture %d has %d bytes" % (what, i, picture["bytes"]))
                check(abs(picture["seconds"] - i / FPS) < 1e-3, "%s picture %d is at %.3f s, not %.1f s"
                      % (what, i, picture["seconds"], i / FPS))
                check(r > g + 60 and r > b_ + 40 and a == 255, "%s picture %d is not red: %s"
                      % (what, i, picture["centre"]))
                if i > 0:
                    check(r > shown[i - 1]["centre"][0] + 15, "%s picture %d is not lighter than the one before: %s"
                          % (what, i, [p["centre"] for p in shown]))
            # A player loops by starting over: the first picture comes again.
            again = video["again"]
            check(len(again) == 1 and again[0]["seconds"] == 0 and again[0]["centre"] == shown[0]["centre"],
                  "%s after a start-over gave %s, not its first picture %s" % (what, again, shown[0]))
            wide = probe(b, "wide_" + name, fit=(100, 100), pictures=1)
            check((wide.get("width"), wide.get("height")) == (100, 25),
                  "%s at 320x80 fitted into 100x100 is %s" % (what, wide))
            check(wide["pictures"][0]["bytes"] == 100 * 25 * 4, "%s fitted picture has the wrong size" % what)
        check(len(page.errors()) == booted, "console errors while decoding: %s" % page.errors()[booted:])


def test_a_file_that_cannot_be_played_is_refused_with_one_warning(ctx):
    cases = [
        ("an error page", "page.mp4", b"<html>502 Bad Gateway</html>"),
        ("an empty file", "empty.mp4", b""),
    ]
    with tempfile.TemporaryDirectory() as tmp, Browser() as b:
        booted_page(ctx, b)
        cases += [
            ("a picture wider than the largest side", "big.mp4", make_clip(tmp, "big.mp4", CLIPS[0][2], 2050, 16)),
            ("a codec the page has no decoder for", "hevc.mp4",
             make_clip(tmp, "hevc.mp4", ["-c:v", "libx265", "-x265-params", "log-level=none"], 64, 48)),
        ]
        for what, name, data in cases:
            save_in_page(b, name, data)
            before = len(b.console())
            video = probe(b, name)
            check("error" in video and video["error"], "%s was not refused: %s" % (what, video))
            said = [text for _, text in b.console()[before:] if "cannot be played" in text]
            check(len(said) == 1 and name in said[0], "%s: the page said %s" % (what, said))
        for name, reason in (("big.mp4", "outside 1..2048 per side"), ("hevc.mp4", "no video stream that can be decoded")):
            check(reason in probe(b, name)["error"], "%s is refused without saying %r" % (name, reason))


class VideoAdServer:
    """A loopback ad server on a port of its own (so the page meets it cross-origin, with CORS) whose house ad
    is a video: `media` is what it sends for it."""

    def __init__(self, media):
        server = self
        self.url = None

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def send(self, kind, data):
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(data)))
                self.send_header("Access-Control-Allow-Origin", "*")
                self.end_headers()
                self.wfile.write(data)

            def do_POST(self):
                self.rfile.read(int(self.headers.get("Content-Length", 0)))
                entry = {"admob_banner": "1111222233334444/5555666677",
                         "admob_Interstitial": "1111222233334444/0000000002",
                         "admob_reward": "1111222233334444/0000000003", "preview_priority": "video",
                         "image_preview": server.url + "/media/pic.png", "video_preview": server.url + "/media/clip.mp4",
                         "preview_store_link": "https://example.com/store/another-game"}
                self.send("application/json", json.dumps({"zelta_ads": [entry]}).encode())

            def do_GET(self):
                self.send("video/mp4", media)

        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d" % self._httpd.server_address[1]
        threading.Thread(target=self._httpd.serve_forever, daemon=True).start()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self._httpd.shutdown()
        self._httpd.server_close()


def png_pixels(data):
    """Width, height and rows of RGB(A) tuples of an 8-bit, non-interlaced PNG (what the browser's screenshot is)."""
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, []).append(data[pos + 8:pos + 8 + length])
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
    check(depth == 8 and colour in (2, 6), "screenshot PNG of depth %d, colour type %d" % (depth, colour))
    size = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride = width * size
    rows, above = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - size] if i >= size else 0
            up, corner = above[i], above[i - size] if i >= size else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                guess = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + guess) & 255
        rows.append([tuple(line[x * size:x * size + 3]) for x in range(width)])
        above = line
    return width, height, rows


def house_ad_run(ctx, media):
    """The page played to the home screen against an ad server whose house ad is `media`; its report and the
    colour drawn at the centre of the panel's video."""
    with VideoAdServer(media) as server, Browser() as b:
        b.viewport(540, 960, 1)
        b.before_load("window.Module = {preRun: [() => Object.assign(Module.ENV, %s)]};"
                      % json.dumps({"SHADOWSTEP_AD_SERVER_URL": server.url}))
        # The bonus of the day taken already, so that its panel does not cover the card.
        claimed = "LastTime=" + time.strftime("%Y-%m-%d %H:%M:%S", time.localtime())
        report = Page(ctx.server, b).run(seed=8, frames=600, pref=claimed)
        video = [e for e in report["ui"] if e["path"].endswith("custom_ad/Media/Video")]
        check(len(video) == 1, "the report has no house-ad video: %s" % [e["path"] for e in report["ui"]])
        x, y, w, h = video[0]["screen"]
        left, top, width, height = b.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        with tempfile.TemporaryDirectory() as tmp:
            shot = os.path.join(tmp, "shot.png")
            b.screenshot(shot)
            with open(shot, "rb") as f:
                _, _, rows = png_pixels(f.read())
        centre = rows[int(top + (y + h / 2) / 960 * height)][int(left + (x + w / 2) / 540 * width)]
        return report, video[0], centre


def house_ad_warnings(report):
    return [line for line in report["log"] if line.startswith("warning: house ad not shown")]


def test_the_house_ad_video_plays_in_its_panel_and_one_that_cannot_be_played_leaves_it_hidden(ctx):
    with tempfile.TemporaryDirectory() as tmp:
        clip = make_clip(tmp, "clip.mp4", CLIPS[0][2], 64, 48)
    report, video, centre = house_ad_run(ctx, clip)
    check(report["ads"]["houseAd"] == {"kind": "video", "state": "shown"},
          "the house ad is %s; log %s" % (report["ads"]["houseAd"], report["log"][-8:]))
    check(video["active"], "the panel's video is hidden")
    # 64 x 48 in the 125 x 110 media box: as wide as the box, in the clip's proportions.
    check(abs(video["screen"][2] / video["screen"][3] - 64 / 48) < 0.02, "the video is drawn at %s" % video["screen"])
    check(centre[0] > centre[1] + 50 and centre[0] > centre[2] + 30, "the video's centre is drawn %s, not red" % (centre,))
    check(not house_ad_warnings(report), "warnings: %s" % house_ad_warnings(report))

    report, video, centre = house_ad_run(ctx, b"<html>502 Bad Gateway</html>")
    check(report["ads"]["houseAd"]["state"] == "hidden" and not video["active"],
          "an undecodable video left the house ad %s" % report["ads"]["houseAd"])
    said = house_ad_warnings(report)
    check(len(said) == 1 and "the downloaded video is unusable" in said[0], "the page said %s" % said)
    check(not (centre[0] > centre[1] + 50 and centre[0] > centre[2] + 30), "red is drawn where no video shows")
