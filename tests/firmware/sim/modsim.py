#!/usr/bin/python3
"""Simulated WiFi-to-UART bridge modules: the configuration channel on UDP port 48899.

Every module answers the password (broadcast or sent to it) with "address,mac,name" and the
"AT+" commands of the configuration channel. Behaviours per module:
  ok         answers everything
  fail-netp  answers "AT+NETP=?" with an error
  silent     never answers
  wrong-ip   answers the password with an address that only starts like its own
  short      answers the password with two fields only (no module's answer)
  mute       answers the password, then nothing more
  hostile    answers "AT+NETP=?" and "AT+UART" with control characters and line breaks in the fields

Run inside a network namespace with --iface: waits for that interface to appear, gives it the
modules' addresses, then writes the ready file.
"""
import argparse
import codecs
import os
import select
import socket
import subprocess
import sys
import time

CONFIG_PORT = 48899
DEFAULT_PASSWORD = "QZ-B47MARLOWPIKES"


class Module:
    def __init__(self, ip, name, behaviour="ok", data_port=8899, baud=115200):
        self.ip = ip
        self.name = name
        self.behaviour = behaviour
        self.data_port = data_port
        self.baud = baud
        self.mac = "ACCF23%06X" % (abs(hash(ip)) & 0xFFFFFF)
        self.log = []

    def password_answer(self):
        shown = self.ip + "3" if self.behaviour == "wrong-ip" else self.ip
        if self.behaviour == "short":
            return "%s,%s" % (shown, self.mac)
        return "%s,%s,%s" % (shown, self.mac, self.name)

    def answer(self, text, password):
        """Answer to one datagram of the configuration channel, or None."""
        self.log.append(text)
        if self.behaviour == "silent":
            return None
        if text == password:
            return self.password_answer()
        if self.behaviour == "mute":
            return None
        if text == "+ok":
            return None
        if text == "AT+\r":
            return "+ok\r\n\r\n"
        if text == "AT+NETP=?\r":
            if self.behaviour == "fail-netp":
                return "+ERR=-2\r\n\r\n"
            if self.behaviour == "hostile":
                return "+ok=UDP\x1b[2J,Ser\r\nver\x07,%d\x01\x9b,10.10.100.100\r\n\r\n" % self.data_port
            return "+ok=UDP,Server,%d,10.10.100.100\r\n\r\n" % self.data_port
        if text == "AT+UART\r":
            if self.behaviour == "hostile":
                return "+ok=%d\x1b\r\n\x00,8,1,None,NFC\r\n\r\n" % self.baud
            return "+ok=%d,8,1,None,NFC\r\n\r\n" % self.baud
        return "+ERR=-1\r\n\r\n"


def udp_socket(ip, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    s.bind((ip, port))
    return s


class ModuleServer:
    """Sockets of a set of modules: one per module address plus one for broadcasts."""

    def __init__(self, modules, password=DEFAULT_PASSWORD, broadcast=True):
        self.modules = modules
        self.password = password
        self.sockets = {}
        for m in modules:
            self.sockets[udp_socket(m.ip, CONFIG_PORT)] = m
        self.broadcast = udp_socket("", CONFIG_PORT) if broadcast else None

    def fds(self):
        out = list(self.sockets)
        if self.broadcast:
            out.append(self.broadcast)
        return out

    def handle(self, sock):
        data, peer = sock.recvfrom(65536)
        text = data.decode("latin-1")
        if sock is self.broadcast:
            if text != self.password:
                return
            for s, m in self.sockets.items():
                reply = m.answer(text, self.password)
                if reply is not None:
                    s.sendto(reply.encode("latin-1"), peer)
            return
        m = self.sockets[sock]
        reply = m.answer(text, self.password)
        if reply is not None:
            sock.sendto(reply.encode("latin-1"), peer)


def configure_interface(iface, addresses, prefix):
    deadline = time.time() + 10
    while True:
        try:
            socket.if_nametoindex(iface)
            break
        except OSError:
            if time.time() > deadline:
                sys.exit("interface %s did not appear" % iface)
            time.sleep(0.02)
    subprocess.check_call(["ip", "link", "set", "lo", "up"])
    for ip in addresses:
        subprocess.check_call(["ip", "addr", "add", "%s/%d" % (ip, prefix), "dev", iface])
    subprocess.check_call(["ip", "link", "set", iface, "up"])
    # A link just set up drops what it is sent until the kernel marks it up; callers that send
    # once (a search's broadcast) must not start before.
    while b"state UP" not in subprocess.check_output(["ip", "-o", "link", "show", "dev", iface]):
        if time.time() > deadline:
            sys.exit("interface %s did not come up" % iface)
        time.sleep(0.02)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", action="append", default=[], help="IP,NAME[,BEHAVIOUR]; escapes in NAME")
    ap.add_argument("--iface", help="interface to configure with the module addresses")
    ap.add_argument("--prefix", type=int, default=24)
    ap.add_argument("--ready", help="file written once the modules listen")
    ap.add_argument("--log", help="file that gets one line per datagram a module received")
    ap.add_argument("--idle-exit", type=float, default=60.0)
    args = ap.parse_args()

    modules = []
    for entry in args.module:
        parts = entry.split(",")
        # Escapes in a name ("\\r", "\\x1b") become the characters: names a module may carry.
        name = codecs.decode(parts[1], "unicode_escape")
        modules.append(Module(parts[0], name, parts[2] if len(parts) > 2 else "ok"))
    if args.iface:
        print("STARTED %d" % os.getpid(), flush=True)
        configure_interface(args.iface, [m.ip for m in modules], args.prefix)
    try:
        server = ModuleServer(modules)
    except OSError as e:
        print("BUSY %s" % e, flush=True)
        sys.exit(3)
    if args.ready:
        with open(args.ready + ".tmp", "w") as f:
            f.write("ready\n")
        os.rename(args.ready + ".tmp", args.ready)
    print("READY " + " ".join(m.ip for m in modules), flush=True)
    last = time.time()
    while time.time() - last < args.idle_exit:
        readable, _, _ = select.select(server.fds(), [], [], 0.2)
        for s in readable:
            server.handle(s)
            last = time.time()
        if args.log and readable:
            with open(args.log, "w") as f:
                for m in modules:
                    for text in m.log:
                        f.write("%s %r\n" % (m.ip, text))


if __name__ == "__main__":
    main()
