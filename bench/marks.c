/* Marks of where a Qt program's start-up goes, for bench/startup.py. Preloaded into a program
 * (LD_PRELOAD), it writes lines to the descriptor named by BENCH_MARKS_FD, each
 *     <CLOCK_MONOTONIC ns> TAB <kind> TAB <what> [TAB <calls> TAB <ns spent>]
 * of three kinds:
 *   at      a step every Qt widget program takes on its way to its first picture: main
 *           entered, the X display opened, QApplication made, the first widget shown, the
 *           first window's map asked for, the event loop entered, the first drawing sent;
 *   loaded  a library loaded at run time (Qt's plug-ins) before the window is both mapped
 *           and drawn, with the time loading it took;
 *   spent   at the map and at the first drawing, in whichever order they come: the calls so
 *           far, and the time in them, of what a start waits on (the X server's replies,
 *           fontconfig's set-up, the font list, font matching, font files opened, on any
 *           thread); <what> is "<what waited on> until <the map or the first drawing>".
 * Nothing in it knows one program from another: the same marks are read from pelmaro and from
 * the Qt floor, so that what separates them shows where it goes. A mark costs a clock reading
 * and, for the few written, one write(2). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct xcb_connection_t xcb_connection_t;
typedef struct {
    unsigned int sequence;
} xcb_void_cookie_t;
typedef struct xcb_generic_error_t xcb_generic_error_t;

static int marks_fd = -1;
static atomic_bool mapped;
static atomic_bool drawn;

static long long now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void write_line(long long at, const char *kind, const char *what, int calls, long long ns)
{
    if (marks_fd < 0)
        return;
    char line[512];
    const int length = calls < 0
        ? snprintf(line, sizeof line, "%lld\t%s\t%s\n", at, kind, what)
        : snprintf(line, sizeof line, "%lld\t%s\t%s\t%d\t%lld\n", at, kind, what, calls, ns);
    if (length > 0 && write(marks_fd, line, (size_t)length) < 0)
        marks_fd = -1;
}

static void mark(const char *what)
{
    write_line(now_ns(), "at", what, -1, 0);
}

/* What a start waits on. */
struct spent {
    const char *what;
    atomic_int calls;
    atomic_llong ns;
};
static struct spent x_replies = {.what = "X server's replies"};
static struct spent fc_init = {.what = "fontconfig set up"};
static struct spent fc_list = {.what = "fonts listed"};
static struct spent fc_match = {.what = "fonts matched"};
static struct spent ft_faces = {.what = "font files opened"};
static struct spent *const all_spent[] = {&x_replies, &fc_init, &fc_list, &fc_match, &ft_faces};

/* Counted until the window is both mapped and drawn, in whichever order those come. */
static int counting(void)
{
    return !atomic_load(&drawn) || !atomic_load(&mapped);
}

static void add_spent(struct spent *spent, long long start)
{
    if (!counting())
        return;
    atomic_fetch_add(&spent->calls, 1);
    atomic_fetch_add(&spent->ns, now_ns() - start);
}

static void write_spent(long long at, const char *until)
{
    for (size_t i = 0; i < sizeof all_spent / sizeof all_spent[0]; ++i) {
        char what[200];
        snprintf(what, sizeof what, "%s until %s", all_spent[i]->what, until);
        write_line(
            at, "spent", what, atomic_load(&all_spent[i]->calls), atomic_load(&all_spent[i]->ns));
    }
}

typedef void *(*dlopen_function)(const char *, int);
static dlopen_function real_dlopen;

static void *next(const char *symbol);

/* The definition this one stands in front of: the next in the global search order, or, for a
 * library only a plug-in loaded (privately, RTLD_LOCAL), that library's. */
static void *next_in(const char *symbol, const char *library)
{
    void *found = dlsym(RTLD_NEXT, symbol);
    if (!found && library) {
        if (!real_dlopen)
            real_dlopen = (dlopen_function)next("dlopen");
        void *loaded = real_dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
        if (loaded) {
            found = dlsym(loaded, symbol);
            dlclose(loaded);
        }
    }
    if (!found) {
        fprintf(stderr, "marks: %s not found\n", symbol);
        abort();
    }
    return found;
}

static void *next(const char *symbol)
{
    return next_in(symbol, NULL);
}

#define REAL(type, symbol, library)                                                                \
    static type real;                                                                              \
    if (!real)                                                                                     \
    real = (type)next_in(symbol, library)

__attribute__((constructor)) static void marks_start(void)
{
    const char *fd = getenv("BENCH_MARKS_FD");
    marks_fd = fd ? atoi(fd) : -1;
    /* A reader that falls behind costs marks, never the program a wait. */
    if (marks_fd >= 0 && fcntl(marks_fd, F_SETFL, fcntl(marks_fd, F_GETFL) | O_NONBLOCK) < 0)
        marks_fd = -1;
    /* Not passed on: a program this one starts is not the one measured. */
    unsetenv("BENCH_MARKS_FD");
    unsetenv("LD_PRELOAD");
}

typedef int (*main_function)(int, char **, char **);
static main_function real_main;

static int marked_main(int argc, char **argv, char **envp)
{
    mark("main");
    return real_main(argc, argv, envp);
}

int __libc_start_main(main_function main_, int argc, char **argv, void (*init)(void),
    void (*fini)(void), void (*rtld_fini)(void), void *stack_end)
{
    typedef int (*start_function)(
        main_function, int, char **, void (*)(void), void (*)(void), void (*)(void), void *);
    REAL(start_function, "__libc_start_main", NULL);
    real_main = main_;
    return real(marked_main, argc, argv, init, fini, rtld_fini, stack_end);
}

void *dlopen(const char *file, int flags)
{
    if (!real_dlopen)
        real_dlopen = (dlopen_function)next("dlopen");
    const long long start = now_ns();
    void *handle = real_dlopen(file, flags);
    if (file && counting()) {
        const char *name = strrchr(file, '/');
        write_line(now_ns(), "loaded", name ? name + 1 : file, 1, now_ns() - start);
    }
    return handle;
}

/* Xlib's display, which Qt opens and then speaks xcb through. */
void *XOpenDisplay(const char *name)
{
    typedef void *(*open_function)(const char *);
    REAL(open_function, "XOpenDisplay", "libX11.so.6");
    void *display = real(name);
    mark("X display opened");
    return display;
}

void *xcb_wait_for_reply(xcb_connection_t *c, unsigned int request, xcb_generic_error_t **e)
{
    typedef void *(*wait_function)(xcb_connection_t *, unsigned int, xcb_generic_error_t **);
    REAL(wait_function, "xcb_wait_for_reply", "libxcb.so.1");
    const long long start = now_ns();
    void *reply = real(c, request, e);
    add_spent(&x_replies, start);
    return reply;
}

void *xcb_wait_for_reply64(xcb_connection_t *c, uint64_t request, xcb_generic_error_t **e)
{
    typedef void *(*wait_function)(xcb_connection_t *, uint64_t, xcb_generic_error_t **);
    REAL(wait_function, "xcb_wait_for_reply64", "libxcb.so.1");
    const long long start = now_ns();
    void *reply = real(c, request, e);
    add_spent(&x_replies, start);
    return reply;
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t *c, uint32_t window)
{
    typedef xcb_void_cookie_t (*map_function)(xcb_connection_t *, uint32_t);
    REAL(map_function, "xcb_map_window", "libxcb.so.1");
    if (!atomic_exchange(&mapped, 1)) {
        const long long at = now_ns();
        write_spent(at, "the map");
        write_line(at, "at", "map asked for", -1, 0);
    }
    return real(c, window);
}

/* The first drawing sent to the X server, however Qt sends it: through shared memory, from a
 * pixmap, or in the request itself. */
static void first_drawing(void)
{
    if (atomic_load(&drawn))
        return;
    const long long at = now_ns();
    write_spent(at, "the first drawing");
    atomic_store(&drawn, 1);
    write_line(at, "at", "first drawing sent", -1, 0);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *c, uint32_t drawable, uint32_t gc,
    uint16_t total_width, uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width,
    uint16_t src_height, int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
    uint8_t send_event, uint32_t shmseg, uint32_t offset)
{
    typedef xcb_void_cookie_t (*put_function)(xcb_connection_t *, uint32_t, uint32_t, uint16_t,
        uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t,
        uint8_t, uint32_t, uint32_t);
    REAL(put_function, "xcb_shm_put_image", "libxcb-shm.so.0");
    first_drawing();
    return real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
        dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t *c, uint32_t src, uint32_t dst, uint32_t gc,
    int16_t src_x, int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width, uint16_t height)
{
    typedef xcb_void_cookie_t (*copy_function)(xcb_connection_t *, uint32_t, uint32_t, uint32_t,
        int16_t, int16_t, int16_t, int16_t, uint16_t, uint16_t);
    REAL(copy_function, "xcb_copy_area", "libxcb.so.1");
    first_drawing();
    return real(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t *c, uint8_t format, uint32_t drawable, uint32_t gc,
    uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad, uint8_t depth,
    uint32_t data_len, const uint8_t *data)
{
    typedef xcb_void_cookie_t (*put_function)(xcb_connection_t *, uint8_t, uint32_t, uint32_t,
        uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t *);
    REAL(put_function, "xcb_put_image", "libxcb.so.1");
    first_drawing();
    return real(
        c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
}

/* fontconfig and FreeType, as Qt's font database uses them. */

int FcInit(void)
{
    typedef int (*init_function)(void);
    REAL(init_function, "FcInit", "libfontconfig.so.1");
    const long long start = now_ns();
    const int done = real();
    add_spent(&fc_init, start);
    return done;
}

void *FcFontList(void *config, void *pattern, void *objects)
{
    typedef void *(*list_function)(void *, void *, void *);
    REAL(list_function, "FcFontList", "libfontconfig.so.1");
    const long long start = now_ns();
    void *fonts = real(config, pattern, objects);
    add_spent(&fc_list, start);
    return fonts;
}

void *FcFontMatch(void *config, void *pattern, int *result)
{
    typedef void *(*match_function)(void *, void *, int *);
    REAL(match_function, "FcFontMatch", "libfontconfig.so.1");
    const long long start = now_ns();
    void *font = real(config, pattern, result);
    add_spent(&fc_match, start);
    return font;
}

void *FcFontSort(void *config, void *pattern, int trim, void **charset, int *result)
{
    typedef void *(*sort_function)(void *, void *, int, void **, int *);
    REAL(sort_function, "FcFontSort", "libfontconfig.so.1");
    const long long start = now_ns();
    void *fonts = real(config, pattern, trim, charset, result);
    add_spent(&fc_match, start);
    return fonts;
}

int FT_New_Face(void *library, const char *path, long index, void **face)
{
    typedef int (*face_function)(void *, const char *, long, void **);
    REAL(face_function, "FT_New_Face", "libfreetype.so.6");
    const long long start = now_ns();
    const int error = real(library, path, index, face);
    add_spent(&ft_faces, start);
    return error;
}

/* Qt's C++ entry points that every widget program calls, by their mangled names. */

void _ZN12QApplicationC1ERiPPci(void *self, int *argc, char **argv, int flags)
{
    typedef void (*constructor)(void *, int *, char **, int);
    REAL(constructor, "_ZN12QApplicationC1ERiPPci", NULL);
    mark("QApplication asked for");
    real(self, argc, argv, flags);
    mark("QApplication made");
}

void _ZN7QWidget4showEv(void *self)
{
    typedef void (*show_function)(void *);
    REAL(show_function, "_ZN7QWidget4showEv", NULL);
    static atomic_bool shown;
    const int first = !atomic_exchange(&shown, 1);
    if (first)
        mark("first widget shown");
    real(self);
    if (first)
        mark("show returned");
}

int _ZN12QApplication4execEv(void)
{
    typedef int (*exec_function)(void);
    REAL(exec_function, "_ZN12QApplication4execEv", NULL);
    mark("event loop entered");
    return real();
}
