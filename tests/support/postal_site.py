# The postal-code site for the tests of the municipalities' update: the page
# of a search is the file "<k>.html" of the folder holding the certificate
# (k as sent, still URL-encoded); a search without "sm=on", or for which
# there is no file, gets a page without a table body. The queries are
# appended to "queries.txt" of that folder.
import http.server, os, sys, urllib.parse
from https_serve import serve

ROOT = os.path.dirname(os.path.abspath(sys.argv[1]))

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        query = urllib.parse.urlsplit(self.path).query
        with open(os.path.join(ROOT, "queries.txt"), "a") as log:
            log.write(query + "\n")
        params = dict(p.split("=", 1) for p in query.split("&") if "=" in p)
        name = params.get("k", "")
        body = b"<html><body>nessun risultato</body></html>"
        path = os.path.join(ROOT, name + ".html")
        if params.get("sm") == "on" and "/" not in name and os.path.isfile(path):
            with open(path, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

serve(Handler)
