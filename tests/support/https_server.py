"""An HTTPS server on 127.0.0.1 for the update tests: Python's standard library only.

    https_server.py CERT_AND_KEY.pem ROOT

Prints its port on the first line, then serves the files of ROOT, and these paths:
    /redirect/NAME    302 to /NAME on this server (HTTPS)
    /to-http/NAME     302 to http://127.0.0.1:PORT/NAME (plain HTTP, to be refused)
    /page             302 to /index.html, an HTML page as a site's error page would be
    /slow             the length of a large file, then one byte every half second
"""
import http.server
import os
import ssl
import sys
import time

ROOT = sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        port = self.server.server_address[1]
        if self.path.startswith("/redirect/"):
            return self.redirect("/" + self.path[len("/redirect/"):])
        if self.path.startswith("/to-http/"):
            return self.redirect("http://127.0.0.1:%d/%s" % (port, self.path[len("/to-http/"):]))
        if self.path == "/page":
            return self.redirect("/index.html")
        if self.path == "/index.html":
            body = b"<!DOCTYPE html><html><head><title>Accueil</title></head><body>Page introuvable</body></html>"
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        if self.path == "/slow":
            self.send_response(200)
            self.send_header("Content-Type", "application/zip")
            self.send_header("Content-Length", "1000000")
            self.end_headers()
            try:
                self.wfile.write(b"PK\x03\x04")
                while True:
                    time.sleep(0.5)
                    self.wfile.write(b"\0")
                    self.wfile.flush()
            except OSError:
                return
        name = os.path.basename(self.path)
        path = os.path.join(ROOT, name)
        if not name or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/zip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def get_request(self):
        # The handshake in the request's own thread: a client that never speaks TLS holds
        # no other request up.
        sock, addr = self.socket.accept()
        return context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), addr

    def handle_error(self, request, client_address):
        pass  # refused handshakes are what some tests are about


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1])
server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
