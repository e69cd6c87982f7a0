#!/usr/bin/env node
// Serves the web build (build-web/) over HTTP: for a phone on the same
// network (`make serve-web`) and for the browser test (on loopback).
//
//   node scripts/serve-web.js [DIR] [--host HOST] [--port PORT]
//
// Only files inside DIR are served, never a listing; every answer says not
// to cache, so a rebuilt page is what the next load gets.
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Starts serving `root`; resolves to the server once it listens.
function serve(root, host, port) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://page').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile() || (req.method !== 'GET' && req.method !== 'HEAD')) {
        res.writeHead(err || !st.isFile() ? 404 : 405).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-store',
      });
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  let dir = 'build-web', host = '0.0.0.0', port = 8080;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--host') host = args[++i];
    else if (args[i] === '--port') port = Number(args[++i]);
    else dir = args[i];
  }
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`serve-web: no page in ${dir}; build it with 'make web'`);
    process.exit(1);
  }
  serve(dir, host, port).then((server) => {
    const { port: bound } = server.address();
    const hosts = host === '0.0.0.0'
      ? Object.values(os.networkInterfaces()).flat().filter((a) => a && a.family === 'IPv4').map((a) => a.address)
      : [host];
    for (const h of hosts) console.log(`serve-web: the game is at http://${h}:${bound}/`);
    console.log('serve-web: open it on a phone on the same network; Ctrl-C stops');
  }, (err) => {
    console.error(`serve-web: ${err.message}`);
    process.exit(1);
  });
}
