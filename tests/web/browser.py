"""Headless Chromium driven over its DevTools pipe, and a loopback server for the page.

The pipe (--remote-debugging-pipe) needs no websocket client: commands go in on fd 3 and replies and
events come out on fd 4, each a JSON object ended by a NUL byte.
"""

import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time


class PageServer:
    """Serves a folder on 127.0.0.1 from a thread; `url` is its address."""

    def __init__(self, folder, port=0):
        handler = functools.partial(_QuietHandler, directory=folder)
        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.url = "http://127.0.0.1:%d/" % self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    def serve_until_interrupted(self):
        try:
            self._thread.join()
        except KeyboardInterrupt:
            self.close()

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def end_headers(self):
        # A plain static host: no cross-origin isolation headers, which the page must not need.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class BrowserError(Exception):
    pass


class Browser:
    """One Chromium with a fresh profile; `profile` may be reused by the next Browser to keep storage;
    `flags` are added to its command line."""

    def __init__(self, profile=None, flags=()):
        self.profile = profile or tempfile.mkdtemp(prefix="shadowstep-chromium-")
        self._owns_profile = profile is None
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()
        args = [
            shutil.which("chromium") or "chromium", "--headless", "--disable-gpu", "--disable-quic",
            "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--remote-debugging-pipe", "--user-data-dir=" + self.profile, "--use-gl=angle",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
        ]
        if os.geteuid() == 0:
            args.append("--no-sandbox")

        def wire_pipe():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)

        self._proc = subprocess.Popen(args + list(flags) + ["about:blank"], pass_fds=(3, 4),
                                      preexec_fn=wire_pipe, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Runtime", "Page", "Log"):
            self.call(domain + ".enable")

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except Exception:
            pass
        try:
            self._proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()
        os.close(self._to_child)
        os.close(self._from_child)
        if self._owns_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- protocol -------------------------------------------------------------------------------
    def call(self, method, session=True, timeout=60, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_child, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise BrowserError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def _read(self, deadline):
        while b"\0" not in self._buffer:
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([self._from_child], [], [], remaining)[0]:
                raise BrowserError("the browser did not answer in time")
            chunk = os.read(self._from_child, 1 << 20)
            if not chunk:
                raise BrowserError("the browser closed its pipe")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(line)

    # --- page helpers ---------------------------------------------------------------------------
    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise BrowserError("page script failed: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def viewport(self, width, height, scale):
        """A phone's screen: CSS pixels and its device pixel ratio, with touch."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def before_load(self, script):
        self.call("Page.addScriptToEvaluateOnNewDocument", source=script)

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", url=url)

    def wait_for_console(self, prefix, timeout):
        """Reads events until a console line starts with `prefix`; returns that line. Needs no page
        script, so it also waits through a main thread busy for minutes."""
        deadline = time.monotonic() + timeout
        seen = 0
        while True:
            for _, text in self.console()[seen:]:
                if text.startswith(prefix):
                    return text
            seen = len(self.console())
            message = self._read(deadline)
            if "method" in message:
                self.events.append(message)

    def wait_for(self, expression, timeout):
        """Polls `expression` in the page until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None
            if value:
                return value
            time.sleep(0.1)
        raise BrowserError("timed out after %d s waiting for %s" % (timeout, expression))

    def console(self):
        """Every console line and uncaught error so far, as (level, text)."""
        lines = []
        for e in self.events:
            params = e.get("params", {})
            if e["method"] == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                lines.append((params.get("type"), text))
            elif e["method"] == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                lines.append(("error", details.get("exception", {}).get("description", details.get("text"))))
            elif e["method"] == "Log.entryAdded":
                entry = params.get("entry", {})
                lines.append((entry.get("level"), entry.get("text")))
        return lines

    def screenshot(self, path):
        import base64
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def tap(self, x, y):
        """One finger down and up at CSS pixel (x, y)."""
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
