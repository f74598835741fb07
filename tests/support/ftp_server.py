#!/usr/bin/env python3
"""A local FTP server for tests: serves a folder to one user on a free port of
127.0.0.1 and prints the port on its first line.

Usage: ftp_server.py <root folder> <user> <password>

A listed folder holding a file named ".elenco_aggiunto" gets that file's lines
added, as they are, to its listing (a server that lists what it should not).
"""
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


EXTRA = '.elenco_aggiunto'


class ListingFS(AbstractedFS):
    def format_list(self, basedir, listing, ignore_err=True):
        names = [n for n in listing if n != EXTRA]
        yield from super().format_list(basedir, names, ignore_err)
        extra = os.path.join(basedir, EXTRA)
        if os.path.isfile(extra):
            with open(extra, 'rb') as f:
                for line in f.read().splitlines():
                    yield line + b'\r\n'


def main():
    root, user, password = sys.argv[1:4]
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm='elradfmw')
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = ListingFS
    handler.passive_ports = None
    server = FTPServer(('127.0.0.1', 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
