"""Screenshots of the web page in headless Chromium, to look at by eye: the window at its
designed size, on a phone-wide screen, under German, with a refusal, with the picture's
menu open, with the keyboard's cursor, with the pointer's readout, and with the shape
functions shown. Not a test.

    screenshots.py --page=build-web/index.html --out=/tmp/shots
"""
import argparse
import pathlib
import sys

# Run from the source tree: no bytecode cache left beside the sources.
sys.dont_write_bytecode = True
import browser  # noqa: E402


def shoot(session, folder, name):
    path = folder / f"{name}.png"
    session.driver.save_screenshot(str(path))
    print(path)


def type_text(session, element_id, text):
    session.run("document.getElementById(arguments[0]).value = arguments[1]", element_id, text)


def press(session, *keys):
    from selenium.webdriver.common.action_chains import ActionChains
    chain = ActionChains(session.driver)
    for key in keys:
        chain = chain.send_keys(key)
    chain.perform()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True)
    parser.add_argument("--out", required=True)
    options = parser.parse_args()
    browser.require_browser()
    browser.end_on_signals()
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    url = pathlib.Path(options.page).resolve().as_uri()
    folder = pathlib.Path(options.out)
    folder.mkdir(parents=True, exist_ok=True)
    session = browser.Browser()
    try:
        metrics = {"width": 500, "height": 560, "deviceScaleFactor": 1, "mobile": False}
        session.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
        session.open(url)
        shoot(session, folder, "window")

        type_text(session, "Rot_iTxt", "0,005")
        session.run("document.getElementById('Command1').click()")
        shoot(session, folder, "refusal")

        session.open(url)
        session.run("document.getElementById('Picture1').focus()")
        press(session, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
        shoot(session, folder, "keyboard-cursor")
        ActionChains(session.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
        shoot(session, folder, "menu")
        press(session, Keys.END, Keys.ENTER)
        shoot(session, folder, "shape-functions")

        session.open(url)
        canvas = session.driver.find_element("id", "Picture1")
        ActionChains(session.driver).move_to_element_with_offset(canvas, -40, 20).perform()
        shoot(session, folder, "pointer-readout")

        session.open(url, "de-DE")
        shoot(session, folder, "german")
        type_text(session, "spanTxt", "1.000")
        session.run("document.getElementById('Command1').click()")
        shoot(session, folder, "german-refusal")

        phone = {"width": 360, "height": 740, "deviceScaleFactor": 1, "mobile": True}
        session.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", phone)
        session.open(url)
        shoot(session, folder, "phone")
        type_text(session, "Def_iTxt", "abc")
        session.run("document.getElementById('Command1').click()")
        shoot(session, folder, "phone-refusal")

        session.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {**metrics, "deviceScaleFactor": 2})
        session.open(url)
        shoot(session, folder, "window-2x")
    finally:
        session.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
