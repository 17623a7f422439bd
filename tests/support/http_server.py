#!/usr/bin/python3
"""Web server for the tests that fetch pictures: serves the files of a folder on 127.0.0.1 on a
free port, prints "PORT <n>" once it listens, appends every request (path and headers) as one
JSON line to requests.log in that folder, and stops when its standard input closes.

A few paths behave on purpose: /slow waits 30 s before answering, /redirect-to-file answers with
a redirect to a local file, /redirect-to/<name> with a redirect to <name> on this server,
/needs-login answers 401 asking for a password, /endless sends bytes until the client goes.
"""
import argparse
import http.server
import json
import os
import sys
import threading
import time


def handler_for(folder):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = 'HTTP/1.1'

        def log_message(self, *args):
            pass

        def record(self):
            with open(os.path.join(folder, 'requests.log'), 'a') as log:
                log.write(json.dumps({'path': self.path, 'headers': dict(self.headers.items())}) + '\n')

        def answer(self, status, body=b'', headers=()):
            self.send_response(status)
            for name, value in headers:
                self.send_header(name, value)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            self.record()
            path = self.path.split('?')[0]
            if path == '/slow':
                time.sleep(30)
                return self.answer(200, b'GIF89a')
            if path == '/redirect-to-file':
                return self.answer(302, headers=[('Location', 'file:///etc/passwd')])
            if path.startswith('/redirect-to/'):
                return self.answer(302, headers=[('Location', '/' + path[len('/redirect-to/'):])])
            if path == '/needs-login':
                return self.answer(401, headers=[('WWW-Authenticate', 'Basic realm="pictures"')])
            if path == '/endless':
                self.send_response(200)
                self.send_header('Content-Type', 'image/gif')
                self.end_headers()
                try:
                    while True:
                        self.wfile.write(b'\0' * 65536)
                except (BrokenPipeError, ConnectionResetError):
                    return
            name = os.path.basename(path)
            file = os.path.join(folder, 'files', name)
            if not name or not os.path.isfile(file):
                return self.answer(404, b'not found')
            with open(file, 'rb') as content:
                body = content.read()
            return self.answer(200, body, [('Set-Cookie', 'visitor=%s; Path=/' % name)])

    return Handler


class QuietServer(http.server.ThreadingHTTPServer):
    # Clients that give up on a slow or endless answer are part of the tests, not errors.
    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--folder', required=True)
    args = parser.parse_args()
    server = QuietServer(('127.0.0.1', 0), handler_for(args.folder))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print('PORT %d' % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == '__main__':
    main()
