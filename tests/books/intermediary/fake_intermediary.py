# A fake intermediary's web service for the tests: HTTPS on the loopback
# address (certificate and key files as arguments), prints its port. Every
# POST body is appended to requests.log beside the certificate, one line
# each ("<n> <body>"). The answer is the file, in the same folder, the test
# put there for the request's operation (RICHIESTA): reply_<OP>_<k>.xml for
# the k-th call of that operation (from 1, counted in requests.log, so that
# a test that removes the log and the replies starts the count again), else
# reply_<OP>.xml, else reply.xml; 404 when there is none.
import http.server, os, re, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from https_serve import serve

folder = os.path.dirname(os.path.abspath(sys.argv[1]))

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        data = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        m = re.search(rb"<RICHIESTA>([^<]*)</RICHIESTA>", data)
        op = m.group(1).decode() if m else ""
        logged = os.path.join(folder, "requests.log")
        earlier = open(logged, "rb").read().splitlines() if os.path.exists(logged) else []
        call = 1 + sum(1 for line in earlier if b"<RICHIESTA>%s</RICHIESTA>" % op.encode() in line)
        with open(logged, "ab") as log:
            log.write(b"%d %s %s\n" % (len(earlier), self.headers.get("Content-Type", "").encode(), data))
        for name in ("reply_%s_%d.xml" % (op, call), "reply_%s.xml" % op, "reply.xml"):
            path = os.path.join(folder, name)
            if os.path.exists(path):
                with open(path, "rb") as f:
                    self.answer(200, f.read())
                return
        self.answer(404, b"no reply")

serve(Handler)
