#!/usr/bin/env python3
"""A local FTP server for tests: serves a folder to one user on a free port of
127.0.0.1 and prints the port on its first line.

Usage: ftp_server.py <root folder> <user> <password>
"""
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password = sys.argv[1:4]
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm='elradfmw')
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(('127.0.0.1', 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
