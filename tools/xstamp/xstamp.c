/* xstamp: starts a program and times, from X events as they arrive, what a user waits for: its first
 * window mapped, that window's first pixels drawn (XDamage), and, after a click, the next window (a
 * message box) mapped. It listens on the root window before it starts the program, so nothing polls and
 * no process of its own competes with the program for the processors.
 *
 *   xstamp [-hold S] [-click X,Y | -locate CMD] [-timeout S] [-v] -- PROGRAM [ARGS...]
 *
 * After the first window (at least 160 x 120) is mapped, waits S seconds (default 2.5), reads the
 * memory of the window's process (_NET_WM_PID, /proc), then clicks X,Y (from the window's top left),
 * or the point on the screen CMD prints as "X Y", and waits for the next window to be mapped. Then it ends the
 * program (its process group) and prints one line of key=value fields; times in ms, memory in kB:
 *   map draw drawn    start -> first window mapped, its first pixels drawn (not all black: an empty
 *                     frame shows nothing of the page), and drawn whole: the
 *                     last drawing before a pause of 300 ms (a caret's blinking does not count)
 *   hwm rss           peak and current resident memory of the window's process at the end of the hold
 *   box box_hwm       click -> the next window mapped; peak resident memory then
 *   click             the point clicked, from the window's top left
 * Exit status 0 when everything was seen, 1 on a timeout (the fields seen are printed), 2 on misuse. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MIN_MAIN_W = 160, MIN_MAIN_H = 120, MIN_BOX_W = 80, MIN_BOX_H = 40, MAX_WINDOWS = 1024, MAX_DAMAGE = 4096 };
/* Drawing that pauses this long has drawn the window; what comes later (a caret's blinking) is not
 * part of showing it. */
static const double QUIET_MS = 300;
static const int CARET_AREA = 64;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Windows come and go while we look at them: a request on one already gone is no fault. */
static int ignore_x_error(Display *dpy, XErrorEvent *e) {
  (void)dpy;
  (void)e;
  return 0;
}

struct tracked {
  Window id;
  int w, h;
};
static struct tracked windows[MAX_WINDOWS];
static int window_count;

static struct tracked *find_window(Window id) {
  for (int i = 0; i < window_count; ++i)
    if (windows[i].id == id) return &windows[i];
  return NULL;
}

static void forget_window(Window id) {
  for (int i = 0; i < window_count; ++i)
    if (windows[i].id == id) {
      windows[i] = windows[--window_count];
      return;
    }
}

static long window_pid(Display *dpy, Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = NULL;
  long pid = 0;
  Atom atom = XInternAtom(dpy, "_NET_WM_PID", False);
  if (XGetWindowProperty(dpy, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && count == 1 && format == 32)
    pid = (long)*(unsigned long *)data;
  if (data) XFree(data);
  return pid;
}

static void window_title(Display *dpy, Window w, char *out, size_t size) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = NULL;
  out[0] = 0;
  Atom name = XInternAtom(dpy, "_NET_WM_NAME", False), utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  if (XGetWindowProperty(dpy, w, name, 0, 256, False, utf8, &type, &format, &count, &after, &data) == Success && data) {
    snprintf(out, size, "%s", (char *)data);
    for (char *c = out; *c; ++c)
      if (*c == ' ' || *c == '\t' || *c == '\n') *c = '_';
  }
  if (data) XFree(data);
}

/* Whether a drawn rectangle holds anything but black: a window may first show an empty frame (a
 * layered one under Wine: its shape filled black), and that is not the user seeing the page. */
static int shows_something(Display *dpy, Window w, const XRectangle *r) {
  XImage *img = XGetImage(dpy, w, r->x, r->y, r->width, r->height, AllPlanes, ZPixmap);
  if (!img) return 0;
  int found = 0;
  for (int y = 0; y < img->height && !found; ++y)
    for (int x = 0; x < img->width && !found; ++x) found = (XGetPixel(img, x, y) & 0xFFFFFFul) != 0;
  XDestroyImage(img);
  return found;
}

/* VmHWM and VmRSS of a process, in kB; 0 when unreadable. */
static void process_memory(long pid, long *hwm, long *rss) {
  char path[64], line[256];
  *hwm = *rss = 0;
  snprintf(path, sizeof path, "/proc/%ld/status", pid);
  FILE *f = fopen(path, "r");
  if (!f) return;
  while (fgets(line, sizeof line, f)) {
    sscanf(line, "VmHWM: %ld", hwm);
    sscanf(line, "VmRSS: %ld", rss);
  }
  fclose(f);
}

/* Runs CMD through the shell and reads "X Y" from its output. */
static int locate(const char *cmd, int *x, int *y) {
  FILE *p = popen(cmd, "r");
  if (!p) return 0;
  int found = fscanf(p, "%d %d", x, y) == 2;
  return pclose(p) == 0 && found;
}

static void usage(void) {
  fprintf(stderr, "usage: xstamp [-hold S] [-click X,Y | -locate CMD] [-timeout S] [-v] -- PROGRAM [ARGS...]\n");
  exit(2);
}

int main(int argc, char **argv) {
  double hold = 2.5, timeout = 90;
  int click_x = -1, click_y = -1, verbose = 0, a = 1;
  const char *locate_cmd = NULL;
  for (; a < argc && strcmp(argv[a], "--") != 0; ++a) {
    if (!strcmp(argv[a], "-hold") && a + 1 < argc)
      hold = atof(argv[++a]);
    else if (!strcmp(argv[a], "-timeout") && a + 1 < argc)
      timeout = atof(argv[++a]);
    else if (!strcmp(argv[a], "-click") && a + 1 < argc) {
      if (sscanf(argv[++a], "%d,%d", &click_x, &click_y) != 2) usage();
    } else if (!strcmp(argv[a], "-locate") && a + 1 < argc)
      locate_cmd = argv[++a];
    else if (!strcmp(argv[a], "-v"))
      verbose = 1;
    else
      usage();
  }
  if (a + 1 >= argc) usage();
  char **program = argv + a + 1;
  int clicks = click_x >= 0 || locate_cmd;

  Display *dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "xstamp: cannot open the display\n");
    return 2;
  }
  int damage_event, damage_error, xtest_event, xtest_error, major, minor;
  if (!XDamageQueryExtension(dpy, &damage_event, &damage_error) ||
      !XTestQueryExtension(dpy, &xtest_event, &xtest_error, &major, &minor)) {
    fprintf(stderr, "xstamp: the display lacks DAMAGE or XTEST\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_error);
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  /* The pointer waits in a corner, where no window opens: resting where the last run clicked, it
   * would hover over the new window and make it draw again. */
  XTestFakeMotionEvent(dpy, -1, 0, 0, CurrentTime);
  XSync(dpy, False);

  const double start = now_ms();
  if (verbose) fprintf(stderr, "xstamp: start at %.1f ms of CLOCK_MONOTONIC\n", start);
  pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    setpgid(0, 0);
    if (!verbose) {
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
    }
    execvp(program[0], program);
    _exit(127);
  }
  setpgid(child, child);

  Window main_window = 0, box = 0;
  double t_map = 0, t_draw = 0, t_click = 0, t_box = 0;
  static double damage_times[MAX_DAMAGE];
  int damage_count = 0;
  long pid = 0, hwm = 0, rss = 0, box_hwm = 0, box_rss = 0;
  char box_title[256] = "";
  enum { WAIT_MAP, HOLD, WAIT_BOX, DONE } state = WAIT_MAP;
  double deadline = start + timeout * 1e3;
  int timed_out = 0;

  while (state != DONE) {
    while (XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
      const double t = now_ms();
      if (e.type == damage_event + XDamageNotify) {
        XDamageNotifyEvent *d = (XDamageNotifyEvent *)&e;
        if (d->drawable == main_window && state != WAIT_MAP) {
          if (verbose) fprintf(stderr, "xstamp: %.0f ms damage %d,%d %dx%d\n", t - start, d->area.x, d->area.y, d->area.width, d->area.height);
          if (!t_draw && shows_something(dpy, main_window, &d->area)) t_draw = t;
          /* A caret's blinking (a few pixels) is not drawing the window. */
          if (!t_click && d->area.width * d->area.height >= CARET_AREA && damage_count < MAX_DAMAGE)
            damage_times[damage_count++] = t;
        }
        continue;
      }
      switch (e.type) {
        case CreateNotify:
          if (e.xcreatewindow.parent != root || window_count == MAX_WINDOWS) break;
          windows[window_count++] = (struct tracked){e.xcreatewindow.window, e.xcreatewindow.width,
                                                     e.xcreatewindow.height};
          XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportRawRectangles);
          break;
        case ConfigureNotify: {
          struct tracked *w = find_window(e.xconfigure.window);
          if (w) w->w = e.xconfigure.width, w->h = e.xconfigure.height;
          break;
        }
        case DestroyNotify:
          forget_window(e.xdestroywindow.window);
          break;
        case MapNotify: {
          struct tracked *w = find_window(e.xmap.window);
          if (verbose) fprintf(stderr, "xstamp: %.0f ms map 0x%lx %dx%d\n", t - start, e.xmap.window, w ? w->w : -1, w ? w->h : -1);
          if (!w) break;
          if (state == WAIT_MAP && w->w >= MIN_MAIN_W && w->h >= MIN_MAIN_H) {
            main_window = w->id;
            t_map = t;
            state = HOLD;
            deadline = t + hold * 1e3;
          } else if (state == WAIT_BOX && w->id != main_window && w->w >= MIN_BOX_W && w->h >= MIN_BOX_H) {
            box = w->id;
            t_box = t;
            state = DONE;
          }
          break;
        }
      }
    }
    if (state == DONE) break;

    double t = now_ms();
    if (t >= deadline) {
      if (state == HOLD) {
        pid = window_pid(dpy, main_window);
        if (!pid) pid = child;
        process_memory(pid, &hwm, &rss);
        if (!clicks) break;
        if (locate_cmd && !locate(locate_cmd, &click_x, &click_y)) {
          fprintf(stderr, "xstamp: '%s' found no button\n", locate_cmd);
          timed_out = 1;
          break;
        }
        int x = 0, y = 0;
        Window ignored;
        XTranslateCoordinates(dpy, main_window, root, 0, 0, &x, &y, &ignored);
        if (locate_cmd) click_x -= x, click_y -= y;
        /* The hand reaches the button first; what hovering draws is not part of the wait. */
        XTestFakeMotionEvent(dpy, -1, x + click_x, y + click_y, CurrentTime);
        XSync(dpy, False);
        usleep(300 * 1000);
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XFlush(dpy);
        t_click = now_ms();
        state = WAIT_BOX;
        deadline = t_click + timeout * 1e3;
        continue;
      }
      timed_out = 1;
      break;
    }
    struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
    int wait = (int)(deadline - t) + 1;
    if (poll(&p, 1, wait) < 0 && errno != EINTR) break;
  }
  if (box) {
    process_memory(pid, &box_hwm, &box_rss);
    window_title(dpy, box, box_title, sizeof box_title);
  }

  kill(-child, SIGKILL);
  if (pid > 0 && pid != child && getpgid((pid_t)pid) != child) kill((pid_t)pid, SIGKILL);
  waitpid(child, NULL, 0);

  double t_drawn = damage_count ? damage_times[0] : 0;
  for (int i = 1; i < damage_count && damage_times[i] - t_drawn < QUIET_MS; ++i) t_drawn = damage_times[i];
  printf("map=%.1f draw=%.1f drawn=%.1f hwm=%ld rss=%ld", t_map ? t_map - start : -1, t_draw ? t_draw - start : -1,
         damage_count ? t_drawn - start : -1, hwm, rss);
  if (clicks)
    printf(" box=%.1f box_hwm=%ld click=%d,%d box_title=%s", t_box ? t_box - t_click : -1, box_hwm, click_x, click_y,
           box_title[0] ? box_title : "-");
  printf("\n");
  XCloseDisplay(dpy);
  return timed_out ? 1 : 0;
}
