"""The static server the web benchmarks load pages from, on 127.0.0.1.

It answers as a production server does, so that no page pays for the server: replies go
out at once (TCP_NODELAY; Python's plain server leaves small writes waiting on the
browser's delayed acknowledgement), connections are kept alive, and every file is sent
with "Cache-Control: no-cache", so that a page loaded again asks for each file once more
and gets "304 Not Modified" from the browser's cache, however old its file. Without that
header the browser decides from each file's age, which favours files that have not changed
for long.
"""
import functools
import http.server
import socket
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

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
