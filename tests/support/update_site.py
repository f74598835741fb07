# The update site for the tests of the program's update check: serves over
# HTTPS the files of the folder holding the certificate (the test writes the
# version page and the installer there); any other path is a 404. A page is
# sent as text/html, any other file as application/octet-stream, each with
# its Content-Length. Files beside a served file change its answer:
#   <file>.type    its text is the Content-Type sent
#   <file>.length  its text is the Content-Length announced (the bytes sent
#                  stay the file's; the connection closes after them)
#   <file>.stall   the headers are sent, then nothing for up to 60 s
import http.server, os, sys, time
from https_serve import serve

ROOT = os.path.dirname(os.path.abspath(sys.argv[1]))

def beside(path, suffix):
    try:
        with open(path + suffix) as f:
            return f.read().strip()
    except OSError:
        return None

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = os.path.normpath(os.path.join(ROOT, self.path.lstrip("/")))
        code, body, kind = 404, b"not here", "text/plain"
        if path.startswith(ROOT + os.sep) and os.path.isfile(path):
            with open(path, "rb") as f:
                code, body = 200, f.read()
            kind = "text/html" if path.endswith(".html") else "application/octet-stream"
            kind = beside(path, ".type") or kind
        self.send_response(code)
        self.send_header("Content-Type", kind)
        if code == 200 and beside(path, ".stall") is not None:
            self.send_header("Content-Length", "1000000")
            self.end_headers()
            self.wfile.flush()
            for _ in range(600):
                time.sleep(0.1)
            return
        length = beside(path, ".length") if code == 200 else None
        self.send_header("Content-Length", length or str(len(body)))
        if length:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

serve(Handler)
