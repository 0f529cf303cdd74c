#!/usr/bin/env python3
"""A simulated clock behind its WiFi bridge: listens on one UDP address and port, writes every
datagram it receives to a log (one line: source address, source port, bytes in hex), and answers
"AT+GCONF=?" with a state report once it has seen a given number of polls.

Usage: fake_clock.py ADDRESS PORT LOGFILE [--gconf TEXT] [--answer-after N] [--busy-on PREFIX]
"""
import argparse
import socket
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("address")
    parser.add_argument("port", type=int)
    parser.add_argument("log")
    parser.add_argument("--gconf", default="")
    parser.add_argument("--answer-after", type=int, default=1)
    parser.add_argument("--busy-on", default="")
    args = parser.parse_args()

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((args.address, args.port))
    polls = 0
    with open(args.log, "a", buffering=1) as log:
        log.write("ready\n")
        while True:
            data, (host, port) = sock.recvfrom(65535)
            log.write("%s %d %s\n" % (host, port, data.hex()))
            text = data.decode("cp1250", errors="replace")
            if text.startswith("AT+GCONF=?") and args.gconf:
                polls += 1
                if polls >= args.answer_after:
                    sock.sendto(args.gconf.encode("cp1250"), (host, port))
            elif args.busy_on and text.startswith(args.busy_on):
                sock.sendto(b"+error:txt_buf_busy", (host, port))


if __name__ == "__main__":
    sys.exit(main())
