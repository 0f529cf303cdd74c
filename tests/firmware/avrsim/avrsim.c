/* A simulated AVR chip for the tests: loads a bootloader HEX file (and optionally an application
 * image at address 0), starts at the bootloader as the boot-reset fuse does, bridges UART0 to a
 * pseudo-terminal and runs at real-time speed. Prints "READY <terminal>", then "APPLICATION <ms>"
 * each time execution passes from the boot section to the application, <ms> how far the simulated
 * clock is then behind the wall clock (the time a busy machine kept the simulation from running);
 * on SIGTERM writes the whole flash to the output file and exits.
 *   avrsim <mcu> <bootloader.hex> <flash-out> [application.bin]
 */
#include <sim_avr.h>
#include <sim_hex.h>
#include <uart_pty.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t stop_requested;

static void on_term(int sig)
{
    (void)sig;
    stop_requested = 1;
}

static double now_seconds(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static int load_bootloader(avr_t* avr, const char* path, uint32_t* start)
{
    ihex_chunk_p chunks = NULL;
    int count = read_ihex_chunks(path, &chunks);
    if (count <= 0)
        return -1;
    *start = UINT32_MAX;
    for (int i = 0; i < count; ++i) {
        if (chunks[i].baseaddr + chunks[i].size > avr->flashend + 1) {
            free_ihex_chunks(chunks);
            return -1;
        }
        memcpy(avr->flash + chunks[i].baseaddr, chunks[i].data, chunks[i].size);
        if (chunks[i].baseaddr < *start)
            *start = chunks[i].baseaddr;
    }
    free_ihex_chunks(chunks);
    return 0;
}

static int load_application(avr_t* avr, const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return -1;
    size_t n = fread(avr->flash, 1, avr->flashend + 1, f);
    fclose(f);
    return n > 0 ? 0 : -1;
}

static int dump_flash(avr_t* avr, const char* path)
{
    FILE* f = fopen(path, "wb");
    if (!f)
        return -1;
    size_t n = fwrite(avr->flash, 1, avr->flashend + 1, f);
    return (fclose(f) == 0 && n == avr->flashend + 1) ? 0 : -1;
}

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        fprintf(stderr, "usage: avrsim <mcu> <bootloader.hex> <flash-out> [application.bin]\n");
        return 2;
    }
    avr_t* avr = avr_make_mcu_by_name(argv[1]);
    if (!avr) {
        fprintf(stderr, "avrsim: unknown chip %s\n", argv[1]);
        return 2;
    }
    avr_init(avr);
    avr->frequency = 20000000;
    memset(avr->flash, 0xFF, avr->flashend + 1);
    uint32_t boot = 0;
    if (load_bootloader(avr, argv[2], &boot) != 0) {
        fprintf(stderr, "avrsim: cannot load %s\n", argv[2]);
        return 2;
    }
    if (argc == 5 && load_application(avr, argv[4]) != 0) {
        fprintf(stderr, "avrsim: cannot load %s\n", argv[4]);
        return 2;
    }
    avr->pc = avr->reset_pc = boot;

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_term;
    sigaction(SIGTERM, &sa, NULL);

    /* simavr's parts talk on stdout: the first line there is kept for READY. */
    FILE* ready = fdopen(dup(1), "w");
    dup2(2, 1);
    static uart_pty_t pty;
    uart_pty_init(avr, &pty);
    uart_pty_connect(&pty, '0');
    /* The fixed /tmp link is shared by every simulator running; the terminal's own name is not. */
    fprintf(ready, "READY %s\n", pty.port[0].slavename);
    fflush(ready);

    const double start = now_seconds();
    int state = cpu_Running;
    unsigned passes = 0;
    int in_application = 0;
    while (!stop_requested && state != cpu_Done && state != cpu_Crashed) {
        state = avr_run(avr);
        /* Tells the tests that the bootloader has finished (and every page is written). */
        if ((avr->pc < boot) != in_application) {
            in_application = avr->pc < boot;
            if (in_application) {
                const double behind = (now_seconds() - start) - (double)avr->cycle / avr->frequency;
                fprintf(ready, "APPLICATION %ld\n", behind > 0 ? (long)(behind * 1000) : 0L);
                fflush(ready);
            }
        }
        if ((++passes & 0xFFF) == 0) {
            /* Hold the simulated clock to the wall clock, so the firmware's time-outs are real. */
            double ahead = (double)avr->cycle / avr->frequency - (now_seconds() - start);
            if (ahead > 0.001) {
                struct timespec ts = { 0, (long)(ahead * 1e9) };
                nanosleep(&ts, NULL);
            }
        }
    }
    /* The fixed link goes with this terminal when it still points to it. */
    char linked[sizeof pty.port[0].slavename] = { 0 };
    if (readlink("/tmp/simavr-uart0", linked, sizeof linked - 1) > 0 && strcmp(linked, pty.port[0].slavename) == 0)
        unlink("/tmp/simavr-uart0");
    /* The terminal's thread is left to the process exit: its stop routine waits on a signal. */
    int rc = dump_flash(avr, argv[3]) == 0 ? 0 : 1;
    if (state == cpu_Crashed) {
        fprintf(stderr, "avrsim: the simulated chip crashed\n");
        rc = 3;
    }
    return rc;
}
