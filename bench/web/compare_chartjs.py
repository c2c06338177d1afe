"""The page's start-up beside a Chart.js 4 page drawing the same curve, in one browser.

One static server on 127.0.0.1 (benchserver.py) serves every page, and one headless
Chromium loads them in turn, many times: the one-file page (build-web/index.html), the
served page (build-web/served/, the core's script and module as files of their own)
where it is built, any other page given with --other (an earlier build, say), and
bench/web/peer/chartjs.html, which draws the 406 samples of the default beam as a
Chart.js line chart. Each page marks "first-plot" when its first plot is drawn; the time
is that mark's, from the navigation's start. Beside it, "on screen": the end of the
browser's next frame after the mark, when the plotted pixels go to the screen (a page
that draws before the browser has laid it out pays for the layout there).

Every timed load starts from an empty page of the same server, so that no page pays for
taking down the one before it; the empty page's own load is timed too, as the floor
that any page starts from. Loads are timed twice over: with the browser's cache off (a
first visit: every byte fetched and compiled anew, past any page's worker) and on (a
return visit: each file asked for again and answered "not modified", or by the served
page's worker from the files it keeps). Sizes are what each page transfers, each
file compressed with gzip -9: everything, and what comes before the first plot (the files
whose fetch starts before the page's first-plot mark; of a page that carries text it takes
up only after its first plot, in a `<script type="text/plain">` at its end as the one-file
page carries its whole core, the bytes before that text).

Last, the goals: the first plot at most 0.8 x Chart.js's time on a first and on a return
visit and on a phone's first visit, and what comes before the first plot at most 74 KiB
(gzip -9), each marked met or not met. Beside them, each page's own floor, timed as the
pages are (on the phone too): for the
one file, the empty page followed by as many bytes as the one file (its mark comes first,
yet runs later the longer the document is); for the served page, an empty page that asks
for the first module as the served page does and marks its plot when the module's bytes
are in, with nothing compiled or drawn.

Before them, a phone's first visit: every page, the floors too, loaded anew over an emulated phone network (150 ms
round trip, 1.6 Mbit/s down), past the browser's cache and any worker, with the time to its
first plot and the bytes it transferred, as the server sent them (gzipped, as it sends
every file to a browser that takes gzip).

Timings on a shared machine vary: quote a run of many loads.

    compare_chartjs.py [--page=build-web/index.html] [--served=build-web/served]
                       [--other=NAME=PAGE ...] [--loads=20] [--phone-loads=5] [--quick]

Chart.js comes from the npm registry into bench/web/node_modules (git-ignored) the first
time. Exits 77 when Chromium, its driver, Selenium or npm is missing. Not a test: it
prints medians with their spread and the goals, and fails only on the browser's errors.
"""
import argparse
import base64
import gzip
import json
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import urllib.parse

sys.dont_write_bytecode = True
from benchpage import HERE, ROOT, browser, exit_code  # noqa: E402
from benchserver import BenchServer  # noqa: E402

CHART_JS = HERE / "node_modules" / "chart.js"
CHART_JS_FILE = CHART_JS / "dist" / "chart.umd.min.js"
NPM_SECONDS = 300
# The first plot, whichever page: a sane page has it within a fraction of this.
PLOT_TIMEOUT = 20
EMPTY = "empty page (the floor)"
# Each of this program's pages has a floor of its own, below which no work of its can bring
# it as it is: the one file's length delays even its first script, and the served page's
# first plot cannot come before its first module has arrived.
ONE_FILE_FLOOR = "empty, the one file's bytes"
SERVED_FLOOR = "served first module alone"
FLOORS = (EMPTY, ONE_FILE_FLOOR, SERVED_FLOOR)
# The goals: the first plot's time against Chart.js's, and the bytes before it (gzip -9).
TIME_GOAL = 0.8
WEIGHT_GOAL_KIB = 74
# Where a page's text that waits until after its first plot begins.
LATER_TEXT = b'<script type="text/plain"'
# A phone's first visit: 150 ms round trip, 1.6 Mbit/s down and 750 kbit/s up (bytes a second).
PHONE_NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8}

# The browser's own share: a page whose first script marks its end.
# Its encoding declared, as every page here declares it, so that the browser need not guess.
EMPTY_HEAD = "<!DOCTYPE html><meta charset='utf-8'><title>empty</title><link rel=icon href='data:,'>"
EMPTY_PAGE = EMPTY_HEAD + "<script>performance.mark('first-plot')</script>"

# Put into every document before its own scripts: when the page marks its first plot,
# the next frame is awaited, and a task queued from that frame's start runs after the
# frame has been painted and handed on.
ON_SCREEN_PROBE = """
(() => {
    const mark = performance.mark.bind(performance);
    performance.mark = (name, ...rest) => {
        const entry = mark(name, ...rest);
        if (name === 'first-plot') {
            requestAnimationFrame(() => {
                const channel = new MessageChannel();
                channel.port1.onmessage = () => mark('on-screen');
                channel.port2.postMessage(null);
            });
        }
        return entry;
    };
})();
"""
TIMES = """
const at = (name) => performance.getEntriesByName(name).map((mark) => mark.startTime)[0] ?? null;
const plot = at('first-plot');
const screen = at('on-screen');
return plot === null || screen === null ? null : [plot, screen];
"""
# Every address the page fetched, itself first, each with whether its fetch started
# before the first plot.
FETCHED = """
const plot = performance.getEntriesByName('first-plot')[0].startTime;
return [[location.href, true],
        ...performance.getEntriesByType('resource').map((entry) => [entry.name, entry.startTime < plot])]
    .filter(([name]) => name.startsWith('http'));
"""

# The bytes the page's fetches took on the network, headers and gzipped bodies as they
# came: in all, and of those that started before its first plot.
TRANSFERRED = """
const plot = performance.getEntriesByName('first-plot')[0].startTime;
const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
const sum = (list) => list.reduce((total, entry) => total + entry.transferSize, 0);
return [sum(entries), sum(entries.filter((entry) => entry.startTime < plot))];
"""


def ensure_chart_js():
    """Chart.js 4 from the npm registry, unless it is here already."""
    if CHART_JS_FILE.is_file():
        return True
    npm = shutil.which("npm")
    if npm is None:
        return False
    print("installing Chart.js 4 from the npm registry into bench/web/node_modules", flush=True)
    subprocess.run([npm, "install", "--no-save", "--no-package-lock", "--no-audit", "--no-fund",
                    "--prefix", str(HERE), "chart.js@4"], check=True, timeout=NPM_SECONDS,
                   stdout=subprocess.DEVNULL)
    return CHART_JS_FILE.is_file()


def chart_js_version():
    return json.loads((CHART_JS / "package.json").read_text())["version"]


def lay_out_site(folder, pages_given):
    """One folder for the server, each page in a folder of its own; the names and paths."""
    pages = {}
    for k, (name, path) in enumerate(pages_given):
        (folder / f"page-{k}").symlink_to(path.resolve().parent, target_is_directory=True)
        pages[name] = f"page-{k}/{path.name}"
    (folder / "chartjs").mkdir()
    shutil.copy(HERE / "peer" / "chartjs.html", folder / "chartjs" / "index.html")
    (folder / "chartjs" / CHART_JS_FILE.name).symlink_to(CHART_JS_FILE)
    pages[f"Chart.js {chart_js_version()}"] = "chartjs/index.html"
    (folder / "empty").mkdir()
    (folder / "empty" / "index.html").write_text(EMPTY_PAGE)
    pages[EMPTY] = "empty/index.html"
    # The empty page followed by as many bytes as the one file, as text the browser only
    # reads (the one file's own bytes in base64, cut to its length).
    one_file = pages_given[0][1].read_bytes()
    inert = base64.b64encode(one_file)[:len(one_file)]
    (folder / "one-file-floor").mkdir()
    (folder / "one-file-floor" / "index.html").write_bytes(
        EMPTY_PAGE.encode() + b'<script type="text/plain">' + inert + b"</script>")
    pages[ONE_FILE_FLOOR] = "one-file-floor/index.html"
    served = dict(pages_given).get("function-graphs, served")
    if served is not None:
        # The served page's first module asked for as the page asks for it, and the plot
        # marked as soon as its bytes are in: no compiling, no drawing.
        first_wasm = next(served.parent.glob("function-graphs-first.*.wasm"))
        (folder / "served-floor").mkdir()
        (folder / "served-floor" / first_wasm.name).symlink_to(first_wasm.resolve())
        (folder / "served-floor" / "index.html").write_text(
            EMPTY_HEAD + f"<script>fetch('{first_wasm.name}', {{credentials: 'same-origin'}})"
            ".then((response) => response.arrayBuffer()).then(() => performance.mark('first-plot'))</script>")
        pages[SERVED_FLOOR] = "served-floor/index.html"
    return pages


def load(session, url):
    """Loads a page and waits for its first plot on screen: the two times, in ms."""
    from selenium.webdriver.support.ui import WebDriverWait
    session.driver.get(url)
    return WebDriverWait(session.driver, PLOT_TIMEOUT).until(lambda driver: driver.execute_script(TIMES))


def gzipped(data):
    return len(gzip.compress(data, 9))


def transferred(session, url, site):
    """The files a page fetched, their bytes, their bytes under gzip -9, and those of what
    came before its first plot."""
    load(session, url)
    # The page's later fetches may still be on their way.
    wait_until_loaded(session)
    files = []
    first = 0
    for address, before_plot in session.run(FETCHED):
        path = site / urllib.parse.unquote(urllib.parse.urlsplit(address).path.lstrip("/"))
        files.append(path)
        if before_plot:
            data = path.read_bytes()
            later = data.find(LATER_TEXT) if path.suffix == ".html" else -1
            first += gzipped(data[:later] if later >= 0 else data)
    return files, sum(f.stat().st_size for f in files), sum(gzipped(f.read_bytes()) for f in files), first


def wait_until_loaded(session):
    """Until the page's later fetches are in: its load, and this program's whole core."""
    from selenium.webdriver.support.ui import WebDriverWait
    WebDriverWait(session.driver, PLOT_TIMEOUT).until(lambda driver: driver.execute_script(
        "return document.readyState === 'complete'"
        " && (!window.functionGraphs || document.documentElement.dataset.ready === '1')"))


def phone_visits(session, urls, names, loads):
    """First visits over a phone's network, past the browser's cache and any worker: each
    page's first-plot marks, and the bytes its last load transferred, in all and before its
    first plot."""
    session.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    session.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    session.driver.execute_cdp_cmd("Network.emulateNetworkConditions", PHONE_NETWORK)
    visits = {}
    try:
        for _ in range(loads):
            for name in names:
                load(session, urls[EMPTY])
                mark, _ = load(session, urls[name])
                wait_until_loaded(session)
                marks, _ = visits.get(name, ([], None))
                visits[name] = (marks + [mark], session.run(TRANSFERRED))
    finally:
        session.driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                                       {"offline": False, "latency": 0, "downloadThroughput": -1,
                                        "uploadThroughput": -1})
    return visits


def print_phone(visits, peer, loads):
    down = PHONE_NETWORK["downloadThroughput"] * 8 / 1e6
    print(f"\nA phone's first visit: {PHONE_NETWORK['latency']} ms round trip, {down:.1f} Mbit/s down, every "
          f"file fetched anew and gzipped by the server; median of {loads} loads, quartiles in brackets; the bytes "
          "each page transferred (headers and bodies as sent).\n")
    print(f"| {'page':<27} | {'first-plot mark':>28} | vs Chart.js | fetches begun before the plot | "
          "transferred in all |")
    print(f"|{'-' * 29}|{'-' * 30}|-------------|-------------------------------|--------------------|")
    peer_median = statistics.median(visits[peer][0])
    for name, (marks, (everything, first)) in visits.items():
        median, low, high = spread(marks)
        print(f"| {name:<27} | {median:7.1f} ms ({low:7.1f}-{high:7.1f}) | {median / peer_median:11.2f} | "
              f"{first / 1024:25.1f} KiB | {everything / 1024:14.1f} KiB |")


def spread(times):
    quartiles = statistics.quantiles(times, n=4) if len(times) > 1 else times * 3
    return statistics.median(times), quartiles[0], quartiles[2]


def print_times(times, pages, peer, loads):
    print(f"Navigation to the first plot and to its pixels on screen: median of {loads} loads each, "
          f"quartiles in brackets, in one headless Chromium over one static server on 127.0.0.1.\n")
    print(f"| {'page':<27} | {'cache':<9} | {'first-plot mark':>24} | {'on screen':>24} | mark vs Chart.js |")
    print(f"|{'-' * 29}|{'-' * 11}|{'-' * 26}|{'-' * 26}|------------------|")
    for mode in ("cache off", "cache on"):
        peer_median = statistics.median(mark for mark, _ in times[(peer, mode)])
        for name in pages:
            marks = [mark for mark, _ in times[(name, mode)]]
            screens = [screen for _, screen in times[(name, mode)]]
            cells = []
            for values in (marks, screens):
                median, low, high = spread(values)
                cells.append(f"{median:6.1f} ms ({low:5.1f}-{high:5.1f})")
            ratio = statistics.median(marks) / peer_median
            print(f"| {name:<27} | {mode:<9} | {cells[0]:>24} | {cells[1]:>24} | {ratio:16.2f} |")


def ratios(times, name, peer):
    """The page's median first-plot mark over Chart.js's, cache off and on."""
    return [statistics.median(mark for mark, _ in times[(name, mode)])
            / statistics.median(mark for mark, _ in times[(peer, mode)]) for mode in ("cache off", "cache on")]


def print_sizes(sizes, pages, peer):
    print(f"\n| {'page':<27} | files | {'bytes':>9} | {'gzip -9':>9} | vs Chart.js | before the first plot, gzip -9 |")
    print(f"|{'-' * 29}|-------|{'-' * 11}|{'-' * 11}|-------------|--------------------------------|")
    for name in pages:
        if name in FLOORS[1:]:
            continue
        files, raw, packed, first = sizes[name]
        print(f"| {name:<27} | {len(files):>5} | {raw / 1024:5.1f} KiB | {packed / 1024:5.1f} KiB | "
              f"{packed / sizes[peer][2]:11.2f} | {first / 1024:26.1f} KiB |")


def phone_ratio(visits, name, peer):
    """The page's median first-plot mark over Chart.js's on a phone's first visit."""
    return statistics.median(visits[name][0]) / statistics.median(visits[peer][0])


def print_goals(times, sizes, visits, pages, peer):
    """Each of this program's pages against the goals, beside its own floor's times."""
    verdict = {True: "met", False: "NOT met"}
    floors = {"function-graphs, one file": ONE_FILE_FLOOR, "function-graphs, served": SERVED_FLOOR}
    print(f"\nGoals: the first plot at most {TIME_GOAL} x Chart.js's time on a first and on a return "
          f"visit and on a phone's first visit; at most {WEIGHT_GOAL_KIB} KiB (gzip -9) before the first plot. "
          f"Its floor: the same ratios for the page's floor, under which no work of the page's can bring it.\n")
    print("| page                        | first visit vs Chart.js | return visit vs Chart.js | "
          "phone's first visit vs Chart.js | its floor, first / return / phone | before the first plot "
          "| everything |")
    print(f"|{'-' * 29}|{'-' * 25}|{'-' * 26}|{'-' * 33}|{'-' * 35}|{'-' * 23}|{'-' * 12}|")
    for name in pages:
        if name == peer or name in FLOORS:
            continue
        cold, warm = ratios(times, name, peer)
        phone = phone_ratio(visits, name, peer)
        floor = floors.get(name)
        floor_cell = ("{:.2f} / {:.2f} / {:.2f}".format(*ratios(times, floor, peer), phone_ratio(visits, floor, peer))
                      if floor in pages else "-")
        _, _, packed, first = sizes[name]
        cells = [f"{cold:.2f}, {verdict[cold <= TIME_GOAL]}", f"{warm:.2f}, {verdict[warm <= TIME_GOAL]}",
                 f"{phone:.2f}, {verdict[phone <= TIME_GOAL]}", floor_cell,
                 f"{first / 1024:.1f} KiB, {verdict[first <= WEIGHT_GOAL_KIB * 1024]}", f"{packed / 1024:.1f} KiB"]
        print(f"| {name:<27} | {cells[0]:<23} | {cells[1]:<24} | {cells[2]:<31} | {cells[3]:<33} | {cells[4]:<21} "
              f"| {cells[5]:<10} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default=str(ROOT / "build-web" / "index.html"), help="the one-file page")
    parser.add_argument("--served", default=str(ROOT / "build-web" / "served"),
                        help="the served page's folder, compared too where it holds index.html")
    parser.add_argument("--other", action="append", default=[], metavar="NAME=PAGE",
                        help="another page to compare, served from its folder")
    parser.add_argument("--loads", type=int, default=20, help="loads of each page in each cache mode")
    parser.add_argument("--phone-loads", type=int, default=5, help="first visits of each page over a phone's network")
    parser.add_argument("--quick", action="store_true", help="three loads each, to see that it runs")
    options = parser.parse_args()

    given = [("function-graphs, one file", pathlib.Path(options.page))]
    if (pathlib.Path(options.served) / "index.html").is_file():
        given.append(("function-graphs, served", pathlib.Path(options.served) / "index.html"))
    for other in options.other:
        name, _, path = other.partition("=")
        given.append((name, pathlib.Path(path)))
    for name, path in given:
        if not path.is_file():
            print(f"the page {str(path)!r} is missing: build it with tools/web.sh --no-serve")
            return 1
    loads = 3 if options.quick else max(3, options.loads)
    browser.require_browser()
    try:
        if not ensure_chart_js():
            print("npm is not installed and Chart.js is not in bench/web/node_modules; skipping")
            return browser.SKIP
    except (subprocess.SubprocessError, OSError) as error:
        print(f"could not install Chart.js from the npm registry ({error}); skipping")
        return browser.SKIP
    browser.end_on_signals()

    with tempfile.TemporaryDirectory(prefix="fg-compare-") as folder:
        site = pathlib.Path(folder)
        pages = lay_out_site(site, given)
        server = BenchServer(site)
        session = browser.Browser()
        try:
            urls = {name: server.url(path) for name, path in pages.items()}
            session.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": ON_SCREEN_PROBE})
            session.driver.execute_cdp_cmd("Network.enable", {})
            sizes = {name: transferred(session, url, site) for name, url in urls.items()}
            times = {}
            for mode, cache_off in (("cache off", True), ("cache on", False)):
                session.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": cache_off})
                # A first visit finds no worker either: the served page's keeps its files.
                session.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": cache_off})
                # A load of each first, untimed: the browser's own first run of each kind.
                for url in urls.values():
                    load(session, url)
                order = list(urls.items())
                for _ in range(loads):
                    for name, url in order:
                        load(session, urls[EMPTY])
                        times.setdefault((name, mode), []).append(load(session, url))
                    order.reverse()
            phone = phone_visits(session, urls, list(pages), 1 if options.quick else options.phone_loads)
            errors = session.console_errors()
        finally:
            session.quit()
            server.stop()

    peer = next(name for name in pages if name.startswith("Chart.js"))
    print_times(times, pages, peer, loads)
    print_sizes(sizes, pages, peer)
    print_phone(phone, peer, 1 if options.quick else options.phone_loads)
    print_goals(times, sizes, phone, pages, peer)
    return exit_code(errors)


if __name__ == "__main__":
    sys.exit(main())
