# A small HTTPS server for the tests of the HTTP client and the diagnostics
# upload: prints its port, answers GET with the path and POST with what it
# received (multipart fields by name), "/slow" after 5 s, "/missing" with 404.
import email, email.policy, http.server, sys, time
from https_serve import serve

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/slow":
            time.sleep(5)
            self.reply(200, b"late")
        elif self.path == "/missing":
            self.reply(404, b"not here")
        else:
            self.reply(200, ("GET " + self.path).encode())

    def do_POST(self):
        data = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        ctype = self.headers.get("Content-Type", "")
        out = ["POST " + self.path, "type " + ctype.split(";")[0]]
        if self.headers.get("Authorization"):
            out.append("auth " + self.headers.get("Authorization"))
        if ctype.startswith("multipart/form-data"):
            msg = email.message_from_bytes(b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + data,
                                           policy=email.policy.HTTP)
            for part in msg.iter_parts():
                name = part.get_param("name", header="content-disposition")
                out.append("field %s file=%s [%s]" % (name, part.get_filename() or "",
                                                      part.get_payload(decode=True).decode("latin-1")))
        else:
            out.append("body [" + data.decode("latin-1") + "]")
        self.reply(200, "\n".join(out).encode("latin-1"))

serve(Handler)
