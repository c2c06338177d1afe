"""What a screen reader reads of the running program, over AT-SPI.

Starts the program, finds its canvas by its accessible name, reads the result from its
description, then types a new translation and presses "Draw function" through AT-SPI, as
assistive technology can, and expects the description-changed event and the new result.
Run inside tests/ui/atspi.sh. Exits 77 when pyatspi is not installed.
"""
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("pyatspi is not installed; skipping")
    sys.exit(77)

program = sys.argv[1]
app_process = subprocess.Popen([program])


def fail(message):
    print("FAIL:", message)
    app_process.kill()
    sys.exit(1)


def find(root, predicate):
    return pyatspi.utils.findDescendant(root, predicate, True)


def application():
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == app_process.pid:
                if find(app, lambda a: a.name == "Deflected shape") is not None:
                    return app
        time.sleep(0.2)
    fail("the program's window did not appear on the accessibility bus")


app = application()
canvas = find(app, lambda a: a.name == "Deflected shape")
first = canvas.description
print("canvas reads:", first)
if not first.startswith("Max Def 19.62 @ 3851.85. "):
    fail("the canvas does not carry the result: %r" % first)

heard = []


def on_change(event):
    if event.source == canvas:
        heard.append(event.source.description)
        pyatspi.Registry.stop()


pyatspi.Registry.registerEventListener(on_change, "object:property-change:accessible-description")

field = find(app, lambda a: a.name == "Node j Translation" and a.getRole() == pyatspi.ROLE_TEXT)
button = find(app, lambda a: a.name == "Draw function" and a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
if field is None or button is None:
    fail("the field or the button is not on the accessibility bus")
field.queryEditableText().setTextContents("20")
button.queryAction().doAction(0)

GLib.timeout_add_seconds(10, pyatspi.Registry.stop)
pyatspi.Registry.start()
app_process.terminate()
app_process.wait(timeout=10)

if not heard:
    fail("no description-changed event reached the bus")
print("after the redraw:", heard[-1])
if not heard[-1].startswith("Max Def ") or "19.62 @" in heard[-1]:
    fail("the new result was not announced: %r" % heard[-1])
print("a screen reader hears the result")
