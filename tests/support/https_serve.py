# Serves a request handler over HTTPS on the loopback address for the tests:
# certificate and key files are the first two arguments; the chosen port is
# printed on its own line before the first request is taken.
import http.server, ssl, sys

def serve(handler):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()
