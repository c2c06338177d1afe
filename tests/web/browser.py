"""The browser the web page's tests and benchmarks run in: Debian's Chromium, headless,
driven over WebDriver by Selenium, and what they share for reading the page.

Selenium because Debian ships it (python3-selenium) with a driver built from the same
source as its Chromium (chromium-driver), so the two always match and nothing is fetched.
"""
import argparse
import atexit
import base64
import functools
import http.server
import pathlib
import shutil
import signal
import sys
import tempfile
import threading

# CTest's code for a skipped test.
SKIP = 77

try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

CHROMIUM_NAMES = ("chromium", "chromium-browser")
DRIVER_NAMES = ("chromedriver",)
# Debian installs both here; a python3 elsewhere on PATH may not see python3-selenium,
# so the binaries are looked for by name as well.
DEBIAN_BIN = "/usr/bin"

# Without the networking switches Chromium waits on services it cannot reach here.
CHROMIUM_SWITCHES = (
    "--headless=new",
    "--no-sandbox",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-dev-shm-usage",
    "--lang=en-US",
)

# Seconds a page gets to show its first plot; a sane page takes a fraction of one.
READY_TIMEOUT = 20


def find_binary(names):
    for name in names:
        found = shutil.which(name) or shutil.which(name, path=DEBIAN_BIN)
        if found:
            return found
    return None


def arguments(description):
    """The page to test (a missing page fails; it is what the build makes) and the rest
    for unittest."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--page", required=True, help="the built page, build-web/index.html")
    parser.add_argument("--cases", help="the table of cases both faces answer to")
    options, rest = parser.parse_known_args()
    page = pathlib.Path(options.page) if options.page else None
    if page is None or not page.is_file():
        print(f"the page {options.page!r} is missing: build it with tools/web.sh --no-serve")
        sys.exit(1)
    return options, rest


def require_browser():
    """Exits with the skip code when Selenium, Chromium or its driver is not installed."""
    missing = []
    if webdriver is None:
        missing.append("python3-selenium")
    if find_binary(CHROMIUM_NAMES) is None:
        missing.append("chromium")
    if find_binary(DRIVER_NAMES) is None:
        missing.append("chromium-driver")
    if missing:
        print(f"not installed: {', '.join(missing)}; skipping")
        sys.exit(SKIP)


class Browser:
    """One headless Chromium with its own profile and download folder, ended with the
    process whichever way it ends."""

    def __init__(self, width=600, height=700, scale=None):
        self.profile = tempfile.mkdtemp(prefix="fg-web-profile-")
        self.downloads = pathlib.Path(tempfile.mkdtemp(prefix="fg-web-downloads-"))
        options = webdriver.ChromeOptions()
        options.binary_location = find_binary(CHROMIUM_NAMES)
        for switch in CHROMIUM_SWITCHES:
            options.add_argument(switch)
        options.add_argument(f"--user-data-dir={self.profile}")
        options.add_argument(f"--window-size={width},{height}")
        if scale is not None:
            options.add_argument(f"--force-device-scale-factor={scale}")
        options.add_experimental_option("prefs", {
            "download.default_directory": str(self.downloads),
            "download.prompt_for_download": False,
        })
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(find_binary(DRIVER_NAMES)), options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": str(self.downloads)})
        atexit.register(self.quit)

    def quit(self):
        if self.driver is not None:
            self.driver.quit()
            self.driver = None
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.downloads, ignore_errors=True)

    def set_locale(self, locale):
        # One override at a time: Chromium refuses a second until the first is cleared.
        self.driver.execute_cdp_cmd("Emulation.setLocaleOverride", {})
        self.driver.execute_cdp_cmd("Emulation.setLocaleOverride", {"locale": locale})

    def open(self, url, locale="en-US"):
        """Loads the page in the language given and waits for its first plot."""
        self.set_locale(locale)
        self.driver.get(url)
        try:
            WebDriverWait(self.driver, READY_TIMEOUT).until(
                lambda d: d.execute_script("return document.documentElement.dataset.ready === '1'"))
        except TimeoutException:
            message = self.driver.execute_script("return document.getElementById('message')?.textContent")
            raise AssertionError(f"no first plot; the page says {message!r}") from None

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def core(self, method, *args):
        """One call of the page's picture in the core, as the page makes it."""
        return self.run("return functionGraphs.picture()[arguments[0]](...arguments[1])", method, list(args))

    def insert_text(self, element_id, text):
        """Puts a text into a field as an input method or a paste does, through the
        browser's editing (which keeps to a field's maximum length), replacing its text."""
        self.run("const f = document.getElementById(arguments[0]); f.focus(); f.select();", element_id)
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
        return self.run("return document.getElementById(arguments[0]).value", element_id)

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def picture(self):
        """The picture canvas's own pixels, at its pixel density."""
        width, height, data = self.run(PICTURE_SCRIPT, "Picture1")
        return Picture(width, height, base64.b64decode(data))


# The pixels of a canvas, or of an image drawn on one, as RGBA bytes in base64.
PICTURE_SCRIPT = """
const canvas = document.getElementById(arguments[0]);
const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let k = 0; k < pixels.length; k += 0x8000) {
    text += String.fromCharCode(...pixels.subarray(k, k + 0x8000));
}
return [canvas.width, canvas.height, btoa(text)];
"""


def type_text(driver, element_id, text):
    """Replaces a field's text as a user does: select all, delete, type."""
    from selenium.webdriver.common.keys import Keys
    field = driver.find_element("id", element_id)
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(Keys.DELETE)
    if text:
        field.send_keys(text)
    return field.get_attribute("value")


class Picture:
    def __init__(self, width, height, rgba):
        self.width = width
        self.height = height
        self.rgba = rgba

    def __eq__(self, other):
        return (self.width, self.height, self.rgba) == (other.width, other.height, other.rgba)

    def __repr__(self):
        return f"Picture({self.width}x{self.height})"

    def pixel(self, x, y):
        at = 4 * (y * self.width + x)
        return tuple(self.rgba[at:at + 4])

    def columns_holding(self, rgba):
        """Every column with at least one pixel of exactly this colour."""
        return {x for y in range(self.height) for x in range(self.width) if self.pixel(x, y) == rgba}

    def count_in_column(self, x, rgba):
        return sum(1 for y in range(self.height) if self.pixel(x, y) == rgba)


class StaticServer:
    """A plain static server for one folder on 127.0.0.1, on a port of its own."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=str(folder))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, name):
        host, port = self.server.server_address
        return f"http://{host}:{port}/{name}"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


def end_on_signals():
    """SIGTERM (CTest's timeout, say) ends through atexit, so every browser is quit."""
    def leave(signum, frame):
        sys.exit(128 + signum)
    for signum in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, leave)
