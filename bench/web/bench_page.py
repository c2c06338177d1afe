"""How fast the web page is in headless Chromium, and how big.

- start-up: navigation start to the first complete plot (the page's "first-plot" mark),
  the first load in a fresh browser and the median of further fresh loads;
- a redraw: a click on "Draw function" until the picture's pixels are there (a one-pixel
  read forces the canvas to paint), median over batches;
- showing or hiding the shape functions from the picture's menu, and one step of the
  keyboard's walk along the curve, the same way;
- the page's size with everything inlined, compressed with gzip -9;
- for scale, the same browser's time from navigation to the first script of an empty page;
- the one-file page's start-up in a browser without DecompressionStream, where the page
  inflates its core itself; it must plot what it plots otherwise;
- where the served page is built beside it (build-web/served/), its start-up over a local
  server and its size, all its files compressed with gzip -9; it must plot what the
  one-file page plots.

Beside Chart.js and with a breakdown of the start-up: compare_chartjs.py and
startup_breakdown.py.

    bench_page.py --page=build-web/index.html [--quick]
Prints a table against the targets. Exits 77 when Chromium, its driver or Selenium is
missing. Not a test: timings on a shared machine vary.
"""
import gzip
import pathlib
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True
from benchpage import TIMED_BATCHES, browser, exit_code, page_options, print_table  # noqa: E402
from benchserver import BenchServer  # noqa: E402

TARGETS_MS = {"start-up": 100.0, "redraw": 1.0}
TARGET_GZIP_KB = 150.0

# Each batch runs its action this many times between two clock reads: Chromium's clock
# has a coarse resolution outside cross-origin isolation.
BATCH_SCRIPT = TIMED_BATCHES + """
const [action, batches, perBatch] = arguments;
const canvas = document.getElementById('Picture1');
const context = canvas.getContext('2d');
const button = document.getElementById('Command1');
// The menu's one entry with a check: showing the shape functions.
const terms = document.querySelector('#pictureMenu [role=menuitemcheckbox]');
const painted = () => context.getImageData(0, 0, 1, 1);
const step = (key) => canvas.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
const actions = {
    redraw: () => { button.click(); painted(); },
    terms: (k) => { terms.click(); painted(); },
    key: (k) => step(k % 2 ? 'ArrowLeft' : 'ArrowRight'),
};
canvas.focus();
step('ArrowRight');
// Untimed rounds first, so that the script and the core run as compiled at full speed.
for (let k = 0; k < 3 * perBatch; ++k) {
    actions[action](k);
}
return timedBatches(actions[action], batches, perBatch);
"""


def first_plot_ms(session, url):
    session.open(url)
    return session.run("return performance.getEntriesByName('first-plot')[0].startTime")


EMPTY_PAGE = "<!DOCTYPE html><title>empty</title><script>performance.mark('first-plot')</script>"


def empty_page_ms(session, loads):
    with tempfile.TemporaryDirectory() as folder:
        empty = pathlib.Path(folder) / "empty.html"
        empty.write_text(EMPTY_PAGE)
        times = []
        for _ in range(loads):
            session.driver.get(empty.as_uri())
            times.append(session.run("return performance.getEntriesByName('first-plot')[0].startTime"))
        return statistics.median(times)


def batched_ms(session, url, action, batches, per_batch):
    session.open(url)
    return statistics.median(session.run(BATCH_SCRIPT, action, batches, per_batch))


def without_decompression_stream(session, url, loads):
    """The page's start-up (median ms) and label in a browser as it was before 2023."""
    script = session.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                            {"source": "delete window.DecompressionStream;"})
    try:
        times = [first_plot_ms(session, url) for _ in range(loads)]
        label = session.run("return functionGraphs.lastResult()?.label ?? null")
    finally:
        session.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", script)
    return statistics.median(times), label


def served_page(page):
    """The served page built beside the one-file page, or None."""
    served = page.resolve().parent / "served" / "index.html"
    return served if served.is_file() else None


def served_start_up(session, served, loads):
    """The served page's start-up over a local server (median ms), its label and size."""
    server = BenchServer(served.parent)
    try:
        url = server.url(served.name)
        first_plot_ms(session, url)
        times = [first_plot_ms(session, url) for _ in range(loads)]
        label = session.run("return functionGraphs.lastResult()?.label ?? null")
    finally:
        server.stop()
    size = sum(len(gzip.compress(f.read_bytes(), 9)) for f in served.parent.iterdir() if f.is_file())
    return statistics.median(times), label, size / 1024


def main():
    page, quick = page_options(__doc__)
    loads, batches, per_batch = (3, 3, 4) if quick else (15, 25, 10)
    served = served_page(page)

    url = page.resolve().as_uri()
    session = browser.Browser()
    try:
        cold = first_plot_ms(session, url)
        warm = statistics.median(first_plot_ms(session, url) for _ in range(loads))
        label = session.run("return functionGraphs.lastResult()?.label ?? null")
        redraw = batched_ms(session, url, "redraw", batches, per_batch)
        # Every other click shows the terms and every other one hides them again.
        terms = batched_ms(session, url, "terms", batches, 2 * per_batch)
        key = batched_ms(session, url, "key", batches, per_batch)
        baseline = empty_page_ms(session, loads)
        inflating_ms, inflating_label = without_decompression_stream(session, url, loads)
        served_figures = served_start_up(session, served, loads) if served else None
        errors = session.console_errors()
    finally:
        session.quit()
    size_kb = len(gzip.compress(page.read_bytes(), 9)) / 1024

    rows = [
        ("start-up, first load in a fresh browser", f"{cold:.1f} ms", "100 ms", cold <= TARGETS_MS["start-up"]),
        (f"start-up, median of {loads} more loads", f"{warm:.1f} ms", "100 ms", warm <= TARGETS_MS["start-up"]),
        ("redraw, click to pixels", f"{redraw:.3f} ms", "1 ms", redraw <= TARGETS_MS["redraw"]),
        ("shape functions shown or hidden", f"{terms:.3f} ms", "", None),
        ("one step of the keyboard's walk", f"{key:.3f} ms", "", None),
        ("page, gzip -9", f"{size_kb:.1f} KiB", "150 KB", size_kb * 1024 <= TARGET_GZIP_KB * 1000),
        ("for scale: an empty page's first script", f"{baseline:.1f} ms", "", None),
        ("start-up without DecompressionStream", f"{inflating_ms:.1f} ms", "", None),
    ]
    if served_figures:
        served_ms, served_label, served_kb = served_figures
        rows += [
            (f"served page over 127.0.0.1, median of {loads}", f"{served_ms:.1f} ms", "100 ms",
             served_ms <= TARGETS_MS["start-up"]),
            ("served page, its files, gzip -9", f"{served_kb:.1f} KiB", "150 KB",
             served_kb * 1024 <= TARGET_GZIP_KB * 1000),
        ]
    print_table(rows, (40, 11, 7))
    failed = False
    if inflating_label != label:
        print(f"without DecompressionStream the page plots {inflating_label!r}, with it {label!r}")
        failed = True
    if served_figures and served_figures[1] != label:
        print(f"the served page plots {served_figures[1]!r}, the one-file page {label!r}")
        failed = True
    return exit_code(errors, failed)


if __name__ == "__main__":
    sys.exit(main())
