"""How fast a drag of a handle follows the pointer in the page, in headless Chromium.

"Drag the ends" is switched on from the picture's menu, a real press of the mouse (the
browser's own input, over the DevTools protocol) takes node i's translation handle, and
then each step is a pointer move dispatched on the canvas, timed in the browser with
performance.now() from the event until the picture's pixels are there (a one-pixel read
forces the canvas to paint): the core's answer, the fields' texts and the painted
drawing list. The pointer walks 20 pixels down and back up, so that every step draws
other values on the held view. Median over batches, with the shape functions off and on;
for scale, a redraw from a click on "Draw function" to the pixels in the same browser.

    bench_drag.py --page=build-web/index.html [--quick]
Prints a table against the target. Exits 77 when Chromium, its driver or Selenium is
missing. Not a test: timings on a shared machine vary.
"""
import statistics
import sys

sys.dont_write_bytecode = True
from benchpage import TIMED_BATCHES, browser, exit_code, page_options, print_table  # noqa: E402

TARGET_MS = 2.0

# Each batch runs this many steps between two clock reads: Chromium's clock has a coarse
# resolution outside cross-origin isolation.
BATCH_SCRIPT = TIMED_BATCHES + """
const [x, y, batches, perBatch] = arguments;
const canvas = document.getElementById('Picture1');
const context = canvas.getContext('2d');
const pointerId = window.dragPointerByBench;
const step = (k) => {
    const offset = k % 40 < 20 ? k % 20 : 20 - k % 20;
    canvas.dispatchEvent(new PointerEvent('pointermove', {pointerId, isPrimary: true, pointerType: 'mouse',
                                                          clientX: x, clientY: y + offset, buttons: 1,
                                                          bubbles: true, cancelable: true}));
    context.getImageData(0, 0, 1, 1);
};
// Untimed rounds first, so that the script and the core run as compiled at full speed.
for (let k = 0; k < 3 * perBatch; ++k) {
    step(k);
}
const before = document.getElementById('Def_iTxt').value;
const times = timedBatches((k) => step(k + 1), batches, perBatch);
return [times, before, document.getElementById('Def_iTxt').value];
"""

# Node i's translation handle: the node's place on the curve, from the view drawn.
HANDLE_SCRIPT = """
const plot = functionGraphs.picture().plot();
const rect = document.getElementById('Picture1').getBoundingClientRect();
const span = 10000;
const left = -0.1 * span;
const column = (0 - left) / (1.1 * span - left) * 406;
const row = (10 - plot.viewTop) / plot.viewHeight * 231;
document.getElementById('Picture1').addEventListener('pointerdown', (event) => {
    window.dragPointerByBench = event.pointerId;
}, {once: true});
return [Math.floor(rect.left + 2 + column), Math.floor(rect.top + 2 + row)];
"""


def mouse(session, kind, x, y):
    session.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
        "type": kind, "x": x, "y": y, "button": "left", "buttons": 0 if kind == "mouseReleased" else 1,
        "clickCount": 1})


def drag_step_ms(session, url, terms, batches, per_batch):
    session.open(url)
    for command in (["showShapeFunctions"] if terms else []) + ["dragEnds"]:
        session.run("document.querySelector(`[data-command=${arguments[0]}]`).click()", command)
    x, y = session.run(HANDLE_SCRIPT)
    mouse(session, "mousePressed", x, y)
    if not session.run("return functionGraphs.picture().dragging()"):
        raise AssertionError("the press missed node i's handle")
    times, before, after = session.run(BATCH_SCRIPT, x, y, batches, per_batch)
    mouse(session, "mouseReleased", x, y)
    if before == "10" or after == before:
        raise AssertionError(f"the drag did not reach the field: {before!r}, {after!r}")
    return statistics.median(times)


# For scale, a redraw from "Draw function" to the pixels, as bench_page.py times it.
REDRAW_SCRIPT = TIMED_BATCHES + """
const [batches, perBatch] = arguments;
const context = document.getElementById('Picture1').getContext('2d');
const button = document.getElementById('Command1');
const redraw = () => { button.click(); context.getImageData(0, 0, 1, 1); };
for (let k = 0; k < 3 * perBatch; ++k) {
    redraw();
}
return timedBatches(redraw, batches, perBatch);
"""


def redraw_ms(session, url, batches, per_batch):
    session.open(url)
    return statistics.median(session.run(REDRAW_SCRIPT, batches, per_batch))


def main():
    page, quick = page_options(__doc__)
    batches, per_batch = (3, 10) if quick else (25, 40)

    url = page.resolve().as_uri()
    session = browser.Browser()
    try:
        plain = drag_step_ms(session, url, False, batches, per_batch)
        terms = drag_step_ms(session, url, True, batches, per_batch)
        redraw = redraw_ms(session, url, batches, per_batch)
        errors = session.console_errors()
    finally:
        session.quit()

    target = f"{TARGET_MS:>3.0f} ms"
    print_table([
        ("drag step, event to pixels", f"{plain:>6.3f} ms", target, plain <= TARGET_MS),
        ("drag step with the shape functions", f"{terms:>6.3f} ms", target, terms <= TARGET_MS),
        ("for scale: a redraw, click to pixels", f"{redraw:>6.3f} ms", "", None),
    ], (36, 9, 6))
    return exit_code(errors)


if __name__ == "__main__":
    sys.exit(main())
