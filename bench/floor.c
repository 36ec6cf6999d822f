/* The floor: what any toolkit stands on. One plain Xlib window of the game's size with sixteen
 * drawn 23 x 22 tiles and their numbers, painted on the first Expose. Nothing else. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(void)
{
    static const char *const numbers[16] = {"6", "13", "9", "8", "7", "15", "12", "3",
                                            "2", "5", "14", "10", "4", "1", "11", ""};
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fputs("floor: cannot open display\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(display);
    const unsigned long face = 0xD4D0C8;
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 273, 170, 136, 129,
                                        0, BlackPixel(display, screen), face);
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char *)&pid, 1);
    XStoreName(display, window, "floor");
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, NULL);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage)
            break;
        if (event.type != Expose || event.xexpose.count != 0)
            continue;
        for (int i = 0; i < 16; ++i) {
            const int x = 23 * (i % 4 + 1), y = 22 * (i / 4 + 1);
            XSetForeground(display, gc, 0xFFFFFF);
            XDrawLine(display, window, gc, x, y, x + 21, y);
            XDrawLine(display, window, gc, x, y, x, y + 20);
            XSetForeground(display, gc, 0x404040);
            XDrawLine(display, window, gc, x + 22, y, x + 22, y + 21);
            XDrawLine(display, window, gc, x, y + 21, x + 22, y + 21);
            XSetForeground(display, gc, 0x000000);
            XDrawString(display, window, gc, x + 6, y + 15, numbers[i], (int)strlen(numbers[i]));
        }
        XFlush(display);
    }
    XCloseDisplay(display);
    return 0;
}
