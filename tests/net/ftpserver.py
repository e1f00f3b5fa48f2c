#!/usr/bin/python3
"""FTP test server on 127.0.0.1 for the FTP session tests.

Serves --root to one user (full rights), prints the port it listens on as the first line of
standard output, then serves until killed. With --cert and --key it requires explicit TLS
(AUTH TLS) on the control and the data connections. --send-delay slows the data connections
(a pause before each 4 KB). The server ends when its standard input is closed.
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
