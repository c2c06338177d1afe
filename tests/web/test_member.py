"""The member view in the page: the member cases of the shared case table (the result line;
a refusal keeps the text and the picture and selects the line named), the address #member
and "Whole member…" opening it, "Open this element" filling the window's fields and
drawing them, the member picture's menu and values, and a long table read in steps with
its progress shown. Every test also fails on any error in the browser's console.

    test_member.py --page=build-web/index.html --cases=tests/cases.json
Exits 77 when Chromium, its driver or Selenium is missing; fails when the page is.
"""
import base64
import json
import pathlib
import sys
import unittest

# Run from the source tree: no bytecode cache left beside the sources.
sys.dont_write_bytecode = True
import browser  # noqa: E402

# A bound on waiting for the page, never a measure of its speed.
WAIT_SECONDS = 60
# A long table: enough rows for many steps, which take longer than the core waits before
# it shows the progress.
LONG_TABLE_ROWS = 300_000
# Puts a table of as many rows as its argument into the member table: translations 0, 1, 2
# over and over, rotations 0.
PUT_LONG_TABLE = """
    const [rows] = arguments;
    const lines = new Array(rows);
    for (let k = 0; k < rows; ++k) {
        lines[k] = `${k} ${k % 3} 0`;
    }
    document.getElementById('memberTable').value = lines.join('\\n');"""
WHITE = (255, 255, 255, 255)

options = None
session = None


def setUpModule():
    global session
    session = browser.Browser(width=700, height=900)


def tearDownModule():
    session.quit()


def page_url(address=""):
    return pathlib.Path(options.page).resolve().as_uri() + address


def open_page(address="", locale="en-US"):
    # A fresh load even where only the address's fragment would differ.
    session.driver.get("about:blank")
    session.open(page_url(address), locale)


def wait_for(condition, what):
    from selenium.webdriver.support.ui import WebDriverWait
    return WebDriverWait(session.driver, WAIT_SECONDS).until(lambda driver: condition(), what)


def text_of(element_id):
    return session.run("return document.getElementById(arguments[0])?.textContent ?? null", element_id)


def shown(element_id):
    """Whether an element takes up room on the page."""
    return session.run("return (document.getElementById(arguments[0])?.getClientRects().length ?? 0) > 0",
                       element_id)


def member_texts():
    return session.run("return functionGraphs.core().memberDesign()")


def member_picture():
    width, height, data = session.run(browser.PICTURE_SCRIPT, "memberPicture")
    return browser.Picture(width, height, base64.b64decode(data))


def draw_table(text):
    """Pastes a table into the member table and clicks "Draw member"; the result line then."""
    before = text_of("memberResult")
    session.run("document.getElementById('memberResult').textContent = ''")
    session.insert_text("memberTable", text)
    session.driver.find_element("id", "drawMember").click()
    wait_for(lambda: text_of("memberResult"), "the result line after \"Draw member\"")
    return before, text_of("memberResult")


def context_click(element_id, x, y):
    from selenium.webdriver.common.action_chains import ActionChains
    element = session.driver.find_element("id", element_id)
    rect = session.run("return document.getElementById(arguments[0]).getBoundingClientRect().toJSON()", element_id)
    # Selenium's offsets are from the element's middle.
    ActionChains(session.driver).move_to_element_with_offset(
        element, int(x - rect["width"] / 2), int(y - rect["height"] / 2)).context_click().perform()


def menu_entry(menu_id, name):
    return session.driver.find_element("css selector", f"#{menu_id} [data-command='{name}']")


class MemberViewTest(unittest.TestCase):
    def tearDown(self):
        self.assertEqual(session.console_errors(), [])

    def test_the_member_cases_as_the_table_says(self):
        cases = json.loads(pathlib.Path(options.cases).read_text(encoding="utf-8"))["memberCases"]
        self.assertGreater(len(cases), 0)
        for case in cases:
            with self.subTest(case["name"]):
                open_page("#member", case["locale"])
                if not case.get("refused"):
                    self.assertEqual(draw_table(case["table"])[1], case["result"])
                    self.assertEqual(session.run(
                        "return document.getElementById('memberResult').classList.contains('refused')"), False)
                    picture = member_picture()
                    self.assertTrue(any(picture.pixel(x, picture.height // 2) != WHITE
                                        for x in range(picture.width)), "a blank member picture")
                    continue
                # A member on show first: the refusal must leave it.
                drawn = draw_table(member_texts()["startTable"])[1]
                before = member_picture()
                self.assertEqual(draw_table(case["table"]), (drawn, case["result"]))
                self.assertEqual(member_picture(), before)
                table, start, end, focused = session.run("""
                    const table = document.getElementById('memberTable');
                    return [table.value, table.selectionStart, table.selectionEnd,
                            document.activeElement === table];""")
                self.assertEqual(table, case["table"])
                lines = case["table"].split("\n")
                line_start = sum(len(line) + 1 for line in lines[:case["line"] - 1])
                self.assertEqual((start, end, focused),
                                 (line_start, line_start + len(lines[case["line"] - 1]), True))

    def test_the_address_opens_the_member_view_and_leaving_it_the_window(self):
        open_page("#member")
        texts = member_texts()
        self.assertTrue(shown("memberView"))
        self.assertFalse(shown("stageBox"))
        table = session.run("""
            const table = document.getElementById('memberTable');
            return [table.value, table.getAttribute('aria-label'), document.activeElement === table,
                    document.getElementById('drawMember').textContent,
                    document.getElementById('memberResult').getAttribute('role')];""")
        self.assertEqual(table, [texts["startTable"], texts["tableName"], True, texts["drawCaption"], "status"])
        session.run("location.hash = ''")
        wait_for(lambda: shown("stageBox"), "the window back")
        self.assertFalse(shown("memberView"))
        session.run("history.back()")
        wait_for(lambda: shown("memberView"), "the member view again")

    def test_without_the_address_the_page_has_no_member_view(self):
        open_page()
        self.assertTrue(shown("stageBox"))
        self.assertEqual(session.run("return document.getElementById('memberView').childElementCount"), 0)
        self.assertIsNone(session.run("return document.getElementById('memberMenu')"))

    def test_whole_member_from_the_pictures_menu(self):
        open_page()
        context_click("Picture1", 100, 100)
        menu_entry("pictureMenu", "wholeMember").click()
        wait_for(lambda: shown("memberView"), "the member view")
        self.assertEqual(session.run("return location.hash"), "#" + member_texts()["address"])
        self.assertFalse(shown("stageBox"))
        self.assertTrue(session.run("return document.getElementById('pictureMenu').hidden"))

    def test_open_this_element_fills_the_windows_fields_and_draws_them(self):
        open_page("#member")
        draw_table(member_texts()["startTable"])
        # The picture's middle is 8 m along the 16 m member: its second element, 5 to 11 m.
        rect = session.run("return document.getElementById('memberPicture').getBoundingClientRect().toJSON()")
        context_click("memberPicture", rect["width"] / 2, rect["height"] / 2)
        wait_for(lambda: not session.run("return document.getElementById('memberMenu').hidden"), "the menu")
        menu_entry("memberMenu", "openElement").click()
        wait_for(lambda: shown("stageBox"), "the window")
        fields = session.run("""return ['Def_iTxt', 'Rot_iTxt', 'Def_jTxt', 'Rot_jTxt', 'spanTxt']
            .map((id) => document.getElementById(id).value);""")
        self.assertEqual(fields, ["0", "-0.000133929", "0", "0.000133929", "6"])
        self.assertFalse(shown("memberView"))
        result = session.run("return functionGraphs.lastResult()")
        self.assertTrue(result["drawn"])
        # Drawn as "Draw function" draws those texts.
        session.run("functionGraphs.lastResult().markedByTest = true")
        session.driver.find_element("id", "Command1").click()
        again = session.run("return functionGraphs.lastResult()")
        self.assertNotIn("markedByTest", again)
        self.assertEqual(again["label"], result["label"])

    def test_the_members_menu_from_the_keyboard_and_its_values(self):
        open_page("#member")
        draw_table(member_texts()["startTable"])
        session.run("document.getElementById('memberPicture').focus()")
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        ActionChains(session.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
        wait_for(lambda: not session.run("return document.getElementById('memberMenu').hidden"), "the menu")
        self.assertTrue(session.run("return document.getElementById('pictureMenu').hidden"))
        # The member view opens with its scale on.
        self.assertEqual(menu_entry("memberMenu", "showScale").get_attribute("aria-checked"), "true")
        menu_entry("memberMenu", "valuesAt").click()
        wait_for(lambda: shown("valuesPanel"), "the values panel")
        entry = session.driver.find_element("id", session.run("return functionGraphs.design().valuesPanel.entryId"))
        entry.send_keys("13.875", Keys.ENTER)
        answer_id = session.run("return functionGraphs.design().valuesPanel.answerId")
        # The member's values at 13.875 m along it, where its largest deflection is.
        wait_for(lambda: "3.5" in text_of(answer_id), "the member's values")
        self.assertIn("13.875", text_of(answer_id))

    def test_the_keyboards_cursor_walks_the_member(self):
        open_page("#member")
        draw_table(member_texts()["startTable"])
        session.run("document.getElementById('memberPicture').focus()")
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        cursor = "return document.querySelector('#memberView .memberCursor')"
        ActionChains(session.driver).send_keys(Keys.END).perform()
        wait_for(lambda: not session.run(cursor + ".hidden"), "the member's cursor")
        # At the member's end, over the picture's last sample, with its readout beside it.
        picture = session.run("return document.getElementById('memberPicture').getBoundingClientRect().toJSON()")
        line = session.run(cursor + ".getBoundingClientRect().toJSON()")
        self.assertGreater(line["left"], picture["left"] + picture["width"] / 2)
        self.assertLess(line["left"], picture["right"])
        self.assertEqual(session.run("return functionGraphs.core() && document.getElementById('readout').hidden"),
                         False)
        self.assertTrue(session.run("return document.getElementById('readout').textContent").endswith("element 3"))
        # Leaving the picture takes the cursor and its readout away.
        session.run("document.getElementById('drawMember').focus()")
        wait_for(lambda: session.run(cursor + ".hidden"), "the cursor gone with the focus")
        self.assertTrue(session.run("return document.getElementById('readout').hidden"))

    def test_the_members_picture_is_saved_as_svg(self):
        open_page("#member")
        draw_table("0 0 0\n4 2 0\n10 0 0.001")
        context_click("memberPicture", 50, 50)
        wait_for(lambda: not session.run("return document.getElementById('memberMenu').hidden"), "the menu")
        menu_entry("memberMenu", "savePictureSvg").click()
        saved = wait_for(lambda: [f for f in session.downloads.glob("*.svg")], "the SVG downloaded")
        drawing = wait_for(lambda: saved[0].read_text(encoding="utf-8"), "the SVG written")
        self.assertIn("<svg", drawing)
        self.assertIn(member_texts()["title"], drawing)
        # One exact Bézier per element of the unloaded member.
        self.assertEqual(drawing.count(" C"), 2, drawing)

    def test_a_long_table_shows_its_progress_and_ends_drawn(self):
        open_page("#member")
        session.run(PUT_LONG_TABLE + """
            const progress = document.querySelector('#memberView progress');
            const button = document.getElementById('drawMember');
            const table = document.getElementById('memberTable');
            window.seenByTest = {progress: false, disabled: false, readOnly: false};
            new MutationObserver(() => {
                window.seenByTest.progress ||= !progress.hidden;
                window.seenByTest.disabled ||= button.disabled;
                window.seenByTest.readOnly ||= table.readOnly;
            }).observe(document.getElementById('memberView'), {attributes: true, subtree: true});
            document.getElementById('memberResult').textContent = '';
            button.click();""", LONG_TABLE_ROWS)
        wait_for(lambda: text_of("memberResult"), "the long table drawn")
        self.assertEqual(session.run("return window.seenByTest"),
                         {"progress": True, "disabled": True, "readOnly": True})
        self.assertEqual(session.run("""
            return [document.querySelector('#memberView progress').hidden,
                    document.getElementById('drawMember').disabled || document.getElementById('memberTable').readOnly,
                    document.getElementById('memberResult').classList.contains('refused')];"""),
            [True, False, False])
        # Translations 0, 1, 2 over and over: every third node reaches the largest, 2 mm; a
        # member 300 km long was more likely typed in millimetres.
        self.assertEqual(text_of("memberResult"),
                         "Largest deflection 2 mm at 2 m, element 3, and 99999 more places of the same size. "
                         "x looks like millimetres: read in metres, the member is over a kilometre long. If it is "
                         "in mm, name the columns in a first line: x (mm), translation (mm), rotation (rad).")

    def test_a_long_members_values_are_saved_in_steps_and_only_the_file_chosen(self):
        open_page("#member", locale="de-DE")
        session.run(PUT_LONG_TABLE + """
            document.getElementById('memberResult').textContent = '';
            document.getElementById('drawMember').click();""", LONG_TABLE_ROWS)
        wait_for(lambda: text_of("memberResult"), "the long table drawn")
        # The answer to "Save values as CSV…" names the files and holds neither.
        files = session.run("return functionGraphs.picture().run('saveValues').csvFiles")
        self.assertEqual([sorted(f) for f in files], [["filter", "kind"]] * 2)
        session.run("""
            const progress = document.querySelector('#memberView progress');
            window.seenByTest = {progress: false, disabled: false};
            new MutationObserver(() => {
                window.seenByTest.progress ||= !progress.hidden;
                window.seenByTest.disabled ||= document.getElementById('drawMember').disabled;
            }).observe(document.getElementById('memberView'), {attributes: true, subtree: true});""")
        context_click("memberPicture", 50, 50)
        wait_for(lambda: not session.run("return document.getElementById('memberMenu').hidden"), "the menu")
        menu_entry("memberMenu", "saveValues").click()
        wait_for(lambda: session.run("return !document.getElementById('csvPanel').hidden"), "the CSV choice")
        session.run("document.getElementById('csvFile1').click()")
        path = session.downloads / "deflection-values.csv"
        wait_for(lambda: path.is_file() and not list(session.downloads.glob("*.crdownload")), "the CSV downloaded")
        lines = path.read_bytes().decode().split("\r\n")
        # Commas and points, a row per node (and the round steps between), in order.
        self.assertEqual(lines[0], "point,x (m),deflection (mm),rotation (mrad),curvature (1/km),element")
        self.assertGreater(len(lines), LONG_TABLE_ROWS)
        self.assertTrue(lines[1].startswith("node 1,0,0,"), lines[1])
        self.assertEqual(lines[-1], "")
        self.assertTrue(lines[-2].startswith(f"node {LONG_TABLE_ROWS},{LONG_TABLE_ROWS - 1},"), lines[-2])
        self.assertEqual(session.run("return window.seenByTest"), {"progress": True, "disabled": True})
        self.assertEqual(session.run("""
            return [document.querySelector('#memberView progress').hidden,
                    document.getElementById('drawMember').disabled];"""), [True, False])

    def test_a_refused_copy_too_long_to_copy_by_hand_asks_for_the_csv(self):
        # Laid out in a text box, a table of a million rows holds the page for minutes: one
        # this long is not put there, and the page says how to keep it instead.
        open_page("#member")
        session.run(PUT_LONG_TABLE + """
            document.getElementById('memberResult').textContent = '';
            document.getElementById('drawMember').click();""", LONG_TABLE_ROWS)
        wait_for(lambda: text_of("memberResult"), "the long table drawn")
        session.run("navigator.clipboard.writeText = () => Promise.reject(new DOMException("
                    "'Write permission denied.', 'NotAllowedError'));")
        context_click("memberPicture", 50, 50)
        wait_for(lambda: not session.run("return document.getElementById('memberMenu').hidden"), "the menu")
        menu_entry("memberMenu", "copyValues").click()
        alert = "return document.querySelector('#memberView p[role=alert]').textContent"
        wait_for(lambda: session.run(alert), "the message")
        self.assertEqual(session.run(alert),
                         "The browser did not allow the page to copy the values, and the table is too long to "
                         "show here to copy by hand: save it with \"Save values as CSV\u2026\" instead.")
        self.assertEqual(session.run("const box = document.getElementById('copyBox'); return [box.hidden, box.value]"),
                         [True, ""])
        self.assertFalse(session.run("return document.getElementById('drawMember').disabled"))

    def test_where_memory_runs_out_the_page_says_so_and_keeps_what_it_has(self):
        open_page("#member")
        draw_table("0 0 0\n4 2 0\n10 0 0.001")
        before = member_picture()
        # A table larger than the page's memory can take, as the encoder hands it over.
        session.run("""
            TextEncoder.prototype.encode = () => ({length: 1e9});
            document.getElementById('memberTable').value = '0 0 0\\n1 1 0';
            document.getElementById('drawMember').click();""")
        wait_for(lambda: "memory" in (text_of("memberResult") or ""), "the result line saying so")
        self.assertTrue(session.run("return document.getElementById('memberResult').classList.contains('refused')"))
        self.assertEqual(session.run("return document.getElementById('memberTable').value"), "0 0 0\n1 1 0")
        self.assertEqual(member_picture(), before)
        # The page goes on: its menu still opens on the member on show.
        context_click("memberPicture", 50, 50)
        wait_for(lambda: not session.run("return document.getElementById('memberMenu').hidden"), "the menu")


def main():
    global options
    options, rest = browser.arguments(__doc__)
    browser.require_browser()
    browser.end_on_signals()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
