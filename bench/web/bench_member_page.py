"""How fast the page's member view draws a long table, in headless Chromium.

- a table of 10,000 nodes (a header, then x, translation, rotation, w and EI on every
  row, tab-separated, as a spreadsheet's paste gives them) put into the member table and
  "Draw member" clicked, until the picture's pixels are there (a one-pixel read forces
  the canvas to paint): median and slowest over batches;
- apart, the browser's own work when the text box takes such a table: laying it out;
- the same for 1,000 nodes and for the view's start table, for scale;
- a table of a million lines read in steps, once the text box holds it: the time until
  it is drawn, and whether the page answered in between (the longest gap between two of
  its tasks).

    bench_member_page.py --page=build-web/index.html [--quick]
Prints a table against the targets. Exits 77 when Chromium, its driver or Selenium is
missing. Not a test: timings on a shared machine vary.
"""
import statistics
import sys

sys.dont_write_bytecode = True
from benchpage import TIMED_BATCHES, browser, exit_code, page_options, print_table  # noqa: E402

TARGET_MS = 50.0
# The page is to answer while a long table is read: no task of the reading longer than this.
TARGET_GAP_MS = 500.0

# A member of `nodes` nodes as an analysis program's table gives it, every element loaded;
# then each batch puts it into the table and draws it `perBatch` times between two clock
# reads (Chromium's clock is coarse outside cross-origin isolation), after untimed rounds
# so that the script and the core run as compiled at full speed.
BATCH_SCRIPT = TIMED_BATCHES + """
const [nodes, batches, perBatch] = arguments;
const lines = ['x (m)\\ttranslation (mm)\\trotation (rad)\\tw (kN/m)\\tEI (kN\\u00b7m\\u00b2)'];
for (let k = 0; k < nodes; ++k) {
    const x = 0.25 * k;
    lines.push([x.toFixed(2), (3 * Math.sin(x / 7)).toPrecision(12), (3 / 7 * Math.cos(x / 7) / 1000).toPrecision(12),
                k + 1 < nodes ? '12.5' : '', k + 1 < nodes ? '35000' : ''].filter((f) => f !== '').join('\\t'));
}
const table = nodes > 0 ? lines.join('\\n') : functionGraphs.core().memberDesign().startTable;
const area = document.getElementById('memberTable');
const button = document.getElementById('drawMember');
const result = document.getElementById('memberResult');
const context = document.getElementById('memberPicture').getContext('2d');
const draw = () => {
    area.value = table;
    result.textContent = '';
    button.click();
    context.getImageData(0, 0, 1, 1);
    if (!result.textContent.startsWith('Largest')) {
        throw new Error(`not drawn at once: ${result.textContent}`);
    }
};
for (let k = 0; k < 3; ++k) {
    draw();
}
const times = timedBatches(draw, batches, perBatch);
const laidOut = performance.now();
area.value = table + ' ';
area.getBoundingClientRect();
return [times, result.textContent, performance.now() - laidOut];
"""

# A million lines read in steps: the time until the result line says it is drawn, and
# the longest task meanwhile, seen as the longest gap between two turns of a timer.
LONG_SCRIPT = """
const [rows, done] = arguments;
(async () => {
const lines = new Array(rows);
for (let k = 0; k < rows; ++k) {
    lines[k] = `${k} ${k % 3} 0`;
}
const area = document.getElementById('memberTable');
const result = document.getElementById('memberResult');
area.value = lines.join('\\n');
result.textContent = '';
area.getBoundingClientRect();
// The text box is laid out and painted before the clock starts: that is the browser's.
await new Promise((shown) => requestAnimationFrame(() => setTimeout(shown, 0)));
let last = performance.now();
let gap = 0;
const start = last;
const tick = () => {
    const now = performance.now();
    gap = Math.max(gap, now - last);
    last = now;
    if (result.textContent) {
        done([now - start, gap, result.textContent]);
    } else {
        setTimeout(tick, 0);
    }
};
setTimeout(tick, 0);
document.getElementById('drawMember').click();
})();
"""


def batched(session, url, nodes, batches, per_batch):
    session.open(url)
    times, result, laid_out = session.run(BATCH_SCRIPT, nodes, batches, per_batch)
    return statistics.median(times), max(times), result, laid_out


def long_table(session, url, rows):
    session.open(url)
    session.driver.set_script_timeout(300)
    return session.driver.execute_async_script(LONG_SCRIPT, rows)


def main():
    page, quick = page_options(__doc__)
    batches, per_batch = (2, 2) if quick else (15, 5)
    long_rows = 50_000 if quick else 1_000_000

    url = page.resolve().as_uri() + "#member"
    session = browser.Browser()
    try:
        figures = {nodes: batched(session, url, nodes, batches, per_batch) for nodes in (10_000, 1_000, 0)}
        long_ms, gap_ms, long_result = long_table(session, url, long_rows)
        errors = session.console_errors()
    finally:
        session.quit()

    median, slowest, _, laid_out = figures[10_000]
    rows = [
        ("10,000 nodes: paste, read, draw (median)", f"{median:.1f} ms", f"{TARGET_MS:.0f} ms", median <= TARGET_MS),
        ("10,000 nodes: the slowest batch", f"{slowest:.1f} ms", "", None),
        ("10,000 nodes: the browser lays out the box", f"{laid_out:.0f} ms", "", None),
        ("1,000 nodes (median)", f"{figures[1_000][0]:.2f} ms", "", None),
        ("the start table, 4 nodes (median)", f"{figures[0][0]:.2f} ms", "", None),
        (f"{long_rows:,} lines read in steps, to drawn", f"{long_ms:.0f} ms", "", None),
        ("  the longest task meanwhile", f"{gap_ms:.0f} ms", f"{TARGET_GAP_MS:.0f} ms", gap_ms <= TARGET_GAP_MS),
    ]
    print_table(rows, (42, 10, 6))
    drawn = long_result.startswith("Largest")
    if not drawn:
        print(f"the long table was not drawn: {long_result!r}")
    return exit_code(errors, failed=not drawn)


if __name__ == "__main__":
    sys.exit(main())
