"""The web page in Chromium: the window built from the core's design, drawing only on the
click, refusals, the pointer's readout, the keyboard's walk along the curve, the picture's
menu (copy, save as PNG and SVG, the shape functions), the accessibility tree, the pixel
density, a phone-wide screen, and the page served over HTTP as well as opened from disk.
Every test also fails on any error in the browser's console.

    test_page.py --page=build-web/index.html
Exits 77 when Chromium, its driver or Selenium is missing; fails when the page is.
"""
import base64
import json
import math
import os
import pathlib
import re
import shutil
import sys
import tempfile
import time
import unittest

# Run from the source tree: no bytecode cache left beside the sources.
sys.dont_write_bytecode = True
import browser  # noqa: E402

RED = (255, 0, 0, 255)
FOCUSABLE_KINDS = ("canvas", "textbox", "button")
# The desktop's layout rule puts the canvas and the panel here in the 457 x 480 window.
CANVAS_PLACE = {"left": 27, "top": 9, "width": 410, "height": 235}
PICTURE_SIZE = (406, 231)
PANEL_PLACE = {"left": 27, "top": 248, "width": 409, "height": 217}
DEFAULT_DESCRIPTION_START = "Largest deflection 19.62 mm at 3846.15 mm from node i"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Polling for a download or the clipboard: a bound on waiting, never a measure of speed.
WAIT_SECONDS = 20

options = None
session = None


def setUpModule():
    global session
    session = browser.Browser()


def tearDownModule():
    session.quit()


def keys():
    from selenium.webdriver.common.keys import Keys
    return Keys


def actions():
    from selenium.webdriver.common.action_chains import ActionChains
    return ActionChains(session.driver)


def press(*names):
    """Presses keys in turn on whatever has the focus; "Shift+X" holds Shift for X."""
    Keys = keys()
    chain = actions()
    for name in names:
        modifier, _, key = name.rpartition("+")
        key = getattr(Keys, key.upper(), key)
        if modifier:
            chain = chain.key_down(getattr(Keys, modifier.upper())).send_keys(key).key_up(getattr(Keys, modifier.upper()))
        else:
            chain = chain.send_keys(key)
    chain.perform()


def point_at(x, y):
    """Moves the mouse to a point of the viewport, in CSS pixels."""
    chain = actions()
    chain.w3c_actions.pointer_action.move_to_location(int(x), int(y))
    chain.perform()


def type_text(element_id, text):
    browser.type_text(session.driver, element_id, text)


def click(element_id):
    session.driver.find_element("id", element_id).click()


def text_of(element_id):
    return session.run("return document.getElementById(arguments[0]).textContent", element_id)


def is_hidden(element_id):
    return session.run("return document.getElementById(arguments[0]).hidden", element_id)


def mark_result():
    """Marks the result on show, so that a later look tells whether the core drew again."""
    session.run("functionGraphs.lastResult().markedByTest = true")


def result_unchanged():
    return session.run("return functionGraphs.lastResult().markedByTest === true")


def wait_for(condition, what):
    from selenium.webdriver.support.ui import WebDriverWait
    return WebDriverWait(session.driver, WAIT_SECONDS).until(lambda driver: condition(), what)


def point_at_column(wanted):
    """Points at the middle of a column of the picture, whatever the window's scale, and
    gives the column the pointer's event then falls in, and the event's point."""
    session.run("""
        document.getElementById('Picture1').addEventListener('pointermove', (event) => {
            window.pointerAtByTest = [event.clientX, event.clientY];
        });""")
    rect = session.run("return document.getElementById('Picture1').getBoundingClientRect().toJSON()")
    scale = rect["width"] / CANVAS_PLACE["width"]
    point_at(rect["left"] + (2 + wanted + 0.5) * scale, rect["top"] + rect["height"] / 2)
    x, y = session.run("return window.pointerAtByTest")
    return (x - rect["left"]) / scale - 2, (x, y)


def readout_at(column):
    return session.core("readoutAt", column)


def column(sample):
    return session.core("columnOfSample", sample)


def decoded_png(data):
    """A PNG decoded by the browser into a canvas of the page, and that canvas's pixels."""
    session.driver.execute_async_script("""
        const [data, done] = arguments;
        const image = new Image();
        image.onload = () => {
            const canvas = document.createElement('canvas');
            canvas.id = 'decodedByTest';
            canvas.width = image.naturalWidth;
            canvas.height = image.naturalHeight;
            canvas.getContext('2d').drawImage(image, 0, 0);
            document.getElementById('decodedByTest')?.remove();
            document.body.append(canvas);
            done();
        };
        image.src = 'data:image/png;base64,' + data;""", base64.b64encode(data).decode())
    width, height, rgba = session.run(browser.PICTURE_SCRIPT, "decodedByTest")
    return browser.Picture(width, height, base64.b64decode(rgba))


def exact_curve(svg):
    """The curve's cubic as the SVG holds it: its four Bezier points in logical pixels."""
    import re
    numbers = re.search(r'<path d="M(\S+),(\S+) C(\S+),(\S+) (\S+),(\S+) (\S+),(\S+)" fill="none" '
                        r'stroke="#0000ff"', svg)
    values = [float(v) for v in numbers.groups()]
    return list(zip(values[0::2], values[1::2]))


def curve_misfit(picture, curve, ratio):
    """How far the curve's device pixels stray from its cubic, in device pixels: the root mean
    square, over the device columns between the nodes where the curve shows whole (no other
    colour in or beside it), of the distance from its pixels' middle, weighted by how much of
    each pixel the curve covers, to the cubic at the column's middle."""
    (x0, y0), (_, y1), (_, y2), (x3, y3) = curve
    squares = []
    for x in range(picture.width):
        t = ((x + 0.5) / ratio - x0) / (x3 - x0)
        if not 0 <= t <= 1:
            continue
        cubic = ((1 - t) ** 3 * y0 + 3 * (1 - t) ** 2 * t * y1 + 3 * (1 - t) * t * t * y2 + t ** 3 * y3) * ratio
        covered = []
        for y in range(picture.height):
            r, g, b, _ = picture.pixel(x, y)
            if b == 255 and r == g < 255:
                covered.append((y, 1 - r / 255))
        if not covered:
            continue
        top, bottom = covered[0][0], covered[-1][0]
        if (bottom - top + 1 != len(covered) or top == 0 or bottom + 1 == picture.height
                or picture.pixel(x, top - 1) != (255, 255, 255, 255)
                or picture.pixel(x, bottom + 1) != (255, 255, 255, 255)):
            continue
        middle = sum((y + 0.5) * share for y, share in covered) / sum(share for _, share in covered)
        squares.append((middle - cubic) ** 2)
    assert len(squares) > picture.width / 2, "too few columns where the curve shows whole"
    return math.sqrt(sum(squares) / len(squares))


def colours_drawn(image_url):
    """Whether an image, drawn at 64 pixels, shows strong blue, red and black."""
    return session.driver.execute_async_script("""
        const [url, done] = arguments;
        const image = new Image();
        image.onload = () => {
            const canvas = document.createElement('canvas');
            canvas.width = canvas.height = 64;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0, 64, 64);
            const p = context.getImageData(0, 0, 64, 64).data;
            const found = {blue: false, red: false, black: false};
            for (let k = 0; k < p.length; k += 4) {
                found.blue ||= p[k + 2] > 200 && p[k] < 60 && p[k + 1] < 60;
                found.red ||= p[k] > 200 && p[k + 1] < 60 && p[k + 2] < 60;
                found.black ||= p[k + 3] > 200 && p[k] < 40 && p[k + 1] < 40 && p[k + 2] < 40;
            }
            done(found);
        };
        image.onerror = () => done(null);
        image.src = url;""", image_url)


def downloaded(name):
    path = session.downloads / name
    wait_for(lambda: path.is_file() and not list(session.downloads.glob("*.crdownload")), f"{name} downloaded")
    return path.read_bytes()


def open_menu():
    session.run("document.getElementById('Picture1').focus()")
    press("Shift+F10")


def choose(item_text):
    """Chooses a menu item with the keyboard: opens the menu, goes down to the item, Enter."""
    open_menu()
    items = session.run("return [...document.querySelectorAll('#pictureMenu [role^=menuitem]')].map(i => i.textContent)")
    press(*["ARROW_DOWN"] * items.index(item_text), "ENTER")


def answer_size(choice="asOnScreen", width=None):
    """Answers the size asked before a PNG is saved: a choice, or a width typed; then Save."""
    wait_for(lambda: not is_hidden("sizePanel"), "the size asked")
    if width is None:
        click(choice)
    else:
        type_text("widthTxt", width)
    session.driver.find_element("css selector", "#sizePanel button[type=submit]").click()


class PageTest(unittest.TestCase):
    """Each test starts from the page freshly opened from disk in American English."""

    def setUp(self):
        self.url = pathlib.Path(options.page).resolve().as_uri()
        session.open(self.url)
        self.design = session.run("return functionGraphs.design()")

    def tearDown(self):
        session.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.assertEqual(session.console_errors(), [])


# Run in the page before its own scripts: at the first plot (drawn by the first module),
# the canvas's pixels are kept; with WAIT_FOR_CORE, in the next task, while the whole core
# is still on its way, "20" is drawn by a click and End is pressed on the picture.
FIRST_PLOT_PROBE = """
(() => {
    const mark = performance.mark.bind(performance);
    performance.mark = (name, ...rest) => {
        const entry = mark(name, ...rest);
        if (name === 'first-plot') {
            const canvas = document.getElementById('Picture1');
            window.firstPlotPixels = canvas.toDataURL();
            window.firstPlotBeforeCore = !document.documentElement.dataset.ready;
            if (WAIT_FOR_CORE) {
                setTimeout(() => {
                    window.actedBeforeCore = !document.documentElement.dataset.ready;
                    document.getElementById('Def_iTxt').value = '20';
                    document.getElementById('Command1').click();
                    window.drawnBeforeCore = document.getElementById('pictureDescription').textContent;
                    canvas.focus();
                    canvas.dispatchEvent(new KeyboardEvent('keydown', {key: 'End', bubbles: true, cancelable: true}));
                });
            }
        }
        return entry;
    };
})();
"""


class StartTest(PageTest):
    """The first plot comes from a small first module; the whole core takes over after it."""

    def setUp(self):
        pass

    def open_probed(self, wait_for_core):
        source = FIRST_PLOT_PROBE.replace("WAIT_FOR_CORE", "true" if wait_for_core else "false")
        probe = session.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})
        try:
            session.open(pathlib.Path(options.page).resolve().as_uri())
        finally:
            session.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", probe)

    def test_the_whole_core_draws_the_first_plot_again_pixel_for_pixel(self):
        self.open_probed(False)
        self.assertTrue(session.run("return window.firstPlotBeforeCore"))
        self.assertEqual(session.run("return window.firstPlotPixels"),
                         session.run("return document.getElementById('Picture1').toDataURL()"))
        self.assertTrue(text_of("pictureDescription").startswith(DEFAULT_DESCRIPTION_START))

    def test_a_click_draws_before_the_whole_core_and_a_key_waits_for_it(self):
        self.open_probed(True)
        self.assertTrue(session.run("return window.actedBeforeCore"))
        drawn = session.run("return window.drawnBeforeCore")
        self.assertFalse(drawn.startswith(DEFAULT_DESCRIPTION_START))
        result = session.run("return functionGraphs.lastResult()")
        self.assertTrue(result["drawn"])
        # The whole core drew what the first module had drawn, and then took the key.
        self.assertEqual(session.run("return document.getElementById('Def_iTxt').value"), "20")
        self.assertEqual(session.run("return functionGraphs.cursorSample()"), result["lastSample"])
        self.assertEqual(session.run("return functionGraphs.picture().resultDescription()"), drawn)
        # The key was heard: the cursor's readout, not the result.
        self.assertNotIn(text_of("announcer"), ("", drawn))


class ScriptsTest(PageTest):
    """The page's scripts are bundles of modules, whose names between them the bundler
    checks; what they read from the page's global scope, as the build lists it, is checked
    here against the browser, whichever path reads it."""

    def test_every_global_name_the_scripts_read_is_there(self):
        names = json.loads((pathlib.Path(options.page).resolve().parent / "page-globals.json").read_text())
        self.assertIn("createFunctionGraphsCore", names)
        self.assertEqual(session.run("return arguments[0].filter((name) => !(name in window))", names), [])


class WindowTest(PageTest):
    def test_window_is_built_from_the_design(self):
        self.assertEqual(session.driver.title, self.design["title"])
        icon = session.run("return document.querySelector('link[rel=icon]').href")
        self.assertTrue(icon.startswith("data:image/svg+xml,"))
        self.assertEqual(colours_drawn(icon), {"blue": True, "red": True, "black": True})
        window = session.run("const w = document.getElementById('window'); return [w.offsetWidth, w.offsetHeight]")
        self.assertEqual(window, [self.design["width"], self.design["height"]])
        kinds = {"canvas": "CANVAS", "panel": "DIV", "frame": "DIV", "textbox": "INPUT", "label": "SPAN",
                 "button": "BUTTON"}
        for control in self.design["controls"]:
            with self.subTest(control["name"]):
                placed = session.run("""
                    const e = document.getElementById(arguments[0]);
                    return {tag: e.tagName, parent: e.parentElement.id, left: e.offsetLeft, top: e.offsetTop,
                            width: e.offsetWidth, height: e.offsetHeight};""", control["name"])
                expected = {"canvas": CANVAS_PLACE, "panel": PANEL_PLACE}.get(control["kind"], control)
                self.assertEqual(placed, {
                    "tag": kinds[control["kind"]], "parent": control["container"] or "window",
                    "left": expected["left"], "top": expected["top"],
                    "width": expected["width"], "height": expected["height"]})
                if control["kind"] in ("label", "button"):
                    self.assertEqual(session.run("return document.getElementById(arguments[0]).innerText",
                                                 control["name"]), control["caption"])
                if control["kind"] == "frame":
                    self.assertEqual(session.run(
                        "return document.getElementById(arguments[0]).getAttribute('aria-labelledby')",
                        control["name"]), f"{control['name']}Caption")
                    self.assertEqual(text_of(f"{control['name']}Caption"), control["caption"])
        inside = session.run("const c = document.getElementById('Picture1'); return [c.clientWidth, c.clientHeight]")
        self.assertEqual(tuple(inside), PICTURE_SIZE)
        panel = next(c for c in self.design["controls"] if c["kind"] == "panel")
        self.assertNotIn(panel["caption"], session.run("return document.body.innerText"))

    def test_fields_are_labelled_single_line_and_unlimited(self):
        for field in self.design["fields"]:
            with self.subTest(field["name"]):
                box = session.run("""
                    const e = document.getElementById(arguments[0]);
                    return [e.type, e.value, e.getAttribute('aria-label'), e.title, e.maxLength];""", field["name"])
                self.assertEqual(box, ["text", field["defaultText"], field["caption"], field["toolTip"], -1])
        # Put in as a paste is, which keeps to a field's maximum length.
        long_text = "1" * 300001
        self.assertEqual(len(session.insert_text("Def_iTxt", long_text)), len(long_text))

    def test_tab_walks_the_design_order(self):
        expected = [c["name"] for c in self.design["controls"] if c["kind"] in FOCUSABLE_KINDS]
        walked = []
        for _ in expected:
            press("TAB")
            walked.append(session.run("return document.activeElement.id"))
        self.assertEqual(walked, expected)

    def test_phone_wide_screen_shrinks_the_window_without_sideways_scrolling(self):
        session.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                       {"width": 360, "height": 740, "deviceScaleFactor": 1, "mobile": True})
        session.open(self.url)
        widths = session.run("""
            const root = document.documentElement;
            return [root.scrollWidth, innerWidth, document.getElementById('window').getBoundingClientRect().right,
                    document.getElementById('Picture1').getBoundingClientRect().width];""")
        scroll_width, inner_width, window_right, canvas_width = widths
        self.assertEqual(inner_width, 360)
        self.assertLessEqual(scroll_width, inner_width)
        self.assertLessEqual(window_right, inner_width)
        self.assertLess(canvas_width, CANVAS_PLACE["width"])

        # The shrunk window still works: a click draws, the pointer reads its own column.
        type_text("Def_iTxt", "20")
        click("Command1")
        self.assertEqual(session.run("return functionGraphs.lastResult().label"), "Max Def 27. @ 2888.89")
        at, _ = point_at_column(200)
        # Within a screen pixel, a column and a third here, of the middle of column 200.
        self.assertLessEqual(abs(at - 200.5), 1.5)
        self.assertEqual(text_of("readout"), readout_at(at))


class DrawingTest(PageTest):
    def test_editing_and_enter_draw_nothing_until_the_click(self):
        mark_result()
        before = session.picture()
        type_text("Def_iTxt", "30")
        press("ENTER")
        type_text("spanTxt", "abc")
        press("ENTER")
        self.assertTrue(result_unchanged())
        self.assertEqual(session.picture(), before)
        self.assertEqual(text_of("message"), "")

        type_text("spanTxt", "10")
        click("Command1")
        self.assertFalse(result_unchanged())
        self.assertEqual(session.run("return functionGraphs.lastResult().label"), "Max Def 35.38 @ 2246.91")
        self.assertNotEqual(session.picture(), before)

    def test_the_length_unit_label_names_no_unit_but_one_typed(self):
        type_text("spanTxt", "4000 mm")
        self.assertEqual(text_of("Label6"), "")
        type_text("spanTxt", "4")
        self.assertEqual(text_of("Label6"), "m")

    def test_a_refusal_stays_until_the_next_drawing(self):
        session.run("window.alertsByTest = 0; window.alert = () => { window.alertsByTest += 1; };")
        type_text("Rot_jTxt", "x")
        click("Command1")
        refusal = 'Node j Rotation: "x" is not a number.'
        self.assertEqual(text_of("message"), refusal)
        self.assertEqual(session.run("return window.alertsByTest"), 0)
        self.assertEqual(session.run("return document.getElementById('message').getAttribute('role')"), "alert")
        # The learning view draws the values on show: the refusal still stands.
        choose("Show shape functions")
        self.assertEqual(text_of("message"), refusal)
        type_text("Rot_jTxt", "-0.008")
        click("Command1")
        self.assertEqual(text_of("message"), "")

    def test_every_text_reaches_the_core_whole(self):
        """Texts of any length, with NUL or a lone surrogate in them, are read as the
        desktop reads them: nothing cut, nothing swallowed."""
        million = "10." + "0" * (1000000 - 3)
        refusal = "Node i Translation: {} is not a number."
        cases = [
            ("every field a million characters", {f["name"]: f["defaultText"] + ("" if "." in f["defaultText"] else ".")
                                                  + "0" * (1000000 - len(f["defaultText"]) - 1)
                                                  for f in self.design["fields"]}, None),
            ("a million characters, refused at the end", {"Def_iTxt": million + "x"},
             refusal.format(f'"{million[:40]}\u2026"')),
            ("NUL inside", {"Def_iTxt": "5\u0000abc"}, refusal.format('"5\ufffdabc"')),
            # WebDriver carries no lone surrogate: the script makes it.
            ("lone surrogate before a letter", {"Def_iTxt": "String.fromCharCode(0xdc00) + 'x1'"},
             refusal.format('"\ufffdx1"')),
        ]
        for name, texts, message in cases:
            with self.subTest(name):
                session.open(self.url)
                before = session.picture()
                for field, text in texts.items():
                    if text.startswith("String."):
                        session.run(f"document.getElementById(arguments[0]).value = {text}", field)
                    else:
                        self.assertEqual(len(session.insert_text(field, text)), len(text))
                click("Command1")
                result = session.run("return functionGraphs.lastResult()")
                if message is None:
                    self.assertEqual(result["label"], "Max Def 19.62 @ 3851.85")
                    continue
                self.assertEqual(result, {"drawn": False, "field": "Def_iTxt", "message": message})
                self.assertEqual(text_of("message"), message)
                self.assertEqual(session.run("return document.activeElement.id"), "Def_iTxt")
                self.assertEqual(session.picture(), before)
                # The page still works.
                type_text("Def_iTxt", "20")
                click("Command1")
                self.assertEqual(session.run("return functionGraphs.lastResult().label"), "Max Def 27. @ 2888.89")

    def test_denser_screen_repaints_crisply_without_drawing_again(self):
        mark_result()
        marker = column(session.run("return functionGraphs.lastResult().marked[0]"))
        self.assertEqual(session.picture().columns_holding(RED), {marker})
        session.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                       {"width": 600, "height": 700, "deviceScaleFactor": 2, "mobile": False})
        wait_for(lambda: session.run("return document.getElementById('Picture1').width") == 2 * PICTURE_SIZE[0],
                 "the picture repainted at twice the density")
        self.assertTrue(result_unchanged())
        picture = session.picture()
        self.assertEqual((picture.width, picture.height), (2 * PICTURE_SIZE[0], 2 * PICTURE_SIZE[1]))
        self.assertEqual(picture.columns_holding(RED), {2 * marker, 2 * marker + 1})
        inside = session.run("const c = document.getElementById('Picture1'); return [c.clientWidth, c.clientHeight]")
        self.assertEqual(tuple(inside), PICTURE_SIZE)

    def test_curve_fits_the_cubic_at_device_resolution(self):
        curve = exact_curve(session.run("return functionGraphs.picture().svg()"))
        for ratio in (2, 3):
            with self.subTest(ratio=ratio):
                session.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                               {"width": 600, "height": 700, "deviceScaleFactor": ratio,
                                                "mobile": False})
                wait_for(lambda: session.run("return document.getElementById('Picture1').width")
                         == ratio * PICTURE_SIZE[0], "the picture repainted at the density")
                misfit = curve_misfit(session.picture(), curve, ratio)
                self.assertLess(misfit, 0.6, "device pixels")
                # Chromium's emulation tells a page of a new density only from its own.
                session.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
                wait_for(lambda: session.run("return document.getElementById('Picture1').width")
                         == PICTURE_SIZE[0], "the picture repainted at the screen's own density")

    def test_accessibility_tree_holds_the_result_and_hears_its_change(self):
        def canvas_node():
            tree = session.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})
            nodes = [n for n in tree["nodes"] if n.get("name", {}).get("value") == "Deflected shape"]
            self.assertEqual(len(nodes), 1)
            return nodes[0]

        node = canvas_node()
        self.assertEqual(node["role"]["value"], "image")
        self.assertTrue(node["description"]["value"].startswith(DEFAULT_DESCRIPTION_START), node["description"])
        type_text("Def_iTxt", "20")
        click("Command1")
        description = session.run("return functionGraphs.lastResult().description")
        self.assertTrue(description.startswith("Largest deflection 27 mm at 2896.52 mm"), description)
        self.assertEqual(canvas_node()["description"]["value"], description)
        live = session.run("""
            const live = document.getElementById('announcer');
            return [live.getAttribute('aria-live'), live.textContent];""")
        self.assertEqual(live, ["polite", description])


class ReadoutTest(PageTest):
    def test_pointer_reads_its_column_and_nothing_in_the_margins(self):
        marker = column(session.run("return functionGraphs.lastResult().marked[0]"))
        at, (x, y) = point_at_column(marker)
        self.assertEqual(math.floor(at), marker)
        expected = readout_at(at)
        self.assertIn("\n", expected)
        self.assertFalse(is_hidden("readout"))
        # innerText is the text as laid out: the line breaks must show.
        self.assertEqual(session.run("return document.getElementById('readout').innerText"), expected)
        box = session.run("return document.getElementById('readout').getBoundingClientRect().toJSON()")
        self.assertTrue(x < box["left"] <= x + 40 and y < box["top"] <= y + 40, (x, y, box))

        at, _ = point_at_column(3)
        self.assertEqual(readout_at(at), "")
        self.assertTrue(is_hidden("readout"))
        point_at_column(marker)
        self.assertFalse(is_hidden("readout"))
        rect = session.run("return document.getElementById('Command1').getBoundingClientRect().toJSON()")
        point_at(rect["left"] + 5, rect["top"] + 5)
        self.assertTrue(is_hidden("readout"))

    def walk(self, steps):
        """Presses each step's keys on the focused canvas and checks where the cursor went."""
        picture = session.picture()
        description = text_of("pictureDescription")
        for step_keys, expected in steps:
            with self.subTest(keys=step_keys):
                press(step_keys)
                self.assertEqual(session.run("return functionGraphs.cursorSample()"), expected)
                if expected is None:
                    self.assertTrue(is_hidden("cursorLine"))
                    self.assertTrue(is_hidden("readout"))
                    continue
                readout = session.run("return functionGraphs.picture().cursor().readout")
                self.assertEqual(text_of("readout"), readout)
                self.assertEqual(text_of("announcer"), readout.replace("\n", "; "))
                self.assertFalse(is_hidden("cursorLine"))
                line_offset = session.run("""
                    return document.getElementById('cursorLine').getBoundingClientRect().left
                           - document.getElementById('Picture1').getBoundingClientRect().left;""")
                self.assertEqual(line_offset, 2 + column(expected))
        # The cursor and its readout lie over the picture, never in it.
        self.assertEqual(session.picture(), picture)
        self.assertEqual(text_of("pictureDescription"), description)

    def test_keys_walk_along_the_curve(self):
        result = session.run("return functionGraphs.lastResult()")
        marked, last = result["marked"][0], result["lastSample"]
        press("TAB")
        self.assertEqual(session.run("return document.activeElement.id"), "Picture1")
        ring = session.run("const s = getComputedStyle(document.activeElement); return [s.outlineStyle, s.outlineWidth]")
        self.assertEqual(ring, ["solid", "2px"])
        self.walk([
            ("ARROW_RIGHT", marked),
            ("ARROW_RIGHT", marked + 1),
            ("Shift+ARROW_RIGHT", marked + 11),
            ("ARROW_LEFT", marked + 10),
            ("Shift+ARROW_LEFT", marked),
            ("END", last),
            ("ARROW_RIGHT", last),
            ("HOME", 0),
            ("Shift+ARROW_LEFT", 0),
            ("m", marked),
            ("ESCAPE", None),
            ("ARROW_LEFT", marked),
            ("Shift+M", marked),
            ("ESCAPE", None),
        ])
        self.assertEqual(text_of("announcer"), text_of("pictureDescription"))

    def test_right_moves_the_cursor_rightwards_whichever_way_the_beam_runs(self):
        for span in ("10", "-10"):
            with self.subTest(span=span):
                type_text("spanTxt", span)
                click("Command1")
                marked = session.run("return functionGraphs.lastResult().marked[0]")
                session.run("document.getElementById('Picture1').focus()")
                press("ARROW_RIGHT")
                self.assertEqual(session.run("return functionGraphs.cursorSample()"), marked)
                for key, further_right in (("Shift+ARROW_RIGHT", True), ("Shift+ARROW_LEFT", False)):
                    start = column(session.run("return functionGraphs.cursorSample()"))
                    press(key)
                    moved = column(session.run("return functionGraphs.cursorSample()"))
                    self.assertEqual(moved > start, further_right, key)
                    self.assertNotEqual(moved, start, key)
                press("ESCAPE")

    def test_leaving_the_canvas_hides_the_cursor(self):
        session.run("document.getElementById('Picture1').focus()")
        press("ARROW_RIGHT")
        self.assertIsNotNone(session.run("return functionGraphs.cursorSample()"))
        press("TAB")
        self.assertIsNone(session.run("return functionGraphs.cursorSample()"))
        self.assertTrue(is_hidden("cursorLine"))
        self.assertTrue(is_hidden("readout"))


class MenuTest(PageTest):
    def menu_state(self):
        return session.run("""
            return [document.getElementById('pictureMenu').hidden, document.activeElement.textContent,
                    document.activeElement.getAttribute('role')];""")

    def test_menu_opens_from_keys_and_mouse_and_is_walked_by_keys(self):
        items = session.run("return [...document.querySelectorAll('#pictureMenu [role^=menuitem]')]"
                            ".map(i => [i.textContent, i.getAttribute('role'), i.getAttribute('aria-checked')])")
        self.assertEqual(items, [["Copy picture", "menuitem", None], ["Save picture as PNG\u2026", "menuitem", None],
                                 ["Save picture as SVG\u2026", "menuitem", None], ["Values at x\u2026", "menuitem", None],
                                 ["Copy values", "menuitem", None], ["Save values as CSV\u2026", "menuitem", None],
                                 ["Show shape functions", "menuitemcheckbox", "false"],
                                 ["Unit shape functions", "menuitemcheckbox", "false"],
                                 ["Show scale", "menuitemcheckbox", "false"],
                                 ["Larger text and lines", "menuitemcheckbox", "false"],
                                 ["Drag the ends", "menuitemcheckbox", "false"],
                                 ["Pin this curve", "menuitem", None], ["Clear pinned curve", "menuitem", None],
                                 ["Full screen", "menuitemcheckbox", "false"], ["Whole member\u2026", "menuitem", None]])
        self.assertTrue(is_hidden("pictureMenu"))
        open_menu()
        steps = [
            (None, "Copy picture"),
            ("ARROW_DOWN", "Save picture as PNG\u2026"),
            ("ARROW_UP", "Copy picture"),
            ("ARROW_UP", "Whole member\u2026"),
            ("ARROW_DOWN", "Copy picture"),
            ("END", "Whole member\u2026"),
            ("HOME", "Copy picture"),
        ]
        for key, focused in steps:
            with self.subTest(key=key):
                if key:
                    press(key)
                self.assertEqual(self.menu_state()[:2], [False, focused])
        press("ESCAPE")
        self.assertEqual(self.menu_state(), [True, "", "img"])
        self.assertEqual(session.run("return document.activeElement.id"), "Picture1")

        canvas = session.driver.find_element("id", "Picture1")
        session.run("""document.getElementById('Picture1').addEventListener('contextmenu', (event) => {
            window.menuPointerByTest = [event.clientX, event.clientY]; });""")
        actions().context_click(canvas).perform()
        self.assertEqual(self.menu_state()[:2], [False, "Copy picture"])
        # Opened where the core says: just beside the pointer.
        pointer = session.run("return window.menuPointerByTest")
        corner = session.run("const r = document.getElementById('pictureMenu').getBoundingClientRect();"
                             "return [r.left, r.top, window.innerHeight - r.height - 4]")
        # Or as near as the window's bottom allows.
        self.assertEqual(corner[:2], [pointer[0] + 1, min(pointer[1] + 1, corner[2])])
        press("TAB")
        self.assertEqual(self.menu_state(), [True, "", "img"])

        # The Menu key, which WebDriver cannot press, sent as the keyboard sends it.
        for kind in ("rawKeyDown", "keyUp"):
            session.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": "ContextMenu", "code": "ContextMenu", "windowsVirtualKeyCode": 93})
        self.assertEqual(self.menu_state()[:2], [False, "Copy picture"])
        press("ESCAPE")
        self.assertEqual(self.menu_state(), [True, "", "img"])

    def test_saved_png_is_the_canvas_pixel_for_pixel(self):
        choose("Save picture as PNG\u2026")
        self.assertEqual(session.run("return document.activeElement.id"), "asOnScreen")
        press("ENTER")
        data = downloaded("deflected-shape.png")
        self.assertTrue(data.startswith(PNG_SIGNATURE))
        self.assertEqual(decoded_png(data), session.picture())

    def test_ctrl_s_saves_the_picture_from_anywhere_in_the_window(self):
        session.driver.find_element("id", "spanTxt").click()
        press("Control+s")
        answer_size()
        data = downloaded("deflected-shape.png")
        self.assertEqual(decoded_png(data), session.picture())
        self.assertEqual(session.run("return document.activeElement.id"), "spanTxt")

    def test_png_is_drawn_anew_at_the_chosen_size(self):
        curve = exact_curve(session.run("return functionGraphs.picture().svg()"))
        screen = session.picture()
        for answer, size in (({"choice": "double"}, (812, 462)), ({"width": "1000 px"}, (1000, 569))):
            with self.subTest(answer=answer):
                (session.downloads / "deflected-shape.png").unlink(missing_ok=True)
                choose("Save picture as PNG\u2026")
                answer_size(**answer)
                saved = decoded_png(downloaded("deflected-shape.png"))
                (session.downloads / "deflected-shape.png").unlink()
                self.assertEqual((saved.width, saved.height), size)
                self.assertTrue(is_hidden("sizePanel"))
                # Drawn anew, one sample per column, it follows the cubic as a denser screen
                # does, where the screen's picture stretched to that size is a staircase.
                scale = size[0] / PICTURE_SIZE[0]
                stretched = browser.Picture(size[0], size[1], b"".join(
                    bytes(screen.pixel(int(x / scale), int(y * PICTURE_SIZE[1] / size[1])))
                    for y in range(size[1]) for x in range(size[0])))
                self.assertLess(curve_misfit(saved, curve, scale), 0.6)
                self.assertGreater(curve_misfit(stretched, curve, scale), 0.6)

    def test_a_refused_width_is_said_and_cancelling_saves_nothing(self):
        choose("Save picture as PNG\u2026")
        # The buttons are the core's, as on the desktop.
        self.assertEqual(session.run("return [...document.querySelectorAll('#sizePanel button')].map(b => b.textContent)"),
                         ["Save", "Cancel"])
        answer_size(width="wide")
        self.assertEqual(text_of("sizeMessage"), "Width in pixels: \"wide\" is not a number. "
                                                 "Enter a whole number of pixels from 2 to 8000.")
        self.assertEqual(session.run("return document.activeElement.id"), "widthTxt")
        self.assertFalse(is_hidden("sizePanel"))
        press("ESCAPE")
        self.assertTrue(is_hidden("sizePanel"))
        self.assertEqual(session.run("return document.activeElement.id"), "Picture1")
        choose("Save picture as PNG\u2026")
        self.assertEqual(text_of("sizeMessage"), "")
        session.driver.find_element("css selector", "#sizePanel button[type=button]").click()
        self.assertTrue(is_hidden("sizePanel"))
        self.assertEqual(list(session.downloads.glob("*.png")), [])

    def test_saved_svg_draws_the_picture(self):
        choose("Save picture as SVG\u2026")
        svg = downloaded("deflected-shape.svg").decode("utf-8")
        # A drawing of vectors has every size: none is asked.
        self.assertTrue(is_hidden("sizePanel"))
        self.assertIn("<svg", svg)
        self.assertIn(session.run("return functionGraphs.lastResult().label"), svg)
        counts = session.driver.execute_async_script("""
            const [svg, done] = arguments;
            const image = new Image();
            image.onload = () => {
                const canvas = document.createElement('canvas');
                canvas.width = 406;
                canvas.height = 231;
                const context = canvas.getContext('2d');
                context.drawImage(image, 0, 0);
                const p = context.getImageData(0, 0, 406, 231).data;
                let blue = 0, red = 0;
                for (let k = 0; k < p.length; k += 4) {
                    blue += p[k + 2] > 200 && p[k] < 100 && p[k + 1] < 100;
                    red += p[k] > 200 && p[k + 1] < 100 && p[k + 2] < 100;
                }
                done([blue, red]);
            };
            image.onerror = () => done(null);
            image.src = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));""", svg)
        self.assertIsNotNone(counts, "the SVG did not load as an image")
        blue, red = counts
        self.assertGreater(blue, 150)
        self.assertGreater(red, 100)

    def test_copy_puts_the_canvas_on_the_clipboard(self):
        session.driver.execute_cdp_cmd("Browser.grantPermissions",
                                       {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        session.driver.execute_async_script("navigator.clipboard.writeText('before').then(arguments[0])")
        choose("Copy picture")

        def clipboard_png():
            return session.driver.execute_async_script("""
                const done = arguments[0];
                navigator.clipboard.read().then(async (items) => {
                    const item = items.find((i) => i.types.includes('image/png'));
                    if (!item) {
                        done(null);
                        return;
                    }
                    const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
                    let text = '';
                    for (const b of bytes) text += String.fromCharCode(b);
                    done(btoa(text));
                }, () => done(null));""")
        data = wait_for(clipboard_png, "a picture on the clipboard")
        self.assertEqual(text_of("message"), "")
        self.assertEqual(decoded_png(base64.b64decode(data)), session.picture())

    def test_copied_values_are_confirmed_and_a_refused_copy_shown_to_copy_by_hand(self):
        session.driver.execute_cdp_cmd("Browser.grantPermissions",
                                       {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        choose("Copy values")
        table = session.run("return functionGraphs.picture().run('copyValues').text")
        rows = table.count("\n") - 1
        wait_for(lambda: text_of("status") != "", "the confirmation")
        self.assertEqual(text_of("status"), f"Copied {rows} rows")
        self.assertTrue(is_hidden("copyBox"))

        session.run("navigator.clipboard.writeText = () => Promise.reject(new DOMException("
                    "'Write permission denied.', 'NotAllowedError'));")
        choose("Copy values")
        wait_for(lambda: text_of("message") != "", "a message")
        self.assertEqual(text_of("message"), "The browser did not allow the page to copy the values. "
                                             "The table is selected below: copy it with Ctrl+C.")
        self.assertEqual(text_of("status"), "")
        shown = session.run("""
            const box = document.getElementById('copyBox');
            return [box.hidden, box.value, box.selectionStart, box.selectionEnd, document.activeElement === box];""")
        self.assertEqual(shown, [False, table, 0, len(table), True])

    def test_failed_copies_and_saves_are_said_in_the_page(self):
        cases = [
            ("clipboard refuses", "copy",
             "navigator.clipboard.write = () => Promise.reject(new DOMException('Write permission denied.', "
             "'NotAllowedError'));",
             "Could not copy the picture: Write permission denied."),
            ("no picture clipboard", "copy", "delete window.ClipboardItem;",
             "Could not copy the picture: this browser cannot put pictures on the clipboard."),
            ("no clipboard", "copy", "Object.defineProperty(navigator, 'clipboard', {value: undefined});",
             "Could not copy the picture: this browser cannot put pictures on the clipboard."),
            ("no PNG encoder", "Save picture as PNG\u2026",
             "HTMLCanvasElement.prototype.toBlob = function (callback) { callback(null); };",
             'Could not save the picture to "deflected-shape.png": the browser could not encode the picture.'),
        ]
        for name, how, breakage, message in cases:
            with self.subTest(name):
                session.open(self.url)
                before = session.picture()
                session.run(breakage)
                if how == "copy":
                    session.run("document.getElementById('Picture1').focus()")
                    press("Control+c")
                else:
                    choose(how)
                    answer_size()
                wait_for(lambda: text_of("message") != "", "a message")
                self.assertEqual(text_of("message"), message)
                self.assertEqual(session.picture(), before)

    def test_shape_functions_that_cannot_be_drawn_are_said_and_left_off(self):
        for name, text in zip(("Def_iTxt", "Rot_iTxt", "Def_jTxt", "Rot_jTxt", "spanTxt"),
                              ("0", "9e26", "0", "9e26", "10")):
            type_text(name, text)
        click("Command1")
        mark_result()
        before = session.picture()
        choose("Show shape functions")
        self.assertEqual(text_of("message"), "The shape functions cannot be shown for these values: their terms are "
                                             "too large to draw, although their sum is not.")
        self.assertEqual(session.run("return document.querySelector('[data-command=showShapeFunctions]')"
                                     ".getAttribute('aria-checked')"), "false")
        self.assertTrue(result_unchanged())
        self.assertEqual(session.picture(), before)

    def test_shape_functions_show_and_hide_without_reading_the_texts(self):
        before = session.picture()
        description = text_of("pictureDescription")
        type_text("Def_iTxt", "abc")
        choose("Show shape functions")
        result = session.run("return functionGraphs.lastResult()")
        self.assertEqual(result["label"], "Max Def 19.62 @ 3851.85")
        self.assertEqual(session.run("return document.querySelector('[data-command=showShapeFunctions]')"
                                     ".getAttribute('aria-checked')"), "true")
        dashed_colours = {op["color"] for op in result["ops"] if op["kind"] == 4 and op["dash"] != 0}
        self.assertEqual(len(dashed_colours), 4)
        self.assertNotEqual(session.picture(), before)
        self.assertIn("Beneath it", text_of("pictureDescription"))
        self.assertEqual(text_of("message"), "")

        choose("Show shape functions")
        self.assertEqual(session.run("return document.querySelector('[data-command=showShapeFunctions]')"
                                     ".getAttribute('aria-checked')"), "false")
        self.assertEqual(session.picture(), before)
        self.assertEqual(text_of("pictureDescription"), description)

        # Shown, then the page opened again: the terms are not remembered.
        choose("Show shape functions")
        session.open(self.url)
        self.assertEqual(session.run("return document.querySelector('[data-command=showShapeFunctions]')"
                                     ".getAttribute('aria-checked')"), "false")
        self.assertEqual(session.picture(), before)


class FigureTest(PageTest):
    def test_full_screen_draws_the_picture_alone_at_its_size_and_escape_comes_back(self):
        before = session.picture()
        choose("Full screen")
        # The browser's own full screen, where it is granted, resizes the page once more.
        wait_for(lambda: session.run("const s = functionGraphs.picture().drawnSize();"
                                     "return s.width === innerWidth && s.height === innerHeight"),
                 "the picture drawn at the page's size")
        state = session.run("""
            const canvas = document.getElementById('Picture1');
            const box = canvas.getBoundingClientRect();
            return [document.documentElement.classList.contains('picture-alone'), box.left, box.top, box.width,
                    box.height, innerWidth, innerHeight, functionGraphs.picture().drawnSize(),
                    document.querySelector('[data-command=fullScreen]').getAttribute('aria-checked'),
                    document.activeElement.id];""")
        alone, left, top, width, height, inner_width, inner_height, drawn, checked, focused = state
        self.assertTrue(alone)
        self.assertEqual([left, top, width, height], [0, 0, inner_width, inner_height])
        self.assertEqual(drawn, {"width": inner_width, "height": inner_height})
        self.assertEqual(checked, "true")
        self.assertEqual(focused, "Picture1")
        picture = session.picture()
        self.assertEqual((picture.width, picture.height), (inner_width, inner_height))
        # Drawn anew, not stretched: the curve spans more columns than the design's whole picture.
        self.assertGreater(len(picture.columns_holding((0, 0, 255, 255))), before.width)

        press("ESCAPE")
        self.assertFalse(session.run("return document.documentElement.classList.contains('picture-alone')"))
        self.assertEqual(session.run("return document.querySelector('[data-command=fullScreen]')"
                                     ".getAttribute('aria-checked')"), "false")
        self.assertEqual(session.picture(), before)
        self.assertEqual(session.run("return document.activeElement.id"), "Picture1")

    def test_a_new_size_reads_no_field(self):
        # Typed and not drawn: full screen, a resize in it and the way back draw the values on
        # show, refuse nothing and leave the field as typed.
        before = session.picture()
        for typed in ("20", "abc"):
            with self.subTest(typed=typed):
                type_text("Def_iTxt", typed)
                press("F11")
                wait_for(lambda: session.run("return document.documentElement.classList.contains('picture-alone')"),
                         "the picture alone")
                session.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": 700, "height": 500, "deviceScaleFactor": 1, "mobile": False})
                wait_for(lambda: session.run("return functionGraphs.picture().drawnSize().width") == 700,
                         "the picture drawn at the new size")
                # The values on show, sampled on the new canvas's columns.
                label = session.run("return functionGraphs.picture().plot().label")
                self.assertTrue(label.startswith("Max Def 19.62 @ 384"), label)
                self.assertEqual(text_of("message"), "")
                session.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
                session.run("document.getElementById('Picture1').focus()")
                press("F11")
                self.assertFalse(session.run("return document.documentElement.classList.contains('picture-alone')"))
                self.assertEqual(session.picture(), before)
                self.assertEqual(text_of("message"), "")
                self.assertEqual(session.run("return document.getElementById('Def_iTxt').value"), typed)

    def test_printing_gives_the_picture_alone_as_vectors_across_the_page(self):
        choose("Show scale")
        session.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            session.run("dispatchEvent(new Event('beforeprint'))")
            shown = session.run("""
                return [...document.querySelectorAll('body *')]
                    .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden')
                    .map((e) => e.closest('#printPicture') ? 'printPicture' : e.id || e.tagName);""")
            self.assertEqual(set(shown), {"printPicture"})
            drawing = session.run("""
                const svg = document.querySelector('#printPicture svg');
                return [svg.getBoundingClientRect().width, document.body.clientWidth,
                        [...svg.querySelectorAll('text')].map((t) => t.textContent)];""")
            self.assertEqual(drawing[0], drawing[1])
            self.assertIn(session.run("return functionGraphs.lastResult().label"), drawing[2])
            self.assertIn("mm", drawing[2])
            pdf = base64.b64decode(session.driver.execute_cdp_cmd("Page.printToPDF", {})["data"])
            self.assertNotIn(b"/Subtype /Image", pdf)
            self.assertNotIn(b"/Subtype/Image", pdf)
            self.assertEqual(len(re.findall(rb"/Type\s*/Page(?!s)", pdf)), 1)
        finally:
            session.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
            session.run("dispatchEvent(new Event('afterprint'))")
        self.assertEqual(session.run("return document.getElementById('printPicture').childElementCount"), 0)
def touch(kind, *points):
    """One touch event as a screen sends it, with the fingers at these viewport points."""
    session.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y} for x, y in points]})


def menu_open():
    return not is_hidden("pictureMenu")


class TouchMenuTest(PageTest):
    """The picture's menu without a right button or a Menu key: the button below the
    window, and a finger held on the picture."""

    def button(self):
        return self.design["menuButton"]

    def picture_middle(self):
        rect = session.run("return document.getElementById('Picture1').getBoundingClientRect().toJSON()")
        return rect["left"] + rect["width"] / 2, rect["top"] + rect["height"] / 2

    def test_menu_button_below_the_window_opens_the_menu_and_takes_the_focus_back(self):
        button = self.button()
        found = session.run("""
            const b = document.getElementById(arguments[0]);
            const w = document.getElementById('window').getBoundingClientRect();
            const c = document.getElementById('Picture1').getBoundingClientRect();
            const r = b.getBoundingClientRect();
            return [b.tagName, b.textContent, b.getAttribute('aria-haspopup'), b.getAttribute('aria-controls'),
                    b.getAttribute('aria-expanded'), b.closest('#window') === null, r.top >= w.bottom,
                    r.width > 0 && r.height >= 24, r.bottom <= c.top || r.top >= c.bottom];""", button["id"])
        self.assertEqual(found, ["BUTTON", button["text"], "menu", "pictureMenu", "false", True, True, True, True])
        # After the window's last control in the tab order.
        session.run("document.getElementById('spanTxt').focus()")
        press("TAB")
        self.assertEqual(session.run("return document.activeElement.id"), button["id"])

        expanded = f"return document.getElementById('{button['id']}').getAttribute('aria-expanded')"
        click(button["id"])
        self.assertTrue(menu_open())
        self.assertEqual(session.run(expanded), "true")
        self.assertEqual(session.run("return document.activeElement.textContent"), "Copy picture")
        press("ESCAPE")
        self.assertFalse(menu_open())
        self.assertEqual(session.run(expanded), "false")
        self.assertEqual(session.run("return document.activeElement.id"), button["id"])

        # A second click closes it; from the keyboard, an entry chosen runs as from the picture.
        click(button["id"])
        click(button["id"])
        self.assertFalse(menu_open())
        self.assertEqual(session.run(expanded), "false")
        before = session.picture()
        press("ENTER")
        items = session.run("return [...document.querySelectorAll('#pictureMenu [role^=menuitem]')]"
                            ".map(i => i.textContent)")
        press(*["ARROW_DOWN"] * items.index("Unit shape functions"), "ENTER")
        self.assertFalse(menu_open())
        self.assertEqual(session.run("return document.activeElement.id"), button["id"])
        self.assertNotEqual(session.picture(), before)
        self.assertTrue(text_of("pictureDescription").startswith("The four shape functions"))

    def test_a_finger_held_still_on_the_picture_opens_the_menu_there(self):
        x, y = self.picture_middle()
        touch("touchStart", (x, y))
        wait_for(menu_open, "the menu opened by a long press")
        touch("touchEnd")
        menu = session.run("return document.getElementById('pictureMenu').getBoundingClientRect().toJSON()")
        self.assertLessEqual(abs(menu["left"] - (x + 1)), 1)
        # There, or as near as the window's bottom allows.
        lowest = session.run("return window.innerHeight") - menu["height"] - 4
        self.assertLessEqual(abs(menu["top"] - min(y + 1, lowest)), 1)
        self.assertEqual(session.run("return document.activeElement.textContent"), "Copy picture")
        press("ESCAPE")
        self.assertFalse(menu_open())

        # Not a tap, a finger that moves on, nor a mouse button held: a mouse has its right button.
        held = self.button()["pressMilliseconds"] / 1000 + 0.5
        wobble = self.button()["pressReach"]
        cases = {
            "a tap": lambda: (touch("touchStart", (x, y)), touch("touchEnd")),
            "a finger moving on": lambda: (touch("touchStart", (x, y)), touch("touchMove", (x + wobble + 2, y)),
                                           time.sleep(held), touch("touchEnd")),
            "a mouse held": lambda: actions().move_to_element(session.driver.find_element("id", "Picture1"))
                                             .click_and_hold().pause(held).release().perform(),
        }
        for name, gesture in cases.items():
            with self.subTest(name):
                gesture()
                time.sleep(held)
                self.assertFalse(menu_open())
        # A finger's wobble within reach still opens it.
        touch("touchStart", (x, y))
        touch("touchMove", (x + wobble - 2, y))
        wait_for(menu_open, "the menu opened by a long press that wobbled")
        touch("touchEnd")

    def test_phone_wide_screen_shows_the_button_without_sideways_scrolling(self):
        session.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                       {"width": 360, "height": 740, "deviceScaleFactor": 1, "mobile": True})
        session.open(self.url)
        scroll_width, inner_width, right, bottom = session.run("""
            const r = document.getElementById(arguments[0]).getBoundingClientRect();
            return [document.documentElement.scrollWidth, innerWidth, r.right, r.bottom];""", self.button()["id"])
        self.assertEqual(inner_width, 360)
        self.assertLessEqual(scroll_width, inner_width)
        self.assertLessEqual(right, inner_width)
        self.assertLessEqual(bottom, 740)
        click(self.button()["id"])
        menu = session.run("return document.getElementById('pictureMenu').getBoundingClientRect().toJSON()")
        self.assertTrue(menu_open())
        self.assertLessEqual(menu["right"], inner_width)


class TeachingViewsTest(PageTest):
    def test_unit_shape_functions_show_in_place_of_the_curve_and_go(self):
        before = session.picture()
        description = text_of("pictureDescription")
        choose("Unit shape functions")
        self.assertEqual(session.run("return document.querySelector('[data-command=unitShapeFunctions]')"
                                     ".getAttribute('aria-checked')"), "true")
        picture = session.picture()
        self.assertEqual(picture.columns_holding(RED), set())
        self.assertEqual(picture.columns_holding((0, 0, 255, 255)), set())
        self.assertTrue(text_of("pictureDescription").startswith("The four shape functions"))
        self.assertEqual(readout_at(column(0) + 0.5), "\u03be = 0\nN1 = 1\nN2/L = 0\nN3 = 0\nN4/L = 0")
        choose("Unit shape functions")
        self.assertEqual(session.picture(), before)
        self.assertEqual(text_of("pictureDescription"), description)

    def test_a_pinned_curve_stays_beneath_new_values_until_cleared(self):
        def grey_curves():
            return session.run("return functionGraphs.lastResult().ops.filter(op => op.kind === 4"
                               " && op.color === 0x808080 && op.dash === 0 && op.width === 1).length")

        type_text("Def_iTxt", "30")
        click("Command1")
        design_picture = session.picture()
        self.assertEqual(grey_curves(), 0)
        type_text("Def_iTxt", "10")
        click("Command1")
        clear = "return document.querySelector('[data-command=clearPinnedCurve]').getAttribute('aria-disabled')"
        self.assertEqual(session.run(clear), "true")
        choose("Pin this curve")
        self.assertEqual(session.run(clear), "false")

        type_text("Def_iTxt", "30")
        click("Command1")
        self.assertEqual(grey_curves(), 1)
        self.assertNotEqual(session.picture(), design_picture)
        self.assertIn("the pinned curve to compare with", text_of("pictureDescription"))
        at, _ = point_at_column(33)
        self.assertEqual(text_of("readout"), readout_at(at))
        self.assertTrue(text_of("readout").endswith("\n\u0394 = now \u2212 pinned = 20 mm"), text_of("readout"))
        svg = session.core("svg")
        self.assertIn('stroke="#808080"', svg)

        choose("Clear pinned curve")
        self.assertEqual(session.picture(), design_picture)
        self.assertNotIn("pinned", text_of("pictureDescription"))


class ValuesTest(PageTest):
    def test_values_panel_answers_below_the_window_and_moves_the_cursor(self):
        window = session.run("return document.getElementById('window').getBoundingClientRect().toJSON()")
        before = session.picture()
        self.assertTrue(is_hidden("valuesPanel"))
        choose("Values at x\u2026")
        self.assertFalse(is_hidden("valuesPanel"))
        self.assertEqual(session.run("return document.activeElement.id"), "xTxt")
        self.assertEqual(session.run("return document.getElementById('xTxt').getAttribute('aria-label')"),
                         "x from node i")
        self.assertEqual(session.run("return document.getElementById('valuesAtX').getAttribute('role')"), "status")
        panel = session.run("return document.getElementById('valuesPanel').getBoundingClientRect().toJSON()")
        # The window keeps its size (a scroll bar may come and move it sideways, and the
        # page may scroll to show the panel's entry).
        after = session.run("return document.getElementById('window').getBoundingClientRect().toJSON()")
        self.assertGreaterEqual(panel["top"], after["bottom"])
        self.assertEqual((after["width"], after["height"]), (window["width"], window["height"]))

        type_text("xTxt", "25%")
        press("ENTER")
        self.assertTrue(text_of("valuesAtX").startswith("At x = 2.5 m: deflection "), text_of("valuesAtX"))
        readout = session.run("return functionGraphs.picture().cursor().readout")
        self.assertTrue(readout.startswith("x = 2500 mm\n"), readout)
        self.assertFalse(is_hidden("cursorLine"))
        self.assertEqual(text_of("readout"), readout)
        self.assertEqual(session.picture(), before)

        # A refusal is said in the panel, its text selected for typing over; nothing else moves.
        type_text("xTxt", "abc")
        press("ENTER")
        self.assertEqual(text_of("valuesAtX"), session.core("valuesAnswer"))
        self.assertTrue(session.core("valuesRefused"))
        self.assertEqual(session.run("const e = document.activeElement; return [e.id, e.selectionStart, e.selectionEnd]"),
                         ["xTxt", 0, 3])
        self.assertEqual(session.run("return functionGraphs.picture().cursor().readout"), readout)
        self.assertEqual(text_of("message"), "")

        press("ESCAPE")
        self.assertTrue(is_hidden("valuesPanel"))
        self.assertEqual(session.run("return document.activeElement.id"), "Picture1")


def mouse(kind, x, y):
    """A real mouse event of the left button at a point of the viewport, in CSS pixels."""
    session.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
        "type": kind, "x": x, "y": y, "button": "left", "buttons": 0 if kind == "mouseReleased" else 1,
        "clickCount": 1})


def handle_point(field, values):
    """Where the handle of a field is on the page, in whole CSS pixels, worked out from the
    view the picture was drawn with: the discs at the nodes, the rings on the tangents a
    tenth of the length inside."""
    plot = session.run("return functionGraphs.picture().plot()")
    span = values["spanTxt"] * 1000
    x, y = {
        "Def_iTxt": (0, values["Def_iTxt"]),
        "Rot_iTxt": (0.1 * span, values["Def_iTxt"] + values["Rot_iTxt"] * (0.1 * span)),
        "Def_jTxt": (span, values["Def_jTxt"]),
        "Rot_jTxt": (span - 0.1 * span, values["Def_jTxt"] + values["Rot_jTxt"] * -(0.1 * span)),
    }[field]
    left = -0.1 * span
    column = (x - left) / (1.1 * span - left) * PICTURE_SIZE[0]
    row = (y - plot["viewTop"]) / plot["viewHeight"] * PICTURE_SIZE[1]
    rect = session.run("return document.getElementById('Picture1').getBoundingClientRect().toJSON()")
    return math.floor(rect["left"] + 2 + column), math.floor(rect["top"] + 2 + row)


def field_values():
    return session.run("return Object.fromEntries([...document.querySelectorAll('.textbox')]"
                       ".map((f) => [f.id, f.value]))")


DEFAULT_VALUES = {"Def_iTxt": 10, "Rot_iTxt": 0.005, "Def_jTxt": -5, "Rot_jTxt": -0.008, "spanTxt": 10}


class DragTest(PageTest):
    def test_dragging_a_handle_moves_its_value_by_the_view_per_pixel(self):
        cases = [("Def_iTxt", 14, "en-US"), ("Rot_jTxt", -5, "en-US"), ("Rot_iTxt", 9, "de-DE")]
        for name, pixels, locale in cases:
            with self.subTest(name, locale=locale):
                session.open(self.url, locale)
                choose("Drag the ends")
                self.assertEqual(session.run("return document.querySelector('[data-command=dragEnds]')"
                                             ".getAttribute('aria-checked')"), "true")
                before = session.picture()
                view = session.run("return functionGraphs.picture().plot()")
                span = DEFAULT_VALUES["spanTxt"] * 1000
                per_pixel = view["viewHeight"] / PICTURE_SIZE[1]
                if name.startswith("Rot"):
                    per_pixel /= 0.1 * span if name == "Rot_iTxt" else -(0.1 * span)
                expected = DEFAULT_VALUES[name] + pixels * per_pixel

                x, y = handle_point(name, DEFAULT_VALUES)
                mouse("mouseMoved", x, y)
                self.assertEqual(session.run("return document.getElementById('Picture1').style.cursor"), "ns-resize")
                mouse("mousePressed", x, y)
                mouse("mouseMoved", x + 2, y + pixels // 2)
                mouse("mouseMoved", x + 2, y + pixels)
                text = field_values()[name]
                # The field, not being edited, shows the start of its long text.
                self.assertEqual(session.run("""
                    const box = document.getElementById(arguments[0]);
                    return [box.selectionStart, box.scrollLeft, document.activeElement === box];""", name),
                    [0, 0, False])
                self.assertEqual(float(text.replace(",", ".")), expected, text)
                self.assertNotIn("e", text)
                if locale == "de-DE":
                    self.assertIn(",", text)
                self.assertNotEqual(session.picture(), before)

                mouse("mouseReleased", x + 2, y + pixels)
                self.assertEqual(field_values()[name], text)
                self.assertTrue(text_of("announcer").startswith(f"Node {name[4]} {'Translation' if name.startswith('Def') else 'Rotation'} {text} "),
                                text_of("announcer"))
                # The picture is the plot of the fields' texts: a click draws it again unchanged.
                dragged = session.picture()
                label = session.run("return functionGraphs.lastResult().label")
                click("Command1")
                self.assertEqual(text_of("message"), "")
                self.assertEqual(session.run("return functionGraphs.lastResult().label"), label)
                self.assertEqual(session.picture(), dragged)

    def test_escape_during_a_drag_puts_back_values_and_texts(self):
        choose("Drag the ends")
        before = session.picture()
        # An edit not yet drawn gives way while dragging, so that fields and picture agree.
        type_text("Rot_jTxt", "0.5")
        texts = field_values()
        x, y = handle_point("Def_iTxt", DEFAULT_VALUES)
        mouse("mousePressed", x, y)
        mouse("mouseMoved", x, y - 20)
        self.assertEqual(field_values()["Rot_jTxt"], "-0.008")
        self.assertNotEqual(field_values()["Def_iTxt"], texts["Def_iTxt"])
        self.assertNotEqual(session.picture(), before)

        for kind in ("rawKeyDown", "keyUp"):
            session.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": "Escape", "code": "Escape", "windowsVirtualKeyCode": 27})
        self.assertEqual(field_values(), texts)
        self.assertEqual(session.picture(), before)
        mouse("mouseMoved", x, y - 30)
        mouse("mouseReleased", x, y - 30)
        self.assertEqual(field_values(), texts)
        self.assertEqual(session.picture(), before)

    def test_a_finger_takes_a_handle_further_off_than_a_mouse(self):
        choose("Drag the ends")
        x, y = handle_point("Def_jTxt", DEFAULT_VALUES)
        texts = field_values()
        # A mouse 11 CSS pixels above node j's disc takes nothing and shows no drag; a
        # finger there or 8 pixels above takes it.
        mouse("mouseMoved", x, y - 11)
        self.assertEqual(session.run("return document.getElementById('Picture1').style.cursor"), "")
        mouse("mousePressed", x, y - 11)
        mouse("mouseMoved", x, y + 9)
        mouse("mouseReleased", x, y + 9)
        self.assertEqual(field_values(), texts)

        for off in (8, 11):
            with self.subTest(off=off):
                before = field_values()
                touch("touchStart", (x, y - off))
                touch("touchMove", (x, y - off + 10))
                touch("touchEnd")
                after = field_values()
                self.assertNotEqual(after["Def_jTxt"], before["Def_jTxt"])
                self.assertEqual({k: v for k, v in after.items() if k != "Def_jTxt"},
                                 {k: v for k, v in before.items() if k != "Def_jTxt"})
                # The finger drags, rather than reading the curve where it landed.
                self.assertTrue(is_hidden("readout"))

    def test_without_handles_a_press_drags_nothing(self):
        before = session.picture()
        x, y = handle_point("Def_iTxt", DEFAULT_VALUES)
        texts = field_values()
        mouse("mousePressed", x, y)
        mouse("mouseMoved", x, y + 20)
        mouse("mouseReleased", x, y + 20)
        self.assertEqual(field_values(), texts)
        self.assertEqual(session.picture(), before)
        self.assertEqual(session.run("return document.getElementById('Picture1').style.cursor"), "")


# The state of the worker that keeps the served page, once the browser has it.
KEPT_STATE = "return navigator.serviceWorker.getRegistration().then((found) => found?.active?.state ?? null)"


class ServedTest(unittest.TestCase):
    """Over HTTP, the one file and the served folder (the cores and the views' script as
    files beside the page): each draws its first plot, then the whole core and the script
    of its menu, panels and member view take over. The served page is kept in the browser
    and draws without its server."""

    def tearDown(self):
        self.assertEqual(session.console_errors(), [])

    def check_served(self, url):
        self.assertTrue(url.startswith("http://127.0.0.1:"))
        session.open(url)
        self.assertEqual(session.run("return location.protocol"), "http:")
        self.assertEqual(session.run("return functionGraphs.lastResult().label"), "Max Def 19.62 @ 3851.85")
        type_text("Rot_iTxt", "0")
        click("Command1")
        self.assertEqual(session.run("return functionGraphs.lastResult().label"), "Max Def 12.54 @ 4666.67")
        open_menu()
        wait_for(lambda: not is_hidden("pictureMenu"), "the picture's menu")
        items = session.run("return [...document.querySelectorAll('#pictureMenu [role^=menuitem]')]"
                            ".map((item) => item.textContent)")
        self.assertIn("Whole member…", items)
        press("ESCAPE")
        session.run("location.hash = '#member'")
        wait_for(lambda: session.run("return document.documentElement.classList.contains('member-view')"),
                 "the member view")

    def serve(self, folder):
        server = browser.StaticServer(folder)
        self.addCleanup(server.stop)
        return server

    def test_page_works_from_a_static_server(self):
        page = pathlib.Path(options.page).resolve()
        self.check_served(self.serve(page.parent).url(page.name))
        # From disk or not, the one file has no worker to keep it.
        self.assertIsNone(session.run(KEPT_STATE))
        self.assertEqual(session.run("return document.querySelector('link[rel=manifest]')"), None)

    def served_folder(self):
        served = pathlib.Path(options.page).resolve().parent / "served"
        if not (served / "index.html").is_file():
            self.skipTest("the served folder is not built beside the page")
        return served

    def served_copy(self, leave_out=""):
        """The served folder copied, on a server of its own: an address the browser has kept
        nothing for. A file whose name starts with leave_out is left out."""
        site = pathlib.Path(tempfile.mkdtemp(prefix="fg-served-"))
        self.addCleanup(shutil.rmtree, site, True)
        for path in self.served_folder().iterdir():
            if not (leave_out and path.name.startswith(leave_out)):
                shutil.copy(path, site / path.name)
        return site, self.serve(site)

    def test_served_folder_works_from_a_static_server(self):
        site, server = self.served_copy()
        self.check_served(server.url("index.html"))
        # Each module is fetched once.
        for module in ("function-graphs-first", "function-graphs"):
            fetched = session.run("return performance.getEntriesByType('resource')"
                                  ".filter((entry) => /\\/[a-z-]+\\.[0-9a-f]+\\.wasm$/.test(entry.name)"
                                  " && entry.name.includes('/' + arguments[0] + '.'))"
                                  ".map((entry) => entry.initiatorType)", module)
            self.assertEqual(fetched, ["fetch"], module)
        # The manifest offers the page for installing, with the program's name and icon.
        manifest = session.run("return fetch(document.querySelector('link[rel=manifest]').href)"
                               ".then((response) => response.json())")
        self.assertEqual(manifest["name"], self.design()["title"])
        self.assertEqual(manifest["start_url"], "./")
        icon = manifest["icons"][0]["src"]
        self.assertEqual((site / icon).read_bytes(), (pathlib.Path(__file__).parents[2] / "web/icon.svg").read_bytes())

    def design(self):
        return session.run("return functionGraphs.design()")

    def test_a_kept_page_draws_without_its_server(self):
        site, server = self.served_copy()
        url = server.url("index.html")
        session.open(url)
        wait_for(lambda: session.run(KEPT_STATE) == "activated", "the page kept by its worker")
        server.stop()
        # The address of the folder too, as an installed page opens it.
        for address in (url, url.removesuffix("index.html")):
            session.open(address)
            self.assertTrue(session.run("return navigator.serviceWorker.controller !== null"))
            self.assertEqual(session.run("return functionGraphs.lastResult().label"), "Max Def 19.62 @ 3851.85")
            # The whole core and the views' script came from the kept files too.
            open_menu()
            wait_for(lambda: not is_hidden("pictureMenu"), "the picture's menu")
            press("ESCAPE")
            self.assertEqual(text_of("status"), "")

    def test_a_new_version_is_kept_said_and_taken_at_the_next_visit(self):
        site, server = self.served_copy()
        url = server.url("index.html")
        session.open(url)
        wait_for(lambda: session.run(KEPT_STATE) == "activated", "the page kept by its worker")
        kept = session.run("return caches.keys()")
        # A new build on the server: its worker, with a version of its own.
        worker = site / "service-worker.js"
        text, found = re.subn(r"(VERSION\s*=\s*['\"])[0-9a-f]{12}", r"\g<1>0123456789ab", worker.read_text())
        self.assertEqual(found, 1)
        before = worker.stat().st_mtime
        worker.write_text(text)
        # The server dates its files to the second and answers "not modified" to a date it
        # gave: the new build is dated later, as a build a moment after the last would be.
        os.utime(worker, (before + 2, before + 2))
        session.open(url)
        self.assertEqual(session.run("return caches.keys()"), kept)
        wait_for(lambda: text_of("status") == self.design()["newVersion"], "the new version said")
        session.open(url)
        self.assertEqual(session.run("return caches.keys()"), ["function-graphs-0123456789ab"])
        self.assertEqual(text_of("status"), "")
        self.assertEqual(session.run("return functionGraphs.lastResult().label"), "Max Def 19.62 @ 3851.85")

    def test_a_whole_core_that_cannot_load_leaves_the_first_plot_and_the_keys(self):
        site, server = self.served_copy(leave_out="page-views.")
        session.driver.get(server.url("index.html"))
        wait_for(lambda: "could not start" in session.run("return document.getElementById('message').textContent"),
                 "the page saying it could not start")
        self.assertIn("page-views.", session.run("return document.getElementById('message').textContent"))
        # Keys for the whole core are no longer held for it.
        key = "return document.dispatchEvent(new KeyboardEvent('keydown', {key: 'F11', bubbles: true, cancelable: true}))"
        self.assertTrue(session.run(key))
        self.assertTrue(session.run("return document.getElementById('Picture1').width > 0"))
        type_text("Rot_iTxt", "0")
        click("Command1")
        self.assertEqual(session.run("return document.getElementById('message').textContent"), "")
        errors = session.console_errors()
        self.assertTrue(errors and all("page-views." in error for error in errors), errors)


def main():
    global options
    options, rest = browser.arguments(__doc__)
    browser.require_browser()
    browser.end_on_signals()
    result = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
