#!/usr/bin/env python3
"""Random-action runs of the ribbon demo under a window manager, each ended by a random close.

Starts a private X server (Xvfb) with openbox, then for each round starts the demo with fresh or
carried-over settings, sends it a seeded random sequence of user actions through xdotool (clicks on
buttons and tabs, context menus with an item chosen or left by Escape, drags from the docks that
float and dock toolbars, clicks on its other windows such as floating toolbars and drop-downs, key
presses and key tips), then closes it by a random route: Alt+F4, the close box of its caption,
File > Exit from the menu bar, or SIGTERM. A round passes when the demo exits with status 0 and
printed no sanitizer report. Meant for the sanitizer build (-DTESSALY_SANITIZE=address,undefined);
CI does not run it.

Some rounds (--full-tmp, a share of them; 0 for none, 1 for all) run with a temporary folder that
is full: as root a tiny tmpfs filled up in a mount namespace of the demo's own, otherwise a TMPDIR
that names a file, where nothing can be made either. Such a round also fails when the demo said
that it could not read or save its layout for want of a temporary file.

  random_demo_run.py BUILD/src/ui/ribbon/ribbon_demo [--rounds 24] [--actions 30] [--seed N]
                     [--full-tmp 0.3]

A route that did not end the program within its time (a modal dialog left open, the menu bar
hidden) is followed by Escapes and the route again, then by SIGTERM; the round says so. Prints one
line per round and a summary; exits 1 when a round failed, keeping the logs of failed rounds.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")
ROUTES = ["Alt+F4", "close box", "File > Exit", "SIGTERM"]
KEYS = ["Escape", "alt", "F10", "Tab", "Down", "Up", "Left", "Right", "Return", "space", "h", "n", "w", "y",
        "t", "s", "1", "2", "alt+v", "alt+f", "ctrl+F1"]


def time_factor():
    try:
        return max(1.0, float(os.environ.get("TESSALY_TIME_FACTOR", "1")))
    except ValueError:
        return 1.0


class Display:
    """Xvfb and openbox, stopped by their process ids."""

    def __init__(self, screen):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten",
                                      "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise SystemExit("random_demo_run: Xvfb did not start")
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        if not wait_for(lambda: self.xdo("get_num_desktops") is not None, 20):
            raise SystemExit("random_demo_run: openbox did not start on " + self.name)

    def xdo(self, args):
        """Runs xdotool with args (a string split at spaces, or a list); its output, None on failure."""
        result = subprocess.run(["xdotool"] + (args.split() if isinstance(args, str) else args), env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        return result.stdout if result.returncode == 0 else None

    def stop(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()


def wait_for(done, seconds):
    end = time.monotonic() + seconds * time_factor()
    while time.monotonic() < end:
        if done():
            return True
        time.sleep(0.1)
    return False


def full_tmp_command(demo, folder):
    """The demo's command line and TMPDIR for a run whose temporary folder is full."""
    if os.geteuid() == 0 and shutil.which("unshare"):
        # Mounted in the demo's own mount namespace, gone with it.
        fill = ('mount -t tmpfs -o size=64k tmpfs "$1" || exit 97; '
                'head -c 1048576 /dev/zero > "$1/fill" 2>/dev/null; shift; exec "$@"')
        return ["unshare", "-m", "sh", "-c", fill, "sh", folder, demo], folder
    # A file in the folder's place: nothing can be made in it.
    with open(folder + ".file", "w") as f:
        f.write("not a folder")
    return [demo], folder + ".file"


class Round:
    def __init__(self, display, demo, config, log, rng, full_tmp=None):
        self.d, self.rng = display, rng
        env = dict(display.env, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config)
        command = [demo]
        if full_tmp:
            command, env["TMPDIR"] = full_tmp_command(demo, full_tmp)
        self.log = open(log, "w")
        self.proc = subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.main = None

    def alive(self):
        return self.proc.poll() is None

    def windows(self):
        out = self.d.xdo(f"search --onlyvisible --pid {self.proc.pid} .") or ""
        return [w for w in out.split() if w.isdigit()]

    def geometry(self, window):
        out = self.d.xdo(f"getwindowgeometry --shell {window}") or ""
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        try:
            return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        except (KeyError, ValueError):
            return None

    def find_main(self):
        out = self.d.xdo(["search", "--pid", str(self.proc.pid), "--name", "^Ribbon demo$"]) or ""
        best = None
        for w in out.split():
            g = self.geometry(w)
            if g and (best is None or g[2] * g[3] > best[1][2] * best[1][3]):
                best = (w, g)
        if best and best[1][2] > 300:
            self.main = best[0]
        return self.main is not None

    def main_geometry(self):
        """The main window's place and size; brought back first when minimized or dragged small (a
        drag on its edge resizes it), as a user would."""
        if self.main not in self.windows():
            self.d.xdo(f"windowmap {self.main}")
            self.d.xdo(f"windowactivate {self.main}")
            time.sleep(0.3)
        g = self.geometry(self.main)
        if g and (g[2] < 600 or g[3] < 400):
            self.d.xdo(f"windowsize {self.main} 1100 760")
            time.sleep(0.3)
            g = self.geometry(self.main)
        return g if g and g[2] >= 100 and g[3] >= 330 else None

    def point_in(self, g, band=None):
        x, y, w, h = g
        if band == "top":
            return x + self.rng.randrange(4, w - 4), y + self.rng.randrange(4, 170)
        if band == "dock":
            side = self.rng.choice(["top", "left", "right", "bottom"])
            if side == "top":
                return x + self.rng.randrange(4, w - 4), y + self.rng.randrange(150, 240)
            if side == "left":
                return x + self.rng.randrange(2, 40), y + self.rng.randrange(150, h - 30)
            if side == "right":
                return x + w - self.rng.randrange(2, 40), y + self.rng.randrange(150, h - 30)
            return x + self.rng.randrange(4, w - 4), y + h - self.rng.randrange(25, 70)
        return x + self.rng.randrange(4, w - 4), y + self.rng.randrange(4, h - 4)

    def grip(self, g):
        """A point on the drag grip of a toolbar where the first-start layout docks one: the three rows
        of the top panel below the ribbon, the side panels' first toolbars, the bottom panel's."""
        x, y, w, h = g
        return self.rng.choice([(x + 6, y + 150 + top + 13) for top in (1, 28, 57)]
                               + [(x + 15, y + 242), (x + w - 17, y + 242), (x + 6, y + h - 90 + 14)])

    def drag(self, px, py, tx, ty):
        self.d.xdo(f"mousemove {px} {py} mousedown 1")
        for i in range(1, 7):
            time.sleep(0.05)
            self.d.xdo(f"mousemove {px + (tx - px) * i // 6} {py + (ty - py) * i // 6}")
        time.sleep(0.1)
        self.d.xdo("mouseup 1")

    def act(self):
        """One random user action; answers its name."""
        g = self.main_geometry()
        if not g:
            return "none"
        r = self.rng.random()
        if r < 0.12:
            # A docked toolbar dragged by its grip: out to float, or onto another panel.
            px, py = self.grip(g)
            tx, ty = self.point_in(g, "dock") if self.rng.random() < 0.4 else self.point_in(g)
            self.drag(px, py, tx, ty)
            return "grip-drag"
        if r < 0.20:
            # A floating toolbar (or any other window of the demo) dragged by its caption.
            others = [o for o in map(self.geometry, [w for w in self.windows() if w != self.main])
                      if o and o[2] > 40 and o[3] > 12]
            if not others:
                return "none"
            o = self.rng.choice(others)
            tx, ty = self.point_in(g, "dock") if self.rng.random() < 0.5 else self.point_in(g)
            self.drag(o[0] + self.rng.randrange(4, max(5, o[2] // 2)), o[1] + 7, tx, ty)
            return "caption-drag"
        if r < 0.32:
            # The Toolbars list of a dock panel's or a toolbar's context menu: an item chosen by its
            # row (a toolbar shown or hidden, "Reset layout"), or the menu left by Escape.
            px, py = self.grip(g) if self.rng.random() < 0.5 else self.point_in(g, "dock")
            self.d.xdo(f"mousemove {px + 20} {py} click 3")
            time.sleep(0.4)
            if self.rng.random() < 0.8:
                self.d.xdo(f"mousemove {px + 60} {py + 12 + 22 * self.rng.randrange(0, 10)} click 1")
                return "context menu, item"
            self.d.xdo("key Escape")
            return "context menu, Escape"
        r = self.rng.random()
        if r < 0.30:
            px, py = self.point_in(g, self.rng.choice(["top", "top", None, "dock"]))
            self.d.xdo(f"mousemove {px} {py} click 1")
            return "click"
        if r < 0.45:
            px, py = self.point_in(g, self.rng.choice(["dock", "dock", None]))
            self.d.xdo(f"mousemove {px} {py} click 3")
            time.sleep(0.4)
            if self.rng.random() < 0.6:
                self.d.xdo(f"mousemove {px + self.rng.randrange(10, 160)} {py + self.rng.randrange(8, 260)} click 1")
                return "context menu, item"
            self.d.xdo("key Escape")
            return "context menu, Escape"
        if r < 0.60:
            px, py = self.point_in(g, "dock")
            tx, ty = self.point_in(g) if self.rng.random() < 0.6 else (
                self.rng.randrange(0, 1270), self.rng.randrange(0, 890))
            self.drag(px, py, tx, ty)
            return "drag"
        if r < 0.80:
            key = self.rng.choice(KEYS)
            self.d.xdo(f"key {key}")
            return "key " + key
        if r < 0.95:
            others = [w for w in self.windows() if w != self.main]
            if not others:
                return "none"
            o = self.geometry(self.rng.choice(others))
            if not o or o[2] < 4 or o[3] < 4:
                return "none"
            self.d.xdo(f"mousemove {o[0] + self.rng.randrange(1, o[2] - 1)} {o[1] + self.rng.randrange(1, o[3] - 1)} "
                       "click 1")
            return "window-click on another window"
        self.d.xdo("key Escape")
        time.sleep(0.2)
        self.d.xdo("key Escape")
        return "Escape twice"

    def close(self, route):
        if route == "SIGTERM":
            self.proc.send_signal(signal.SIGTERM)
            return
        g = self.main_geometry()
        self.d.xdo(f"windowactivate --sync {self.main}")
        if route == "Alt+F4":
            self.d.xdo("key alt+F4")
        elif route == "close box" and g:
            self.d.xdo(f"mousemove {g[0] + g[2] - 14} {g[1] + 10} click 1")
        elif route == "File > Exit":
            self.d.xdo("key alt+f")
            time.sleep(0.5)
            self.d.xdo("key x")

    def ended(self, seconds):
        try:
            self.proc.wait(seconds * time_factor())
            return True
        except subprocess.TimeoutExpired:
            return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("demo", help="the ribbon_demo program of a sanitizer build")
    parser.add_argument("--rounds", type=int, default=24)
    parser.add_argument("--actions", type=int, default=30, help="random actions per round")
    parser.add_argument("--seed", type=int, default=None, help="default: from the clock, printed")
    parser.add_argument("--screen", default="1280x900x24")
    parser.add_argument("--routes", default=",".join(ROUTES),
                        help="the close routes to choose from, separated by commas (default: all)")
    parser.add_argument("--full-tmp", type=float, default=0.3,
                        help="the share of rounds run with a full temporary folder (default 0.3)")
    args = parser.parse_args()
    for program in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(program):
            sys.exit(f"random_demo_run: {program} is missing (scripts/setup.sh installs it)")
    routes = [r.strip() for r in args.routes.split(",")]
    if not routes or any(r not in ROUTES for r in routes):
        sys.exit(f"random_demo_run: --routes takes some of: {', '.join(ROUTES)}")
    seed = args.seed if args.seed is not None else int(time.time())
    rng = random.Random(seed)
    print(f"random_demo_run: seed {seed}, {args.rounds} rounds of {args.actions} actions", flush=True)
    scratch = tempfile.mkdtemp(prefix="tessaly-random-demo-")
    config = os.path.join(scratch, "config")
    display = Display(args.screen)
    failed, fallbacks, full_rounds = [], 0, 0
    try:
        for n in range(1, args.rounds + 1):
            fresh = n == 1 or rng.random() < 0.3
            if fresh:
                shutil.rmtree(config, ignore_errors=True)
            os.makedirs(config, exist_ok=True)
            log = os.path.join(scratch, f"round-{n}.log")
            layout = os.path.join(config, "tessaly", "ribbon-demo", "layout.ini")
            before = open(layout).read() if os.path.exists(layout) else None
            full = None
            if rng.random() < args.full_tmp:
                full = os.path.join(scratch, f"tmp-{n}")
                os.makedirs(full, exist_ok=True)
                full_rounds += 1
            r = Round(display, os.path.abspath(args.demo), config, log, rng, full)
            if not wait_for(lambda: not r.alive() or r.find_main(), 60):
                r.proc.kill()
            done, route, note, kinds = 0, "", "", {}
            if r.alive() and r.main:
                time.sleep(1.0)
                for _ in range(args.actions):
                    if not r.alive():
                        break
                    kind = r.act().split(",")[0].split(" ")[0]  # click, grip-drag, context, key...
                    kinds[kind] = kinds.get(kind, 0) + 1
                    done += 1
                    time.sleep(rng.uniform(0.15, 0.5))
            if not r.alive():
                route = "closed by an action"
            else:
                if rng.random() < 0.5:
                    for _ in range(3):
                        display.xdo("key Escape")
                        time.sleep(0.2)
                route = rng.choice(routes)
                r.close(route)
                if not r.ended(20):
                    for _ in range(3):
                        display.xdo("key Escape")
                        time.sleep(0.3)
                    r.close(route)
                    if not r.ended(20):
                        note, fallbacks = "then SIGTERM", fallbacks + 1
                        r.close("SIGTERM")
                        if not r.ended(30):
                            note = "hung: killed"
                            r.proc.kill()
                            r.proc.wait()
            r.log.close()
            text = open(log, errors="replace").read()
            reports = sorted(set(m.group(0) for m in REPORT.finditer(text)))
            ok = r.proc.returncode == 0 and not reports and note != "hung: killed"
            mix = " ".join(f"{k}:{v}" for k, v in sorted(kinds.items()))
            after = open(layout).read() if os.path.exists(layout) else None
            mix += ", layout " + ("not saved" if after is None else "kept" if after == before else "changed")
            if full:
                mix += ", temp folder full"
                # The layout is read and saved without a temporary file.
                if "temporary file" in text:
                    reports.append("the layout needed a temporary file")
                    ok = False
            print(f"round {n:2}: {'fresh' if fresh else 'kept '} settings, {done:2} actions ({mix}), {route}"
                  f"{' (' + note + ')' if note else ''}: exit {r.proc.returncode}"
                  f"{', ' + '; '.join(reports) if reports else ''} {'ok' if ok else 'FAILED, log ' + log}",
                  flush=True)
            if ok:
                os.remove(log)
            else:
                failed.append(n)
    finally:
        display.stop()
    print(f"random_demo_run: {args.rounds - len(failed)} of {args.rounds} rounds closed cleanly "
          f"({fallbacks} needed SIGTERM after their route, {full_rounds} with a full temporary folder); "
          f"seed {seed}")
    if failed:
        print(f"random_demo_run: failed rounds {failed}; logs in {scratch}")
        return 1
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
