"""The web page against the table of cases the desktop window answers to as well.

For every case: the page is loaded in the case's language, the texts it names are typed
into their fields (the rest keep their defaults) and "Draw function" is clicked. A drawn
case must give the table's label and marked samples, and the canvas's pixels must show
them: the red marker in exactly the marked samples' columns, the blue curve through the
samples, and where the case asks, the values panel's answer at x, the table of values that
"Copy values" puts on the clipboard and the CSV that "Save values as CSV" downloads. A
refused case must show the table's message in the alert region with the named field
focused and its text selected, and leave the picture and its description alone.

    test_cases.py --page=build-web/index.html --cases=tests/cases.json
Exits 77 when Chromium, its driver or Selenium is missing; fails when the page is.
"""
import json
import math
import pathlib
import sys
import unittest

# Run from the source tree: no bytecode cache left beside the sources.
sys.dont_write_bytecode = True
import browser  # noqa: E402

RED = (255, 0, 0, 255)
RED_RGB = 0xFF0000
BLUE = 0x0000FF
# A sample's pixel on the antialiased 1-pixel curve is mostly covered: blue at full
# strength, red and green at most this much (coverage of at least 0.6).
BLUE_CURVE_MOST_RED_GREEN = 100
# Samples this close to another stroke or the label may be painted over by it.
OVERDRAW_REACH = 2
# Wider than any glyph of the 11-pixel label font, to keep clear of the label.
LABEL_GLYPH_WIDTH = 8
LABEL_HEIGHT = 14
# Polling for a download or the clipboard: a bound on waiting, never a measure of speed.
WAIT_SECONDS = 20

options = None
session = None


def setUpModule():
    global session
    session = browser.Browser()


def tearDownModule():
    session.quit()


def near_other_strokes(x, y, ops):
    """Whether a curve sample may be covered by the marker, the axis or the label."""
    for op in ops:
        if op["color"] == BLUE or op["kind"] not in (2, 3):
            continue
        if op["kind"] == 3:
            right = op["x1"] + LABEL_GLYPH_WIDTH * len(op["text"])
            if op["x1"] - OVERDRAW_REACH <= x <= right and op["y1"] - OVERDRAW_REACH <= y <= op["y1"] + LABEL_HEIGHT:
                return True
            continue
        reach = OVERDRAW_REACH + op["width"]
        left, right = sorted((op["x1"], op["x2"]))
        top, bottom = sorted((op["y1"], op["y2"]))
        if left - reach <= x <= right + reach and top - reach <= y <= bottom + reach:
            return True
    return False


class CaseTableTest(unittest.TestCase):
    def setUp(self):
        self.url = pathlib.Path(options.page).resolve().as_uri()
        self.cases = json.loads(pathlib.Path(options.cases).read_text(encoding="utf-8"))["cases"]

    def tearDown(self):
        self.assertEqual(session.console_errors(), [])

    def test_the_page_answers_every_case_as_the_table_says(self):
        self.assertGreater(len(self.cases), 0)
        for case in self.cases:
            with self.subTest(case["name"]):
                self.run_case(case)

    def run_case(self, case):
        session.open(self.url, case["locale"])
        driver = session.driver
        for entry in case.get("menu", []):
            session.run(f"document.querySelector('#pictureMenu [data-command={entry}]').click()")
        for name, text in case["texts"].items():
            self.assertEqual(browser.type_text(driver, name, text), text, f"typing into {name}")
        # The plot on show before the click, to tell the click's answer from it.
        session.run("functionGraphs.lastResult().shownAtLoad = true")
        before = session.picture()
        description = session.run("return document.getElementById('pictureDescription').textContent")
        driver.find_element("id", "Command1").click()
        result = session.run("return functionGraphs.lastResult()")
        self.assertNotIn("shownAtLoad", result)
        alert = session.run("return document.querySelector('[role=alert]').textContent")
        if "refusal" in case:
            self.check_refusal(case["refusal"], result, alert, before, description)
        else:
            self.check_drawn(case, result, alert)
            self.check_values(case)

    def check_values(self, case):
        check_values_case(self, case)

    def check_refusal(self, refusal, result, alert, before, description):
        self.assertEqual(result, {"drawn": False, "field": refusal["field"], "message": refusal["message"]})
        self.assertEqual(alert, refusal["message"])
        focus = session.run("""
            const field = document.activeElement;
            return [field.id, field.selectionStart, field.selectionEnd, field.value.length];""")
        self.assertEqual(focus[0], refusal["field"])
        self.assertEqual(focus[1:3], [0, focus[3]], "the whole text selected")
        self.assertEqual(session.picture(), before)
        self.assertEqual(session.run("return document.getElementById('pictureDescription').textContent"),
                         description)

    def check_drawn(self, case, result, alert):
        self.assertTrue(result["drawn"])
        self.assertEqual(result["label"], case["label"])
        self.assertEqual(result["marked"], case["marked"])
        self.assertEqual(alert, "")
        picture = session.picture()
        self.assertEqual((picture.width, picture.height), (406, 231))

        marked_columns = {session.core("columnOfSample", s) for s in case["marked"]}
        marker_columns = {math.floor(op["x1"]) for op in result["ops"] if op["kind"] == 2 and op["color"] == RED_RGB}
        self.assertEqual(marker_columns, marked_columns)
        self.assertEqual(picture.columns_holding(RED), marked_columns)
        for op in result["ops"]:
            if op["kind"] == 2 and op["color"] == RED_RGB:
                length = abs(math.floor(op["y2"]) - math.floor(op["y1"]))
                # All of the line but where the axis and the curve cross it.
                self.assertGreaterEqual(picture.count_in_column(math.floor(op["x1"]), RED), length - 4)

        samples = {(op[x], op[y]) for op in result["ops"] if op["kind"] == 2 and op["color"] == BLUE
                   for x, y in (("x1", "y1"), ("x2", "y2"))}
        clear = [(x, y) for x, y in samples
                 if 0 <= x < picture.width and 0 <= y < picture.height and not near_other_strokes(x, y, result["ops"])]
        self.assertGreater(len(clear), 200, "too few samples clear of the marker, axis and label")
        for x, y in clear:
            r, g, b, a = picture.pixel(math.floor(x), math.floor(y))
            self.assertTrue(b == 255 and r <= BLUE_CURVE_MOST_RED_GREEN and g <= BLUE_CURVE_MOST_RED_GREEN,
                            f"sample at ({x:.2f}, {y:.2f}) is ({r}, {g}, {b})")


def press(*keys):
    """Presses keys together on whatever has the focus, the last one last."""
    from selenium.webdriver.common.action_chains import ActionChains
    chain = ActionChains(session.driver)
    for key in keys[:-1]:
        chain = chain.key_down(key)
    chain = chain.send_keys(keys[-1])
    for key in reversed(keys[:-1]):
        chain = chain.key_up(key)
    chain.perform()


def choose(item_text):
    """Chooses an entry of the picture's menu with the keyboard."""
    from selenium.webdriver.common.keys import Keys
    session.run("document.getElementById('Picture1').focus()")
    press(Keys.SHIFT, Keys.F10)
    items = session.run("return [...document.querySelectorAll('#pictureMenu [role^=menuitem]')]"
                        ".map(i => i.textContent)")
    for _ in range(items.index(item_text)):
        press(Keys.ARROW_DOWN)
    press(Keys.ENTER)


def wait_for(condition, what):
    from selenium.webdriver.support.ui import WebDriverWait
    return WebDriverWait(session.driver, WAIT_SECONDS).until(lambda driver: condition(), what)


def check_values_case(test, case):
    from selenium.webdriver.common.keys import Keys
    if "valuesAt" in case:
        values = case["valuesAt"]
        session.run("document.getElementById('Picture1').focus()")
        press(Keys.CONTROL, "g")
        test.assertEqual(session.run("return document.activeElement.id"), "xTxt")
        browser.type_text(session.driver, "xTxt", values["x"])
        press(Keys.ENTER)
        test.assertEqual(session.run("return document.getElementById('valuesAtX').textContent"), values["answer"])
        test.assertEqual(session.run("return functionGraphs.cursorSample() === null"), values.get("refused", False))
    if "table" in case:
        session.driver.execute_cdp_cmd("Browser.grantPermissions",
                                       {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        session.run("document.getElementById('Picture1').focus()")
        press(Keys.CONTROL, Keys.SHIFT, "c")
        wait_for(lambda: session.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], () => arguments[0](null))") == case["table"],
            "the table on the clipboard")
    # The CSV offered first, and where the page offers a second one (commas and points),
    # that one, chosen as the desktop's dialog chooses a file type.
    for index, key in enumerate(("csv", "csvCommaPoint")):
        if key not in case:
            continue
        path = session.downloads / "deflection-values.csv"
        path.unlink(missing_ok=True)
        choose("Save values as CSV\u2026")
        if "csvCommaPoint" in case:
            wait_for(lambda: session.run("return !document.getElementById('csvPanel').hidden"), "the CSV choice")
            session.run("document.getElementById(arguments[0]).click()", f"csvFile{index}")
        wait_for(lambda: path.is_file() and not list(session.downloads.glob("*.crdownload")), "the CSV downloaded")
        test.assertEqual(path.read_bytes().decode(), case[key])
    if "table" in case:
        test.assertEqual(session.run("return document.getElementById('status').textContent"),
                         f"Copied {case['table'].count(chr(10)) - 1} rows")

def main():
    global options
    options, rest = browser.arguments(__doc__)
    if not options.cases:
        print("--cases is needed")
        return 1
    browser.require_browser()
    browser.end_on_signals()
    result = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
