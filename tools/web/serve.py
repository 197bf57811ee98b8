#!/usr/bin/env python3
"""Serves the browser build (build-web/) with its precompressed files.

    python3 tools/web/serve.py [FOLDER] [--port N] [--bind ADDRESS]

Every file has a .br and a .gz form beside it (tools/web/build.sh makes
them); a browser that accepts one of them gets it with Content-Encoding set
and the original's type, so the page, the program and the data folder
travel compressed. Other servers do the same with, for nginx,
    gzip_static on;  brotli_static on;   (brotli_static needs its module)
    types { application/wasm wasm; application/manifest+json webmanifest; }
and for Apache, per compressed form, a rewrite to the .br/.gz file when
Accept-Encoding names it, with "Header set Content-Encoding br" (or gzip)
and "ForceType" set back to the original's type (see the README).
"""
import argparse
import http.server
import os

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            return super().send_head()
        accepted = [p.split(';')[0].strip() for p in self.headers.get('Accept-Encoding', '').split(',')]
        chosen, encoding = path, None
        for suffix, name in (('.br', 'br'), ('.gz', 'gzip')):
            if name in accepted and os.path.isfile(path + suffix):
                chosen, encoding = path + suffix, name
                break
        try:
            f = open(chosen, 'rb')
        except OSError:
            self.send_error(404)
            return None
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(size))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        # Always asked again (a changed build is seen at once); the service
        # worker keeps the offline copy.
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return f


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('folder', nargs='?', default='build-web')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--bind', default='127.0.0.1')
    args = parser.parse_args()
    handler = lambda *a, **k: Handler(*a, directory=args.folder, **k)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        print(f'serving {args.folder} at http://{args.bind}:{args.port}/', flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
