#!/usr/bin/python3
"""Peers of the update download tests, all on 127.0.0.1, each printing "READY <port>" once it listens.

  nu_peer.py http  --root DIR --log FILE [--tls CERT KEY] [--user U --password P] [--port N]
  nu_peer.py ftp   --root DIR --log FILE [--user U --password P]
  nu_peer.py proxy --log FILE --user U --password P

The HTTP peer serves DIR under /files/ and plays the hostile answers under the other paths; every
request goes to the log as one JSON line (method, path, headers, body). The proxy forwards only to
127.0.0.1 and wants Basic credentials. The FTP peer allows anonymous reads and the given login; a
name starting with "cut-" is sent only half (its listing shows the whole size). The test ends
the peer with a signal.
"""
import argparse
import base64
import json
import os
import select
import socket
import socketserver
import ssl
import struct
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

log_lock = threading.Lock()


def log(path, entry):
    with log_lock, open(path, "a") as f:
        f.write(json.dumps(entry) + "\n")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body=b""):
        log(self.server.log_path, {"method": self.command, "path": self.path,
                                   "headers": {k.lower(): v for k, v in self.headers.items()},
                                   "body": body.decode("latin-1")})

    def body_of(self, name):
        with open(os.path.join(self.server.root, os.path.basename(name)), "rb") as f:
            return f.read()

    def head(self, code, length=None, extra=(), close=False):
        self.send_response(code)
        if length is not None:
            self.send_header("Content-Length", str(length))
        for k, v in extra:
            self.send_header(k, v)
        if close:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()

    def raw(self, data):
        self.wfile.write(data)
        self.wfile.flush()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.record(body)
        answer = b"thanks:" + body
        self.head(200, len(answer), [("Content-Type", "text/plain")])
        self.raw(answer)

    def do_GET(self):
        self.record()
        parts = self.path.split("/", 2)
        kind = parts[1] if len(parts) > 1 else ""
        name = parts[2] if len(parts) > 2 else ""
        try:
            getattr(self, "route_" + kind.replace("-", "_"), self.route_missing)(name)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def route_missing(self, name):
        self.head(404, 9, close=True)
        self.raw(b"not found")

    def route_files(self, name):
        try:
            f = open(os.path.join(self.server.root, os.path.basename(name)), "rb")
        except OSError:
            return self.route_missing(name)
        with f:
            # Streamed from the file: the benchmark's large files never sit in memory.
            self.head(200, os.fstat(f.fileno()).st_size, [("Content-Type", "application/octet-stream")])
            self.wfile.flush()
            self.connection.sendfile(f)

    def route_page(self, name):
        # A file's bytes sent as a web page, as a server that answers everything with one does.
        data = self.body_of(name)
        self.head(200, len(data), [("Content-Type", "text/html; charset=utf-8")])
        self.raw(data)

    def route_auth(self, name):
        expected = "Basic " + base64.b64encode(
            (self.server.user + ":" + self.server.password).encode("latin-1")).decode()
        if self.headers.get("Authorization") != expected:
            self.head(401, 12, [("WWW-Authenticate", 'Basic realm="updates"')])
            return self.raw(b"unauthorized")
        self.route_files(name)

    def route_paced(self, name):
        data = self.body_of(name)
        self.head(200, len(data), close=True)
        for i in range(0, len(data), 4096):
            self.raw(data[i:i + 4096])
            time.sleep(0.01)

    def route_cut(self, name):
        data = self.body_of(name)
        self.head(200, len(data), close=True)
        self.raw(data[:len(data) // 2])

    def route_nolen_cut(self, name):
        # No length announced, half the body, then the connection goes without TLS close_notify.
        data = self.body_of(name)
        self.head(200, close=True)
        self.raw(data[:len(data) // 2])

    def route_nolen_whole(self, name):
        # No length announced; over TLS the end is said with close_notify before the close.
        data = self.body_of(name)
        self.head(200, close=True)
        self.raw(data)
        if isinstance(self.connection, ssl.SSLSocket):
            self.connection.settimeout(5)
            try:
                self.connection.unwrap()
            except (OSError, ssl.SSLError):
                pass

    def route_clhigh(self, name):
        data = self.body_of(name)
        self.head(200, len(data) + 10, close=True)
        self.raw(data)

    def route_cllow(self, name):
        # Head and the whole body in one write, so the surplus arrives with the announced part.
        data = self.body_of(name)
        head = ("HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % (len(data) - 10)).encode()
        self.close_connection = True
        self.raw(head + data)

    def route_silent_body(self, name):
        data = self.body_of(name)
        self.head(200, len(data), close=True)
        self.raw(data[:4096])
        self.stall()

    def route_endless(self, name):
        # No length announced and a body that never ends (until the client goes, or two minutes).
        self.head(200, close=True)
        block = b"e" * 65536
        deadline = time.time() + 120
        while time.time() < deadline:
            self.raw(block)

    def route_trickle(self, name):
        # The whole answer, head included, one byte every 1.5 s (until the client goes, or a minute).
        data = self.body_of(name)
        self.close_connection = True
        answer = ("HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(data)).encode() + data
        deadline = time.time() + 60
        for byte in answer:
            if time.time() > deadline:
                break
            self.raw(bytes([byte]))
            time.sleep(1.5)

    def route_trickle_body(self, name):
        # The head at once, then the body one byte every 1.5 s.
        data = self.body_of(name)
        self.head(200, len(data), close=True)
        deadline = time.time() + 60
        for byte in data:
            if time.time() > deadline:
                break
            self.raw(bytes([byte]))
            time.sleep(1.5)

    def route_blocks(self, name):
        # The head at once, then the body 16 KiB every 1.9 s: steady, but never silent for a 2 s
        # time-out.
        data = self.body_of(name)
        self.head(200, len(data), close=True)
        deadline = time.time() + 60
        for at in range(0, len(data), 16384):
            if time.time() > deadline:
                break
            if at:
                time.sleep(1.9)
            self.raw(data[at:at + 16384])

    def route_never(self, name):
        self.close_connection = True
        self.stall()

    def stall(self):
        # Until the client gives up (or a minute passes).
        select.select([self.connection], [], [], 60)

    def route_reset(self, name):
        # The request is read, then the connection is reset (RST) without an answer.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()
        self.close_connection = True

    def route_loop(self, name):
        self.head(302, 0, [("Location", "/loop/%d" % (int(name or "0") + 1))])

    def route_redirect(self, name):
        self.head(302, 0, [("Location", "/files/" + name)])

    def route_to(self, name):
        # /to/<absolute URL>: an answer that sends the client there.
        self.head(302, 0, [("Location", name)])

    def route_moved(self, name):
        # /moved/<code>/<prefix>/<absolute URL>: a redirect of that code whose Location value starts
        # with the prefix (none, vt, ff or tab), as a client that skips such white space reads it.
        code, prefix, target = name.split("/", 2)
        spaces = {"none": "", "vt": "\x0b", "ff": "\x0c", "tab": "\t"}
        self.send_response(int(code))
        self.send_header("Content-Length", "0")
        self.send_header("Location", spaces[prefix] + target)
        self.end_headers()

    def route_endless_headers(self, name):
        self.close_connection = True
        self.raw(b"HTTP/1.1 200 OK\r\n")
        deadline = time.time() + 60
        while time.time() < deadline:
            for byte in b"X-Pad: " + b"a" * 60 + b"\r\n":
                self.raw(bytes([byte]))


def serve_http(args):
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.root, server.log_path = args.root, args.log
    server.user, server.password = args.user or "", args.password or ""
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("READY %d" % server.server_address[1], flush=True)
    server.serve_forever()


class ProxyHandler(socketserver.StreamRequestHandler):
    def handle(self):
        request_line = self.rfile.readline().decode("latin-1").strip()
        headers = {}
        while True:
            line = self.rfile.readline().decode("latin-1")
            if line in ("\r\n", "\n", ""):
                break
            k, _, v = line.partition(":")
            headers[k.strip().lower()] = v.strip()
        method, target, _ = (request_line.split(" ") + ["", "", ""])[:3]
        log(self.server.log_path, {"method": method, "path": target, "headers": headers})
        expected = "Basic " + base64.b64encode(
            (self.server.user + ":" + self.server.password).encode("latin-1")).decode()
        if headers.get("proxy-authorization") != expected:
            self.wfile.write(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                             b"Proxy-Authenticate: Basic realm=\"proxy\"\r\nContent-Length: 0\r\n"
                             b"Connection: close\r\n\r\n")
            return
        if method == "CONNECT":
            host, _, port = target.rpartition(":")
            if host != "127.0.0.1":
                return
            upstream = socket.create_connection((host, int(port)))
            self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
            self.pipe(upstream)
            return
        # http://127.0.0.1:port/path
        rest = target.split("://", 1)[-1]
        hostport, _, path = rest.partition("/")
        host, _, port = hostport.partition(":")
        if host != "127.0.0.1":
            return
        upstream = socket.create_connection((host, int(port or 80)))
        lines = ["%s /%s HTTP/1.1" % (method, path)]
        for k, v in headers.items():
            if k not in ("proxy-authorization", "proxy-connection", "connection"):
                lines.append("%s: %s" % (k, v))
        lines.append("Connection: close")
        upstream.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))
        self.pipe(upstream)

    def pipe(self, upstream):
        client = self.connection
        sockets = [client, upstream]
        while True:
            readable, _, _ = select.select(sockets, [], [], 60)
            if not readable:
                break
            for s in readable:
                data = s.recv(65536)
                if not data:
                    upstream.close()
                    return
                (upstream if s is client else client).sendall(data)


def serve_proxy(args):
    socketserver.ThreadingTCPServer.allow_reuse_address = True
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), ProxyHandler)
    server.daemon_threads = True
    server.log_path, server.user, server.password = args.log, args.user, args.password
    print("READY %d" % server.server_address[1], flush=True)
    server.serve_forever()


def serve_ftp(args):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.filesystems import AbstractedFS
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import ThreadedFTPServer
    import logging
    logging.getLogger("pyftpdlib").setLevel(logging.ERROR)
    logging.getLogger("pyftpdlib").addHandler(logging.NullHandler())

    class CutFile:
        def __init__(self, f):
            self.f, self.left = f, os.fstat(f.fileno()).st_size // 2
            self.name, self.closed = f.name, False

        def read(self, n=-1):
            n = self.left if n < 0 else min(n, self.left)
            data = self.f.read(n)
            self.left -= len(data)
            return data

        def close(self):
            self.closed = True
            self.f.close()

    class FS(AbstractedFS):
        def open(self, filename, mode):
            f = super().open(filename, mode)
            if os.path.basename(filename).startswith("cut-"):
                return CutFile(f)
            return f

    class Logged(FTPHandler):
        def on_login(self, username):
            log(args.log, {"method": "LOGIN", "path": username, "headers": {}})

        def ftp_CWD(self, path):
            log(args.log, {"method": "CWD", "path": path, "headers": {}})
            return super().ftp_CWD(path)

        def ftp_RETR(self, file):
            log(args.log, {"method": "RETR", "path": file, "headers": {}})
            return super().ftp_RETR(file)

    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(args.root)
    if args.user:
        authorizer.add_user(args.user, args.password, args.root, perm="elr")
    Logged.authorizer = authorizer
    Logged.abstracted_fs = FS
    Logged.use_sendfile = False
    Logged.permit_foreign_addresses = False
    server = ThreadedFTPServer(("127.0.0.1", 0), Logged)
    print("READY %d" % server.address[1], flush=True)
    server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["http", "ftp", "proxy"])
    parser.add_argument("--root")
    parser.add_argument("--log", required=True)
    parser.add_argument("--tls", nargs=2)
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    {"http": serve_http, "ftp": serve_ftp, "proxy": serve_proxy}[args.kind](args)


if __name__ == "__main__":
    main()
