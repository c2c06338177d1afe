// Finds a top-level window on the X display by its title, reads its picture from the
// server, and optionally saves it, checks that it shows the plot's blue curve and red
// marker, checks the class in its WM_CLASS (what a desktop matches to the StartupWMClass
// of a desktop entry), and asks the window to close as its close button would.
//
//   x11windowprobe --title "Function Graphs" [--save file.png] [--expect-plot]
//                  [--expect-class function-graphs] [--close]
//
// Exit status: 0 when everything asked for holds, 1 otherwise.

#include <QImage>
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

// Bounds the wait for the window to appear and, separately, the wait for its first paint, so a run
// can take up to about forty seconds.
constexpr auto WaitForWindow = std::chrono::seconds(20);
// Least counts of pure blue and pure red pixels for --expect-plot to hold.
constexpr int MinimumCurvePixels = 200;
constexpr int MinimumMarkerPixels = 20;

// Searches depth first below parent, comparing each child's WM_NAME exactly with title before
// looking under that child, and stops at the first match. Returns nullopt when XQueryTree fails or
// nothing matches; the name and the children list are released with XFree.
std::optional<Window> findByTitle(Display *display, Window parent, const std::string &title)
{
    Window root = 0;
    Window parentOut = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned k = 0; k < count && !found; ++k) {
        XTextProperty name{};
        if (XGetWMName(display, children[k], &name) && name.value) {
            if (title == reinterpret_cast<const char *>(name.value))
                found = children[k];
            XFree(name.value);
        }
        // A child's subtree is searched only when the child itself did not match, so the outermost
        // match is returned.
        if (!found)
            found = findByTitle(display, children[k], title);
    }
    if (children)
        XFree(children);
    return found;
}

bool isViewable(Display *display, Window window)
{
    XWindowAttributes attributes{};
    // Only IsViewable counts: a window that is mapped but has an unmapped ancestor reports
    // IsUnviewable.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Returns the class part of WM_CLASS, not the instance name, or nullopt when the hint is absent;
// both strings are freed.
std::optional<std::string> windowClass(Display *display, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return std::nullopt;
    std::optional<std::string> found;
    if (hint.res_class)
        found = hint.res_class;
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return found;
}

// Reads the whole window from the server as a ZPixmap and copies it pixel by pixel into an RGB32
// image. The shifts by 16 and 8 bring each masked channel into 0 to 255 when the red mask is
// 0xff0000 and the green mask 0xff00.
QImage grab(Display *display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XImage *ximage = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes,
                               ZPixmap);
    // A failed read gives a null image, whose pixel counts are zero.
    if (!ximage)
        return QImage();
    QImage image(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long p = XGetPixel(ximage, x, y);
            image.setPixel(x, y, qRgb((p & ximage->red_mask) >> 16, (p & ximage->green_mask) >> 8,
                                      p & ximage->blue_mask));
        }
    }
    XDestroyImage(ximage);
    return image;
}

// Counts pixels equal to color. ORing in full alpha makes a pixel compare equal to a qRgb value,
// which carries alpha 255.
int count(const QImage &image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xff000000) == color;
    }
    return n;
}

// Sends the WM_PROTOCOLS message with WM_DELETE_WINDOW that a window manager sends for the close
// button. XFlush pushes it out before the display is closed.
void requestClose(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace

int main(int argc, char *argv[])
{
    std::string title;
    std::string savePath;
    bool expectPlot = false;
    std::optional<std::string> expectClass;
    bool close = false;
    // An option that takes a value needs one more argument; without it, the option falls through
    // to the usage message.
    for (int k = 1; k < argc; ++k) {
        if (!std::strcmp(argv[k], "--title") && k + 1 < argc)
            title = argv[++k];
        else if (!std::strcmp(argv[k], "--save") && k + 1 < argc)
            savePath = argv[++k];
        else if (!std::strcmp(argv[k], "--expect-plot"))
            expectPlot = true;
        else if (!std::strcmp(argv[k], "--expect-class") && k + 1 < argc)
            expectClass = argv[++k];
        else if (!std::strcmp(argv[k], "--close"))
            close = true;
        else {
            std::fprintf(stderr,
                         "usage: %s --title T [--save F] [--expect-plot] [--expect-class C] [--close]\n",
                         argv[0]);
            return 1;
        }
    }

    // With nullptr, Xlib opens the display named by the DISPLAY environment variable.
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }

    std::optional<Window> window;
    const auto deadline = std::chrono::steady_clock::now() + WaitForWindow;
    // Polls every 100 ms. A window that is found but not yet viewable is reset, so the search goes
    // on and a timeout leaves no window.
    while (std::chrono::steady_clock::now() < deadline) {
        window = findByTitle(display, DefaultRootWindow(display), title);
        if (window && isViewable(display, *window))
            break;
        window.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!window) {
        std::fprintf(stderr, "no window titled \"%s\" appeared\n", title.c_str());
        return 1;
    }
    // The first paint may reach the server a little after the window is mapped: look again
    // until the plot shows or the wait is over.
    bool ok = true;
    QImage image;
    int blue = 0;
    int red = 0;
    const auto paintDeadline = std::chrono::steady_clock::now() + WaitForWindow;
    // The do-while grabs at least once, after 200 ms, even without --expect-plot, so --save and
    // the printed size always have an image.
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        image = grab(display, *window);
        blue = count(image, qRgb(0, 0, 255));
        red = count(image, qRgb(255, 0, 0));
    } while (expectPlot && (blue < MinimumCurvePixels || red < MinimumMarkerPixels)
             && std::chrono::steady_clock::now() < paintDeadline);

    std::printf("window 0x%lx, %dx%d\n", *window, image.width(), image.height());
    if (!savePath.empty() && !image.save(QString::fromStdString(savePath))) {
        std::fprintf(stderr, "cannot save %s\n", savePath.c_str());
        ok = false;
    }
    if (expectPlot) {
        std::printf("curve pixels %d, marker pixels %d\n", blue, red);
        // ok stays false when saving failed, whatever the counts are.
        ok = ok && blue >= MinimumCurvePixels && red >= MinimumMarkerPixels;
    }
    if (expectClass) {
        const std::optional<std::string> actual = windowClass(display, *window);
        if (!actual) {
            std::fprintf(stderr, "the window has no WM_CLASS\n");
            ok = false;
        } else if (*actual != *expectClass) {
            std::fprintf(stderr, "the window's WM_CLASS class is \"%s\", not \"%s\"\n", actual->c_str(),
                         expectClass->c_str());
            ok = false;
        } else {
            std::printf("class %s\n", actual->c_str());
        }
    }
    // The close request is sent after every check, whether or not they held.
    if (close)
        requestClose(display, *window);
    XCloseDisplay(display);
    return ok ? 0 : 1;
}
