"""The static server the web benchmarks load pages from, on 127.0.0.1.

It answers as a production server does, so that no page pays for the server: replies go
out at once (TCP_NODELAY; Python's plain server leaves small writes waiting on the
browser's delayed acknowledgement), connections are kept alive, and every file is sent
with "Cache-Control: no-cache", so that a page loaded again asks for each file once more
and gets "304 Not Modified" from the browser's cache, however old its file. Without that
header the browser decides from each file's age, which favours files that have not changed
for long. A browser that takes gzip gets every file gzipped (-9, as a server compresses
static files once), so that what a page transfers is what a production server sends.
"""
import functools
import gzip
import http.server
import os
import socket
import threading


@functools.lru_cache(maxsize=None)
def gzipped(path, modified):
    """A file's bytes under gzip -9, once for each version of it (its modification time)."""
    with open(path, "rb") as file:
        return gzip.compress(file.read(), 9, mtime=0)


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            super().do_GET()
            return
        modified = os.stat(path).st_mtime
        stamp = self.date_time_string(int(modified))
        if self.headers.get("If-Modified-Since") == stamp:
            self.send_response(304)
            self.end_headers()
            return
        body = gzipped(path, modified)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", stamp)
        self.end_headers()
        self.wfile.write(body)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


class BenchServer:
    """Serves one folder until stopped; its threads end with the program."""

    def __init__(self, folder):
        handler = functools.partial(Handler, directory=str(folder))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        host, port = self.server.server_address
        return f"http://{host}:{port}/{path}"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()
