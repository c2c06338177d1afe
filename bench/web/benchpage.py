"""What the page's benchmarks share: the browser as the tests set it up
(tests/web/browser.py), the command line of a benchmark of the built page, and how a run
ends. A benchmark sets sys.dont_write_bytecode before it imports this, as it runs from
the source tree."""
import argparse
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402,F401


# A script's helper that times `step(k)` in batches of `perBatch` steps between two clock
# reads (Chromium's clock is coarse outside cross-origin isolation), k counting from 0 in
# each batch: the milliseconds a step took, batch by batch. Untimed rounds go before it,
# so that the script and the core run as compiled at full speed.
TIMED_BATCHES = """
const timedBatches = (step, batches, perBatch) => {
    const times = [];
    for (let b = 0; b < batches; ++b) {
        const start = performance.now();
        for (let k = 0; k < perBatch; ++k) {
            step(k);
        }
        times.push((performance.now() - start) / perBatch);
    }
    return times;
};
"""


def page_options(description):
    """The page a benchmark runs on (--page) and whether only a few rounds are run
    (--quick), with the browser ready; exits 1 where the page is missing and 77 where the
    browser, its driver or Selenium is."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True)
    parser.add_argument("--quick", action="store_true", help="a few rounds only, to see that it runs")
    options = parser.parse_args()
    page = pathlib.Path(options.page)
    if not page.is_file():
        print(f"the page {options.page!r} is missing: build it with tools/web.sh --no-serve")
        sys.exit(1)
    browser.require_browser()
    browser.end_on_signals()
    return page, options.quick


def exit_code(errors, failed=False):
    """1 where the run failed or the browser's console has errors, which are printed; else 0."""
    if errors:
        print("errors in the browser's console:", *errors, sep="\n  ")
    return 1 if failed or errors else 0


def print_table(rows, widths):
    """Rows of (measure, value, target, met), met None where there is no target, in columns
    of the widths given for the first three."""
    name, value, target = widths
    print(f"| {'measure':<{name}} | {'value':>{value}} | {'target':>{target}} | met |")
    print(f"|{'-' * (name + 2)}|{'-' * (value + 2)}|{'-' * (target + 2)}|-----|")
    for measure, figure, goal, met in rows:
        verdict = "" if met is None else "yes" if met else "NO"
        print(f"| {measure:<{name}} | {figure:>{value}} | {goal:>{target}} | {verdict:<3} |")
