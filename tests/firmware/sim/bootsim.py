#!/usr/bin/python3
"""Simulated clock bootloader, on a pseudo-terminal or behind a simulated UDP bridge module.

Prints one line when ready: "READY <pty path>" or "READY <ip> <port>".
The bootloader waits for the soft reset command, sends '?', answers 'u' + information character
with its information reply, and after 'w' asks for each page with '@' until the end byte 0x00.
With --sessions N the clock then runs its firmware again (everything but the reset command is
ignored) and the next reset starts the next session; without the end byte a session never ends. A
reset while the bootloader waits for the information request prompts again, and after the last
session every reset is answered with a prompt, as the clock's firmware hands over to its bootloader.
Page data is appended to --out, which each write start empties; events go to --log, one per line:
  reset, info <char>, write, page <n>, stray <byte>, end.

Modes (failures to provoke):
  normal       as above
  silent       never sends '?'
  noisy        answers the reset with an endless stream of other bytes, never '?'
  late-prompt  sends --noise other bytes before '?'
  bad-page     reports page size 0
  no-start     information reply without the start character
  stall        stops asking for pages after --stall-after pages
  hangup       after the write start asks for --noise pages at once, reads nothing more and closes
               its end of the line after --hangup-delay seconds (a pulled adapter)
  mute         sends '?' and then nothing more, whatever comes (a bootloader that stopped answering)
  lose-reply   the information reply is lost on its way (a dropped datagram)
  huge-page    reports a page size of 70000
  wrong-chip   reports an atmega328p
With --faulty N only the first N sessions fail so; the later ones are normal.

--lose KIND:N (repeatable) loses the N-th of a kind on its way, counted over the simulator's life:
  page:N     the N-th page (its mark and bytes) from the PC
  end:N      the N-th end byte from the PC
  request:N  the N-th page request '@' to the PC
"""
import argparse
import os
import pty
import select
import socket
import sys
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modsim  # noqa: E402

DIALECTS = {
    # information character, start character, stop character
    "default": ("i", "&", "*"),
    "m1284p": ("!", "*", "&"),
}


class Wire:
    """Delays consumption and production of bytes to a given line rate (10 bits per byte)."""

    def __init__(self, baud):
        self.baud = baud
        self.clock = 0.0

    def pass_bytes(self, n):
        if not self.baud:
            return
        now = time.monotonic()
        self.clock = max(self.clock, now) + n * 10.0 / self.baud
        if self.clock > now:
            time.sleep(self.clock - now)


class PtyLine:
    def __init__(self, baud):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        self.name = os.ttyname(self.slave)
        self.rx = Wire(baud)
        self.tx = Wire(baud)

    def ready_text(self):
        return self.name

    def read(self, timeout):
        r, _, _ = select.select([self.master], [], [], timeout)
        if not r:
            return b""
        try:
            data = os.read(self.master, 4096)
        except OSError:
            return b""
        self.rx.pass_bytes(len(data))
        return data

    def write(self, data):
        self.tx.pass_bytes(len(data))
        os.write(self.master, data)


class UdpLine:
    """The bridge: bytes of datagrams to the data port go to the UART, UART bytes go back as datagrams
    to the last sender. The configuration channel of the module is served on the same address."""

    def __init__(self, ip, port, name, dump=None):
        self.sock = modsim.udp_socket(ip, port)
        self.dump = open(dump, "a", buffering=1) if dump else None
        self.ip, self.port = self.sock.getsockname()
        self.peer = None
        self.config = modsim.ModuleServer([modsim.Module(ip, name, data_port=self.port)], broadcast=False)
        self.datagrams_in = 0

    def ready_text(self):
        return "%s %d" % (self.ip, self.port)

    def read(self, timeout):
        deadline = time.monotonic() + timeout
        while True:
            left = max(0.0, deadline - time.monotonic())
            r, _, _ = select.select([self.sock] + self.config.fds(), [], [], left)
            if self.sock in r:
                data, self.peer = self.sock.recvfrom(65536)
                self.datagrams_in += 1
                if self.dump:
                    self.dump.write("%d %s\n" % (self.peer[1], data.hex()))
                return data
            for s in r:
                self.config.handle(s)
            if not r:
                return b""

    def write(self, data):
        if self.peer:
            self.sock.sendto(data, self.peer)


class Bootloader:
    def __init__(self, line, args):
        self.line = line
        self.args = args
        self.info_char, self.start, self.stop = DIALECTS[args.dialect]
        self.pending = bytearray()
        self.last_activity = time.monotonic()
        self.log = open(args.log, "a", buffering=1) if args.log else None
        self.out = open(args.out, "ab", buffering=0) if args.out else None
        self.session = 0
        self.mode = args.mode
        self.lose = {}
        for item in args.lose:
            kind, n = item.split(":")
            self.lose.setdefault(kind, set()).add(int(n))
        self.counts = {"page": 0, "end": 0, "request": 0}

    def lost(self, kind):
        """Counts one of a kind; True when that one is to be lost."""
        self.counts[kind] += 1
        if self.counts[kind] in self.lose.get(kind, ()):
            self.event("lost %s %d" % (kind, self.counts[kind]))
            return True
        return False

    def request(self):
        if not self.lost("request"):
            self.line.write(b"@")

    def information_request(self):
        """Takes bytes up to the next 'u'; each reset before it is answered with a new prompt."""
        command = self.args.reset_cmd.encode("latin-1")
        while True:
            u = self.pending.find(b"u")
            c = self.pending.find(command)
            if c >= 0 and (u < 0 or c < u):
                del self.pending[:c + len(command)]
                self.event("reset")
                self.line.write(b"?")
            elif u >= 0:
                del self.pending[:u + 1]
                return
            else:
                self.fill(0.2)

    def firmware(self):
        """After the last session: the firmware answers each reset, the bootloader prompts. A clock
        that needs no reset command (its reset lines restart it) prompts on its own."""
        while True:
            if self.args.prompt_on_start:
                self.line.write(b"?")
                self.fill(0.1)
                continue
            self.wait_reset()
            self.line.write(b"?")

    def event(self, text):
        if self.log:
            self.log.write(text + "\n")

    def fill(self, timeout):
        data = self.line.read(timeout)
        if data:
            self.pending += data
            self.last_activity = time.monotonic()
        elif time.monotonic() - self.last_activity > self.args.idle_exit:
            sys.exit(0)
        return bool(data)

    def byte(self):
        while not self.pending:
            self.fill(0.2)
        b = self.pending[0]
        del self.pending[0]
        return b

    def take(self, n):
        while len(self.pending) < n:
            self.fill(0.2)
        data = bytes(self.pending[:n])
        del self.pending[:n]
        return data

    def wait_reset(self):
        command = self.args.reset_cmd.encode("latin-1")
        while command not in self.pending:
            self.fill(0.2)
        cut = self.pending.index(command) + len(command)
        del self.pending[:cut]
        self.event("reset")

    def reply(self):
        a = self.args
        page = {"bad-page": 0, "huge-page": 70000}.get(self.mode, a.page)
        mcu = "atmega328p" if self.mode == "wrong-chip" else a.mcu
        fields = "%d,%s,%s,%s,%s" % (page, a.addr, mcu, a.fcpu, a.version)
        start = "" if self.mode == "no-start" else self.start
        return ("\r\nBLS" + start + fields + self.stop + "\r\n").encode("latin-1")

    def run(self):
        a = self.args
        self.session += 1
        self.mode = a.mode if a.faulty == 0 or self.session <= a.faulty else "normal"
        if not a.prompt_on_start:
            self.wait_reset()
        if self.mode == "silent":
            while True:
                self.fill(0.2)
        if self.mode == "noisy":
            while True:
                self.line.write(b"x")
                self.fill(0.05)
        if self.mode == "late-prompt":
            for _ in range(a.noise):
                self.line.write(b"#")
                time.sleep(0.002)
        if a.prompt_on_start:
            # No reset to wait for: prompt again and again until the information request comes.
            while ord("u") not in self.pending:
                self.line.write(b"?")
                self.fill(0.1)
        else:
            self.line.write(b"?")
        if self.mode == "mute":
            while True:
                self.fill(0.2)
        # Information request: 'u' then the information character.
        while True:
            self.information_request()
            c = chr(self.byte())
            self.event("info " + c)
            if c == self.info_char:
                if self.mode != "lose-reply":
                    self.line.write(self.reply())
                break
        while self.byte() != ord("w"):
            pass
        self.event("write")
        if self.mode == "hangup":
            self.line.write(b"@" * a.noise)
            time.sleep(a.hangup_delay)
            self.event("hangup")
            os._exit(0)
        if self.out:
            self.out.truncate(0)
        self.request()
        pages = 0
        while True:
            b = self.byte()
            if b == 0x00:
                if self.lost("end"):
                    continue
                self.event("end")
                return
            if b != 0x01:
                self.event("stray %d" % b)
                continue
            data = self.take(a.page)
            if self.lost("page"):
                continue
            if self.out:
                self.out.write(data)
            pages += 1
            self.event("page %d" % pages)
            if self.mode == "stall" and pages >= a.stall_after:
                continue
            if a.page_hold and self.session == 1:
                self.fill(a.page_hold)
            self.request()


def main():
    ap = argparse.ArgumentParser()
    where = ap.add_mutually_exclusive_group(required=True)
    where.add_argument("--pty", action="store_true")
    where.add_argument("--udp", metavar="IP:PORT")
    ap.add_argument("--name", default="Tessaly-Clock")
    ap.add_argument("--dialect", choices=sorted(DIALECTS), default="default")
    ap.add_argument("--page", type=int, default=128)
    ap.add_argument("--addr", default="F800")
    ap.add_argument("--mcu", default="atmega644p")
    ap.add_argument("--fcpu", default="20000000")
    ap.add_argument("--version", default="1.0")
    ap.add_argument("--mode", default="normal",
                    choices=["normal", "silent", "noisy", "late-prompt", "bad-page", "no-start", "stall", "hangup",
                             "mute", "lose-reply", "huge-page", "wrong-chip"])
    ap.add_argument("--faulty", type=int, default=0, help="sessions that fail as --mode says (0: all)")
    ap.add_argument("--noise", type=int, default=200)
    ap.add_argument("--stall-after", type=int, default=1)
    ap.add_argument("--hangup-delay", type=float, default=1.5)
    ap.add_argument("--reset-cmd", default="AT+RST?\r")
    ap.add_argument("--prompt-on-start", action="store_true", help="prompt without waiting for a reset")
    ap.add_argument("--pace", type=int, default=0, help="line rate in baud (pseudo-terminal only)")
    ap.add_argument("--out")
    ap.add_argument("--log")
    ap.add_argument("--dump", help="file that gets one line per datagram to the data port: port, hex")
    ap.add_argument("--idle-exit", type=float, default=30.0)
    ap.add_argument("--sessions", type=int, default=1, help="bootloader sessions before the simulator ends")
    ap.add_argument("--lose", action="append", default=[], metavar="KIND:N",
                    help="loses the N-th page, end byte or page request (page:N, end:N, request:N)")
    ap.add_argument("--page-hold", type=float, default=0.0,
                    help="in the first session, seconds each page request after the first is held, unless the PC sends first")
    args = ap.parse_args()

    if args.pty:
        line = PtyLine(args.pace)
    else:
        ip, port = args.udp.rsplit(":", 1)
        try:
            line = UdpLine(ip, int(port), args.name, args.dump)
        except OSError as e:
            print("BUSY %s" % e, flush=True)
            sys.exit(3)
    print("READY " + line.ready_text(), flush=True)
    bootloader = Bootloader(line, args)
    for _ in range(args.sessions):
        bootloader.run()
    bootloader.firmware()


if __name__ == "__main__":
    main()
