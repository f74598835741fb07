# A stand-in for the register's XBRL validation and rendering service, for
# the tests: prints its port, takes multipart POSTs and answers with the
# fields received, one "name=value" a line (a file field as "name=@filename
# size"). The path's first part picks the answer: "/pdf/" a PDF for a
# rendering, "/html/" an HTML page for a rendering, "/fail/" status 500;
# a validation always answers HTML. Hostile answers: "/stall/" headers and then
# nothing for 30 s, "/pdfinside/" an HTML page that names "%PDF", "/huge/" a
# PDF beyond the client's 64 MB cap.
import email, email.policy, http.server, time
from https_serve import serve

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, ctype, body):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def fields(self):
        data = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        ctype = self.headers.get("Content-Type", "")
        msg = email.message_from_bytes(b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + data,
                                       policy=email.policy.HTTP)
        out = []
        for part in msg.iter_parts():
            name = part.get_param("name", header="content-disposition")
            payload = part.get_payload(decode=True)
            if part.get_filename():
                out.append("%s=@%s %d" % (name, part.get_filename(), len(payload)))
            else:
                out.append("%s=%s" % (name, payload.decode("latin-1")))
        return "\n".join(out)

    def do_POST(self):
        received = self.fields()
        if self.path.startswith("/stall/"):
            self.send_response(200)
            self.send_header("Content-Type", "application/pdf")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.flush()
            for _ in range(300):
                time.sleep(0.1)
        elif self.path.startswith("/pdfinside/"):
            self.reply(200, "text/html", b"<html>sessione scaduta: %PDF non disponibile</html>")
        elif self.path.startswith("/huge/"):
            self.reply(200, "application/pdf", b"%PDF-1.4\n" + b"0" * (65 << 20))
        elif self.path.startswith("/fail/"):
            self.reply(500, "text/html", b"<html>errore interno</html>")
        elif self.path.endswith("ProcessValidateRequest"):
            self.reply(200, "text/html", ("<html>\n" + received + "\n</html>").encode("latin-1"))
        elif self.path.startswith("/pdf/"):
            self.reply(200, "application/pdf", ("%PDF-1.4\n" + received + "\n%%EOF").encode("latin-1"))
        else:
            self.reply(200, "text/html", b"<html>sessione scaduta</html>")

serve(Handler)
