"""An FTP server on 127.0.0.1 that misbehaves on purpose, for the download tests.

Python's standard library only. Binds a free port and prints it on the first line of standard
output; writes each command it receives to --log, one a line. It never offers TLS (AUTH gets
502) and accepts any login, in active (EPRT, PORT) or passive (EPSV, PASV) mode. --mode says
what RETR sends:
  empty      a file of 0 bytes (SIZE 0)
  html       an HTML error page
  truncated  the first half of --file, cut inside a line; SIZE refused, then 226
  endless    the same bytes forever; SIZE refused
  trickle    --file, --chunk bytes every --every seconds (SIZE given)
  file       --file, whole
  rewritten  --file with the numbers of its first draw changed: a past that is not the past
  future     --file and one more draw, dated a year after today
  slow       --file at a steady --chunk bytes every --every seconds, fast enough for the
             low-speed bound (SIZE given): only an overall time limit stops it
  silent     accepts connections and never says a word
"""
import argparse
import signal
import socket
import socketserver
import sys
import threading
import time

HTML = (b"<!DOCTYPE html>\r\n<html><head><title>404 Not Found</title></head>\r\n"
        b"<body><h1>Not Found</h1><p>The requested URL was not found.</p></body></html>\r\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", required=True)
    parser.add_argument("--file", default="")
    parser.add_argument("--log", default="")
    parser.add_argument("--chunk", type=int, default=16)
    parser.add_argument("--every", type=float, default=0.2)
    args = parser.parse_args()
    signal.alarm(120)  # never outlive a test that forgot us

    content = b""
    if args.file:
        with open(args.file, "rb") as f:
            content = f.read()
    if args.mode == "empty":
        content = b""
    elif args.mode == "html":
        content = HTML
    elif args.mode == "rewritten":
        lines = content.split(b"\r\n")
        fields = lines[1].split(b";")
        fields[3:9] = [b"1", b"2", b"3", b"4", b"5", b"6"]
        lines[1] = b";".join(fields)
        content = b"\r\n".join(lines)
    elif args.mode == "future":
        later = time.localtime(time.time() + 366 * 86400)
        content += b"%dXXX;%s;1;1;2;3;4;5;6;7\r\n" % (later.tm_year, time.strftime("%Y%m%d", later).encode())
    elif args.mode == "truncated":
        content = content[: len(content) // 2]
        if content.endswith(b"\n"):
            content = content[:-3]
    log_lock = threading.Lock()

    def log(line):
        if args.log:
            with log_lock, open(args.log, "a") as f:
                f.write(line + "\n")

    class Handler(socketserver.StreamRequestHandler):
        def handle(self):
            try:
                self.session()
            except OSError:
                pass  # the client went away: the tests' business, not ours

        def reply(self, text):
            self.wfile.write((text + "\r\n").encode())
            self.wfile.flush()

        def session(self):
            if args.mode == "silent":
                time.sleep(60)
                return
            data_address = None
            self.reply("220 hostile test server")
            for raw in self.rfile:
                line = raw.decode("latin-1").rstrip("\r\n")
                log(line)
                verb, _, arg = line.partition(" ")
                verb = verb.upper()
                if verb in ("EPSV", "PASV"):
                    listener = socket.socket()
                    listener.bind(("127.0.0.1", 0))
                    listener.listen(1)
                    listener.settimeout(10)
                    data_address = listener
                    port = listener.getsockname()[1]
                    if verb == "EPSV":
                        self.reply("229 passive (|||%d|)" % port)
                    else:
                        self.reply("227 passive (127,0,0,1,%d,%d)" % (port // 256, port % 256))
                elif verb in ("AUTH", "PBSZ", "PROT", "MDTM", "FEAT"):
                    self.reply("502 not implemented")
                elif verb == "USER":
                    self.reply("331 password please")
                elif verb == "PASS":
                    self.reply("230 logged in")
                elif verb == "PWD":
                    self.reply('257 "/"')
                elif verb == "CWD":
                    self.reply("250 ok")
                elif verb == "TYPE":
                    self.reply("200 ok")
                elif verb == "EPRT":
                    parts = arg.split(arg[0]) if arg else []
                    data_address = (parts[2], int(parts[3]))
                    self.reply("200 ok")
                elif verb == "PORT":
                    n = arg.split(",")
                    data_address = (".".join(n[:4]), int(n[4]) * 256 + int(n[5]))
                    self.reply("200 ok")
                elif verb == "SIZE":
                    if args.mode in ("truncated", "endless"):
                        self.reply("502 SIZE not implemented")
                    else:
                        self.reply("213 %d" % len(content))
                elif verb == "REST":
                    self.reply("350 ok")
                elif verb == "RETR":
                    self.retr(data_address)
                elif verb == "QUIT":
                    self.reply("221 bye")
                    return
                else:
                    self.reply("502 not implemented")

        def retr(self, address):
            if not address:
                self.reply("425 use PORT first")
                return
            self.reply("150 opening data connection")
            try:
                if isinstance(address, socket.socket):
                    data = address.accept()[0]
                    address.close()
                else:
                    data = socket.create_connection(address, timeout=10)
                with data:
                    if args.mode == "endless":
                        block = (content or b"x" * 1024) * 64
                        while True:
                            data.sendall(block)
                    elif args.mode in ("trickle", "slow"):
                        for i in range(0, len(content), args.chunk):
                            data.sendall(content[i:i + args.chunk])
                            time.sleep(args.every)
                    else:
                        data.sendall(content)
            except OSError:
                self.reply("426 transfer aborted")
                return
            self.reply("226 transfer complete")

    class Server(socketserver.ThreadingTCPServer):
        daemon_threads = True
        allow_reuse_address = True

    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
