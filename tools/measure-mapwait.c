/* Starts a program and tells when its first window is mapped: tools/measure-start.sh compiles it
 * and times the game and the reference programs with it, so both figures come from the same clock.
 *
 *   measure-mapwait <program> [arguments...]
 *
 * Listens on the root window for the mapping of a top-level window (there is no window manager on
 * the measuring display, so a program's windows are the root's children), then starts the program.
 * Prints "mapped <milliseconds since the fork> pid <process id>" on standard output once the first
 * window that is not a menu or tooltip (override-redirect) is mapped, then waits for the program to
 * end and ends with its status. Prints "ended <status>" when it ends before mapping any window. */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

static int status_code(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

static pid_t child;

/* A measuring script that gives up ends the program as well. */
static void pass_on(int signal_number)
{
    if (child > 0)
        kill(child, signal_number);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s <program> [arguments...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "%s: no display\n", argv[0]);
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double started = now_ms();
    child = fork();
    if (child < 0) {
        perror("fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        perror(argv[1]);
        _exit(127);
    }
    signal(SIGTERM, pass_on);
    signal(SIGINT, pass_on);

    const int connection = ConnectionNumber(display);
    int status = 0;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                printf("mapped %.1f pid %d\n", now_ms() - started, (int)child);
                fflush(stdout);
                XCloseDisplay(display);
                while (waitpid(child, &status, 0) < 0)
                    ;
                return status_code(status);
            }
        }
        if (waitpid(child, &status, WNOHANG) == child) {
            printf("ended %d\n", status_code(status));
            fflush(stdout);
            return status_code(status);
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        struct timeval patience = {0, 20000};
        select(connection + 1, &readable, NULL, NULL, &patience);
    }
}
