#!/usr/bin/python3
"""An HTTP and HTTPS server for the tests, on 127.0.0.1.

    httpserver.py --cert FILE --key FILE --other-cert FILE --other-key FILE

Listens on three free ports and prints them on the first line of stdout, separated by spaces:
plain HTTP, HTTPS with --cert, HTTPS with --other-cert. Ends when its stdin closes.

Paths (the same on every port):
    /body                   200 with BODY (UTF-8 text)
    /status/<code>          that status; 206 sends the first bytes of BODY, 304 no body
    /redirect?to=<url>      302 to <url>
    /slow?ms=<n>            waits n milliseconds, then answers like /body
    /big?mib=<n>            200 with n MiB of the bytes 0..255 repeated, sent in pieces
"""
import argparse
import http.server
import ssl
import sys
import threading
import time
import urllib.parse

BODY = "Pozdrav iz trgovine: čćžšđ ČĆŽŠĐ".encode("utf-8")
PIECE = bytes(range(256)) * 4096  # 1 MiB


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, format, *args):  # quiet
        pass

    def answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        if code != 304:
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body and code != 304:
            self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path == "/body":
            self.answer(200, BODY)
        elif url.path.startswith("/status/"):
            code = int(url.path[len("/status/"):])
            if code == 206:
                self.answer(206, BODY[:7], [("Content-Range", "bytes 0-6/%d" % len(BODY))])
            else:
                self.answer(code, ("status %d" % code).encode())
        elif url.path == "/redirect":
            self.answer(302, b"moved", [("Location", query["to"][0])])
        elif url.path == "/slow":
            time.sleep(int(query["ms"][0]) / 1000.0)
            self.answer(200, BODY)
        elif url.path == "/big":
            mib = int(query["mib"][0])
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(mib * len(PIECE)))
            self.end_headers()
            for _ in range(mib):
                self.wfile.write(PIECE)
        else:
            self.answer(404, b"no such path")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up (time-out, refused certificate) is part of the tests.
        if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError, TimeoutError)):
            super().handle_error(request, client_address)


def serve(cert=None, key=None):
    server = Server(("127.0.0.1", 0), Handler)
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--other-cert", required=True)
    parser.add_argument("--other-key", required=True)
    args = parser.parse_args()
    ports = [serve(), serve(args.cert, args.key), serve(args.other_cert, args.other_key)]
    print(" ".join(str(p) for p in ports), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
