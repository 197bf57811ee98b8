// The answer of the web tests' small servers, as tools/web/serve.py gives
// it: a file's bytes with its type, or its .br or .gz form beside it when
// the browser accepts that; 404 without bytes.
'use strict';
const fs = require('fs');
const path = require('path');

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.png': 'image/png', '.webp': 'image/webp', '.webmanifest': 'application/manifest+json'};

// file: the path asked for; bytes: its content (null: not there);
// compressed: whether a compressed form beside it may be sent instead.
function sendFile(req, res, file, bytes, compressed = true) {
  if (!bytes) {
    res.writeHead(404);
    res.end();
    return;
  }
  const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store'};
  const accepted = req.headers['accept-encoding'] || '';
  for (const [suffix, name] of [['.br', 'br'], ['.gz', 'gzip']]) {
    if (!compressed || !new RegExp('\\b' + name + '\\b').test(accepted) || !fs.existsSync(file + suffix)) continue;
    bytes = fs.readFileSync(file + suffix);
    headers['Content-Encoding'] = name;
    break;
  }
  headers['Content-Length'] = bytes.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : bytes);
}

module.exports = {sendFile};
