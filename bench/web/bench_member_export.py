"""A million-node member in the page: copying its values, saving them as CSV, saving its
picture as SVG and printing it, each in a page of its own in headless Chromium.

For each: the time from the menu's entry until it is done (the progress bar gone and
"Draw member" back, the download complete), whether the progress bar showed, and the
page's peak memory: the renderer's high-water mark of resident memory (VmHWM), with the
peak after drawing alone for comparison.

    bench_member_export.py --page=build-web/index.html [--nodes=1000000]
Exits 77 when Chromium, its driver or Selenium is missing. Not a test: a measurement.
"""
import pathlib
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser  # noqa: E402

WAIT_SECONDS = 600

FILL_AND_DRAW = """
const [nodes] = arguments;
const lines = new Array(nodes);
for (let k = 0; k < nodes; ++k) {
    lines[k] = `${k}\\t${k % 5}\\t0.0001` + (k + 1 < nodes ? '\\t12.5\\t35000' : '');
}
document.getElementById('memberTable').value = lines.join('\\n');
document.getElementById('memberResult').textContent = '';
const progress = document.querySelector('#memberView progress');
window.seenByBench = {progress: false};
new MutationObserver(() => { window.seenByBench.progress ||= !progress.hidden; })
    .observe(progress, {attributes: true});
document.getElementById('drawMember').click();
"""


def renderer_peak_kib(session):
    """The largest VmHWM among the browser's processes: the page's renderer."""
    root = session.driver.service.process.pid
    children = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
        except (OSError, IndexError, ValueError):
            continue
    peak, todo = 0, [root]
    while todo:
        pid = todo.pop()
        todo.extend(children.get(pid, []))
        try:
            for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
                if line.startswith("VmHWM:"):
                    peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
    return peak


def wait(session, condition, what):
    deadline = time.monotonic() + WAIT_SECONDS
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError(what)
        time.sleep(0.05)


def run(page, nodes, what):
    from selenium.webdriver.common.action_chains import ActionChains
    session = browser.Browser(width=700, height=900)
    try:
        # The clipboard as a user's click on the menu has it.
        session.driver.execute_cdp_cmd("Browser.grantPermissions",
                                       {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        session.open(pathlib.Path(page).resolve().as_uri() + "#member")
        session.run(FILL_AND_DRAW, nodes)
        wait(session, lambda: session.run("return document.getElementById('memberResult').textContent"), "drawn")
        drawn = renderer_peak_kib(session)
        if what == "draw":
            return drawn, None, None
        session.run("window.seenByBench.progress = false;")
        started = time.monotonic()
        if what == "print":
            session.run("window.dispatchEvent(new Event('beforeprint'));")
        else:
            picture = session.driver.find_element("id", "memberPicture")
            ActionChains(session.driver).move_to_element(picture).context_click().perform()
            wait(session, lambda: not session.run("return document.getElementById('memberMenu').hidden"), "menu")
            entry = {"copy": "copyValues", "csv": "saveValues", "svg": "savePictureSvg"}[what]
            session.driver.find_element("css selector", f"#memberMenu [data-command='{entry}']").click()
        suffix = {"csv": "*.csv", "svg": "*.svg"}.get(what)
        wait(session, lambda: session.run(
            "return document.querySelector('#memberView progress').hidden"
            " && !document.getElementById('drawMember').disabled"), "written")
        if suffix:
            wait(session, lambda: list(session.downloads.glob(suffix))
                 and not list(session.downloads.glob("*.crdownload")), "downloaded")
        seconds = time.monotonic() - started
        return renderer_peak_kib(session), seconds, session.run("return window.seenByBench.progress")
    finally:
        session.quit()


def main():
    options, _ = browser.arguments(__doc__)
    browser.require_browser()
    nodes = 1_000_000
    for arg in sys.argv[1:]:
        if arg.startswith("--nodes="):
            nodes = int(arg.split("=", 1)[1])
    print(f"| {nodes} nodes | done after | progress shown | renderer's peak memory |")
    print("|---|---|---|---|")
    for what in ("draw", "copy", "csv", "svg", "print"):
        peak, seconds, progress = run(options.page, nodes, what)
        done = "" if seconds is None else f"{seconds:.1f} s"
        print(f"| {what} | {done} | {'' if progress is None else progress} | {peak / 1024:.0f} MiB |", flush=True)


if __name__ == "__main__":
    main()
