"""A throwaway FTP server on 127.0.0.1 for the download tests.

Serves --root (read only) to --user/--password, and to anonymous with --anonymous. With
--certfile (a PEM holding the key and the certificate) only explicit FTPS is accepted, on the
control and the data connections alike. Binds a
free port and prints it on the first line of standard output. With --die-after N the whole
server process exits as soon as N bytes of a file have gone out, as a server that dies in the
middle of a transfer. Run with Debian's /usr/bin/python3 (python3-pyftpdlib).
"""
import argparse
import logging
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="loto")
    parser.add_argument("--password", default="")
    parser.add_argument("--anonymous", action="store_true")
    parser.add_argument("--die-after", type=int, default=0)
    parser.add_argument("--certfile", default="")
    args = parser.parse_args()

    # Never outlive a test that forgot us.
    signal.alarm(120)
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elr")
    if args.anonymous:
        authorizer.add_anonymous(args.root, perm="elr")

    base = FTPHandler
    if args.certfile:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        base = TLS_FTPHandler

    class Handler(base):
        pass

    if args.certfile:
        class EarlyHandshakeDTPHandler(TLS_DTPHandler):
            # curl starts the data connection's handshake before RETR; pyftpdlib 1.5.7 would
            # take that early read for a hang-up and close the connection.
            def readable(self):
                return True if self._ssl_accepting else super().readable()

        Handler.dtp_handler = EarlyHandshakeDTPHandler
        Handler.certfile = args.certfile
        Handler.tls_control_required = True
        Handler.tls_data_required = True

    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    Handler.auth_failed_timeout = 0  # answer a wrong password at once

    if args.die_after > 0:
        class DyingDTPHandler(DTPHandler):
            sent = 0

            def send(self, data):
                if DyingDTPHandler.sent >= args.die_after:
                    os._exit(3)
                n = super().send(data)
                DyingDTPHandler.sent += n or 0
                return n

        Handler.dtp_handler = DyingDTPHandler
        Handler.use_sendfile = False  # sendfile() would go around send()

    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
