"""What a screen reader reads of the running program, over AT-SPI.

Starts the program, finds its canvas by its accessible name, reads the result from its
description, then types a new translation and presses "Draw function" through AT-SPI, as
assistive technology can, and expects the description-changed event and the new result.
Then walks along the curve with the keyboard on the canvas, keys sent as a keyboard sends
them, and expects each step's readout to be announced the same way. All of it twice, with
the program under a locale whose decimal separator is a point and under one whose is a
comma, whatever the machine's locale.
Run inside tests/desktop/atspi.sh. Exits 77 when pyatspi is not installed, 1 on failure;
the program is ended and waited for on every way out.
"""
import os
import re
import signal
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("pyatspi is not installed; skipping")
    sys.exit(77)

# Seconds the program gets to end on SIGTERM before it is killed.
STOP_GRACE = 5

# Locales the program runs under, and the decimal separator its numbers have there.
LOCALES = (("en_US.UTF-8", "."), ("de_DE.UTF-8", ","))

app_process = None


def stop_program():
    # A second signal must not cut the stopping short and leave the program unwaited for.
    for signum in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, signal.SIG_IGN)
    end_program()


def end_program():
    if app_process is None or app_process.poll() is not None:
        return
    app_process.terminate()
    try:
        app_process.wait(timeout=STOP_GRACE)
    except subprocess.TimeoutExpired:
        app_process.kill()
        app_process.wait()


def on_signal(signum, frame):
    # Stopped here as well as in main()'s finally: a SystemExit raised while the AT-SPI
    # event loop runs leaves through the loop's callback and may skip the finally.
    stop_program()
    sys.exit(128 + signum)


class Failure(Exception):
    pass


def numbers(text, separator):
    """The text with the decimal separator of its numbers (not of its sentences) changed."""
    return re.sub(r"(?<=\d)\.|\.(?=\d)", separator, text)


def find(root, predicate):
    return pyatspi.utils.findDescendant(root, predicate, True)


def application():
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if app_process.poll() is not None:
            raise Failure("the program ended with status %d before its window appeared"
                          % app_process.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == app_process.pid:
                if find(app, lambda a: a.name == "Deflected shape") is not None:
                    return app
        time.sleep(0.2)
    raise Failure("the program's window did not appear on the accessibility bus")


DESCRIPTION_CHANGED = "object:property-change:accessible-description"


def check(separator):
    app = application()
    canvas = find(app, lambda a: a.name == "Deflected shape")
    first = canvas.description
    print("canvas reads:", first)
    if not first.startswith(numbers("Largest deflection 19.62 mm at 3846.15 mm from node i. ", separator)):
        raise Failure("the canvas does not carry the result: %r" % first)

    heard = []

    def on_change(event):
        if event.source == canvas:
            heard.append(event.source.description)
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(on_change, DESCRIPTION_CHANGED)
    try:
        hear(app, canvas, heard, separator)
    finally:
        pyatspi.Registry.deregisterEventListener(on_change, DESCRIPTION_CHANGED)


def hear(app, canvas, heard, separator):
    field = find(app, lambda a: a.name == "Node j Translation" and a.getRole() == pyatspi.ROLE_TEXT)
    button = find(app, lambda a: a.name == "Draw function"
                  and a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if field is None or button is None:
        raise Failure("the field or the button is not on the accessibility bus")
    field.queryEditableText().setTextContents("20")
    button.queryAction().doAction(0)

    GLib.timeout_add_seconds(10, pyatspi.Registry.stop)
    pyatspi.Registry.start()

    if not heard:
        raise Failure("no description-changed event reached the bus")
    print("after the redraw:", heard[-1])
    if not heard[-1].startswith("Largest deflection ") or numbers("19.62 mm", separator) in heard[-1]:
        raise Failure("the new result was not announced: %r" % heard[-1])
    print("a screen reader hears the result")

    walk(canvas, heard, separator)


# X keysyms of the keys the walk uses.
KEYS = {"Home": 0xff50, "Right": 0xff53, "End": 0xff57, "Escape": 0xff1b}


def press(key):
    pyatspi.Registry.generateKeyboardEvent(KEYS[key], None, pyatspi.KEY_SYM)


def wait_for(heard, count):
    """Runs the event loop until `count` announcements arrived or a few seconds passed."""
    deadline = time.monotonic() + 10

    def enough():
        if len(heard) >= count or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True
    # The loop may also be stopped by the listener; the timer must not outlive this wait
    # and stop a later one early.
    timer = GLib.timeout_add(50, enough)
    while len(heard) < count and time.monotonic() <= deadline:
        pyatspi.Registry.start()
    source = GLib.main_context_default().find_source_by_id(timer)
    if source is not None:
        source.destroy()


def walk(canvas, heard, separator):
    # The keyboard goes where the pointer is on a desktop without a window manager: at the
    # canvas's lower corner, away from where the readout shows; the canvas takes the focus
    # as a screen reader would give it.
    x, y, width, height = canvas.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + width - 3, y + height - 3, pyatspi.MOUSE_ABS)
    canvas.queryComponent().grabFocus()
    heard.clear()
    steps = [("Home", "x = 0 mm; deflection = 10 mm"),
             ("Right", "x = 24.69 mm; "),
             ("End", "x = 10000 mm; deflection = 20 mm"),
             ("Escape", "Largest deflection ")]
    for count, (key, expected) in enumerate(steps, start=1):
        press(key)
        wait_for(heard, count)
        if len(heard) < count:
            raise Failure("nothing was announced after %s" % key)
        print("after %s:" % key, heard[-1])
        expected = numbers(expected, separator)
        if not heard[-1].startswith(expected):
            raise Failure("after %s the canvas reads %r, not %r..." % (key, heard[-1], expected))
    print("a screen reader hears the walk along the curve")


def main(program):
    global app_process
    for signum in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, on_signal)
    try:
        for name, separator in LOCALES:
            print("under", name)
            app_process = subprocess.Popen([program], env=dict(os.environ, LC_ALL=name, LANG=name))
            check(separator)
            end_program()
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        stop_program()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
