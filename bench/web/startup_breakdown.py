"""Where the page's start-up goes, from the navigation's start to its first plot.

A copy of the page gets performance marks at the points a browser passes through as it
loads it: the HTML's head, the end of the body's markup, the scripts before the page's
own (the last) run, the WebAssembly modules compiled and instantiated (the WebAssembly API
is wrapped), the first module's factory called and done, each call into it until the first
plot, the first plot itself and the next animation frame (its pixels on their way to the
screen), and after it the whole core's factory called and done, and the page ready. The copy is served from a static server on 127.0.0.1 (benchserver.py) beside the
page's own files and loaded many times in one headless Chromium, each time from an empty
page, with the cache off, then on; the medians are printed as a timeline.

    startup_breakdown.py [--page=build-web/served/index.html] [--loads=20]

Not a test: the figures are for finding where the time goes.
"""
import argparse
import pathlib
import re
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True
from benchpage import ROOT, browser, exit_code  # noqa: E402
from benchserver import BenchServer  # noqa: E402

PLOT_TIMEOUT = 20
COPY_NAME = "marked-copy-of-the-page.html"
EMPTY_NAME = "empty-page.html"

# First in the head: wraps the WebAssembly API and the core's factory as they appear, and
# times the first call of each function the core exports.
HEAD_PROBE = """<script>
(() => {
    const mark = (name) => performance.mark(name);
    mark('head');
    for (const name of ['compile', 'compileStreaming', 'instantiate', 'instantiateStreaming']) {
        const original = WebAssembly[name];
        WebAssembly[name] = function (...args) {
            mark(`wasm ${name} called`);
            return original.apply(this, args).then((result) => { mark(`wasm ${name} done`); return result; });
        };
    }
    const calls = [];
    window.coreCalls = calls;
    // The core's own functions and its classes' methods (embind puts them on the module),
    // or its exported C functions (their names start with an underscore).
    const wrap = (holder, key, name) => {
        const original = holder[key];
        holder[key] = function (...args) {
            const start = performance.now();
            try {
                return original.apply(this, args);
            } finally {
                if (!performance.getEntriesByName('first-plot').length) {
                    calls.push([name, start, performance.now() - start]);
                }
            }
        };
    };
    const timed = (core) => {
        for (const key of Object.keys(core)) {
            const value = core[key];
            if (typeof value !== 'function' || /^(dynCall|_(?!fg_))/.test(key)) {
                continue;
            }
            const methods = Object.getOwnPropertyNames(value.prototype ?? {}).filter((method) =>
                !['constructor', 'clone', 'delete', 'deleteLater', 'isAliasOf', 'isDeleted'].includes(method)
                && typeof value.prototype[method] === 'function');
            for (const method of methods) {
                wrap(value.prototype, method, `${key}.${method}`);
            }
            if (!methods.length) {
                wrap(core, key, key.replace(/^_/, ''));
            }
        }
        return core;
    };
    // The first module's factory, which draws the first plot, and the whole core's after it.
    for (const [global, label] of [['createFunctionGraphsFirst', 'first module'],
                                   ['createFunctionGraphsCore', 'whole core']]) {
        let factory;
        Object.defineProperty(window, global, {
            configurable: true,
            get: () => factory && ((options) => {
                mark(`${label}: factory called`);
                return factory(options).then((core) => { mark(`${label}: ready`); return timed(core); });
            }),
            set: (value) => { factory = value; },
        });
    }
    new MutationObserver(() => {
        if (document.documentElement.dataset.ready === '1') {
            mark('page ready');
        }
    }).observe(document.documentElement, {attributes: true, attributeFilter: ['data-ready']});
    new PerformanceObserver((list) => {
        if (list.getEntriesByName('first-plot').length) {
            requestAnimationFrame(() => mark('next frame'));
        }
    }).observe({type: 'mark'});
})();
</script>"""

READ_MARKS = """
const marks = Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
const navigation = performance.getEntriesByType('navigation')[0];
marks['HTML received'] = navigation.responseEnd;
return [marks, window.coreCalls ?? []];
"""


def marked_copy(page):
    """The page's HTML with the probes in: first in the head, before the body's first script
    (its markup parsed) and, where there are more, before its last one (the scripts before
    it run; the page's own script is last)."""
    html = page.read_text(encoding="utf-8")
    html, heads = re.subn(r"<head>", "<head>" + HEAD_PROBE, html, count=1)
    if not heads:
        raise SystemExit("the page has no <head> to put the probes in")
    body = html.index("<body")
    # Scripts before the text a page takes up only after its first plot, where it has any.
    later = html.find('<script type="text/plain"', body)
    scripts = [found.start() for found in re.finditer(r"<script[ >]", html[body:later if later >= 0 else None])]
    marks = {}
    if scripts:
        marks[body + scripts[0]] = "body markup parsed"
    if len(scripts) > 1:
        marks[body + scripts[-1]] = "scripts before the last run"
    for at in sorted(marks, reverse=True):
        html = html[:at] + f"<script>performance.mark('{marks[at]}')</script>" + html[at:]
    return html


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default=str(ROOT / "build-web" / "served" / "index.html"))
    parser.add_argument("--loads", type=int, default=20)
    options = parser.parse_args()
    page = pathlib.Path(options.page).resolve()
    if not page.is_file():
        print(f"the page {options.page!r} is missing: build it with tools/web.sh --no-serve")
        return 1
    browser.require_browser()
    browser.end_on_signals()
    from selenium.webdriver.support.ui import WebDriverWait

    with tempfile.TemporaryDirectory(prefix="fg-breakdown-") as folder:
        site = pathlib.Path(folder)
        # The page's own files beside the marked copy, so that it fetches what the page does.
        for item in page.parent.iterdir():
            if item.is_file():
                (site / item.name).symlink_to(item)
        (site / COPY_NAME).write_text(marked_copy(page), encoding="utf-8")
        (site / EMPTY_NAME).write_text("<!DOCTYPE html><title>empty</title><link rel=icon href='data:,'>")
        server = BenchServer(site)
        session = browser.Browser()
        results = {}
        try:
            url = server.url(COPY_NAME)
            session.driver.execute_cdp_cmd("Network.enable", {})
            for mode, cache_off in (("cache off", True), ("cache on", False)):
                session.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": cache_off})
                runs = []
                for k in range(options.loads + 1):
                    session.driver.get(server.url(EMPTY_NAME))
                    session.driver.get(url)
                    WebDriverWait(session.driver, PLOT_TIMEOUT).until(
                        lambda d: d.execute_script("return performance.getEntriesByName('next frame').length"
                                                   " && document.documentElement.dataset.ready === '1'"))
                    if k:  # the first load is the browser's own first run
                        runs.append(session.run(READ_MARKS))
                results[mode] = runs
            errors = session.console_errors()
        finally:
            session.quit()
            server.stop()

    print(f"{page}: median of {options.loads} loads, ms from the navigation's start\n")
    for mode, runs in results.items():
        names = sorted(runs[0][0], key=lambda name: statistics.median(r[0].get(name, 0) for r in runs))
        print(f"{mode}:")
        previous = 0.0
        for name in names:
            at = statistics.median(r[0][name] for r in runs if name in r[0])
            print(f"  {at:7.1f}  (+{at - previous:5.1f})  {name}")
            previous = at
        calls = {}
        for _, made in runs:
            for name, _, took in made:
                calls.setdefault(name, []).append(took)
        if calls:
            print("  calls into the core before the first plot (median ms each, all calls of a load summed):")
            for name in calls:
                per_load = [sum(took for n, _, took in made if n == name) for _, made in runs]
                print(f"    {statistics.median(per_load):6.2f}  {name}")
        print()
    return exit_code(errors)


if __name__ == "__main__":
    sys.exit(main())
