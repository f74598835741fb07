# The update site for the tests of the program's update check: serves over
# HTTPS the files of the folder holding the certificate (the test writes the
# version page and the installer there); any other path is a 404.
import http.server, os, sys
from https_serve import serve

ROOT = os.path.dirname(os.path.abspath(sys.argv[1]))

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = os.path.normpath(os.path.join(ROOT, self.path.lstrip("/")))
        code, body = 404, b"not here"
        if path.startswith(ROOT + os.sep) and os.path.isfile(path):
            with open(path, "rb") as f:
                code, body = 200, f.read()
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

serve(Handler)
