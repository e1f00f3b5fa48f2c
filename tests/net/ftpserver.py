#!/usr/bin/python3
"""FTP test server on 127.0.0.1 for the FTP session tests.

Serves --root to one user (full rights), prints the port it listens on as the first line of
standard output, then serves until killed. With --cert and --key it requires explicit TLS
(AUTH TLS) on the control and the data connections. --send-delay slows the data connections
(a pause before each 4 KB). --drop-after N cuts the first transfer that moves more than N bytes
(either way): its data and control connections are closed as a lost link would; later transfers
run normally. --stall-after N makes every data connection stop sending after N bytes, without
closing it (a stalled link). --no-size answers SIZE as an unknown command, --no-pwd does the same
with PWD (the client learns no login folder), and --login-dir DIR starts each session in DIR
(relative to --root) instead of its top. The server ends when its standard input is closed.
"""
import argparse
import logging
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--cert", help="server certificate (PEM); turns on required explicit TLS")
    ap.add_argument("--key", help="private key (PEM) of --cert")
    ap.add_argument("--port", type=int, default=0, help="the port to listen on (0: any free one)")
    ap.add_argument("--send-delay", type=int, default=0, help="milliseconds before each 4 KB sent on a data connection")
    ap.add_argument("--stall-after", type=int, default=-1, help="bytes a data connection sends before it stalls")
    ap.add_argument("--drop-after", type=int, default=0,
                    help="bytes after which the first transfer loses its connections (0: never)")
    ap.add_argument("--no-size", action="store_true", help="SIZE is an unknown command")
    ap.add_argument("--no-pwd", action="store_true", help="PWD is an unknown command")
    ap.add_argument("--login-dir", default="", help="the folder (under --root) a session starts in")
    args = ap.parse_args()

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    if args.cert:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class Dtp(TLS_DTPHandler):
            # A client may start TLS on a data connection before it sends the transfer command;
            # the stock handler takes that early data for a closed connection.
            def readable(self):
                return self._ssl_accepting or super().readable()

        class Handler(TLS_FTPHandler):
            pass

        Handler.dtp_handler = Dtp
        Handler.certfile = args.cert
        Handler.keyfile = args.key
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    else:
        class Handler(FTPHandler):
            pass

    Handler.authorizer = authorizer
    unknown = {c for c, on in (("SIZE", args.no_size), ("PWD", args.no_pwd), ("XPWD", args.no_pwd)) if on}
    if unknown:
        Handler.proto_cmds = {c: v for c, v in Handler.proto_cmds.items() if c not in unknown}
    if args.login_dir:
        start = "/" + args.login_dir.strip("/")

        def on_login(self, username, _start=start):
            self.fs.cwd = _start

        Handler.on_login = on_login
    Handler.auth_failed_timeout = 0   # a refused login answers at once
    Handler.permit_foreign_addresses = False
    if args.send_delay:
        class Dtp(DTPHandler):
            def use_sendfile(self):
                return False

            def send(self, data):
                time.sleep(args.send_delay / 1000)
                return super().send(data[:4096])

        Handler.dtp_handler = Dtp

    if args.drop_after:
        dropped = {"done": False}
        base = Handler.dtp_handler

        class DropDtp(base):
            def use_sendfile(self):
                return False

            def _lose_link(self):
                dropped["done"] = True
                self._losing = True
                cmd = self.cmd_channel
                # closing the control connection closes this data connection as well
                self.ioloop.call_later(0, cmd.close)

            def send(self, data):
                if getattr(self, "_losing", False):
                    return 0
                if not dropped["done"] and self.tot_bytes_sent + len(data) > args.drop_after:
                    part = bytes(data[:max(0, args.drop_after - self.tot_bytes_sent)])
                    sent = super().send(part) if part else 0
                    self._lose_link()
                    return sent
                return super().send(data)

            def handle_read_event(self):
                if getattr(self, "_losing", False):
                    return
                super().handle_read_event()
                if not dropped["done"] and self.tot_bytes_received > args.drop_after:
                    self._lose_link()

        Handler.dtp_handler = DropDtp

    if args.stall_after >= 0:
        class StallDtp(Handler.dtp_handler):
            def use_sendfile(self):
                return False

            def send(self, data):
                left = args.stall_after - self.tot_bytes_sent
                if left <= 0:
                    time.sleep(0.01)   # nothing goes out, the connection stays open
                    return 0
                return super().send(data[:left])

        Handler.dtp_handler = StallDtp

    # The test holds standard input open; when it ends (even by a crash) the server ends too.
    def watch_stdin():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()

    server = FTPServer(("127.0.0.1", args.port), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
