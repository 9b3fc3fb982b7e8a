// Serves the page on localhost: the files of the page folder, compressed
// (brotli or gzip, as the browser accepts), with the headers that make the
// page cross-origin isolated (the solver's thread needs shared memory), and
// "config.json", the page settings. Nothing but the page's own files is
// served: no path leaves the page folder.
//
//   node web/serve.mjs [--dir DIR] [--port N] [--host ADDRESS] [--settings FILE]
//
// --port 0 takes a free port. The line "serving http://HOST:PORT/" tells
// where. --settings names a JSON file like the desktop's online.json and
// host.json in one: "address", "credential", "modulus", "delement",
// "storePage", "privacyPage", "crossPromotionPage"; those members become the
// page's config.json (other members are left out; nothing is printed). The
// game service must allow the page's origin ("corsorigin").
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { brotliCompress, gzip as gzipCallback, constants } from 'node:zlib';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const brotli = promisify(brotliCompress);
const gzip = promisify(gzipCallback);
const options = { dir: resolve(here, '../build/web/wasm/page'), port: 8080, host: '127.0.0.1', settings: '' };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const name = argv[i].replace(/^--/, '').replace(/-([a-z])/g, (_, c) => c.toUpperCase());
  if (!(name in options) || argv[i + 1] === undefined) {
    console.error(`serve: unknown option or missing value: ${argv[i]}`);
    process.exit(2);
  }
  options[name] = name === 'port' ? Number(argv[i + 1]) : argv[i + 1];
}
const root = resolve(options.dir);

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
};

const settingNames = ['address', 'credential', 'modulus', 'delement', 'storePage', 'privacyPage', 'crossPromotionPage'];
async function pageSettings() {
  const settings = {};
  if (options.settings) {
    const given = JSON.parse(await readFile(options.settings, 'utf8'));
    for (const name of settingNames) if (typeof given?.[name] === 'string') settings[name] = given[name];
  }
  return Buffer.from(JSON.stringify(settings));
}

// Compressed copies, made once per file version, off the event loop. The
// page's files are compressed as the server starts, so that the first visit
// does not wait for the 10 MB data package.
const compressed = new Map();
function encode(path, version, body, encoding) {
  const key = `${path}\n${version}\n${encoding}`;
  if (!compressed.has(key)) {
    compressed.set(key, encoding === 'br'
      ? brotli(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 9, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } })
      : gzip(body, { level: 9 }));
  }
  return compressed.get(key);
}

async function compressAhead() {
  for (const name of ['/index.html', '/index.js', '/index.worker.js', '/index.wasm', '/index.data']) {
    try {
      const path = join(root, name);
      const info = await stat(path);
      const body = await readFile(path);
      await Promise.all([encode(name, info.mtimeMs, body, 'br'), encode(name, info.mtimeMs, body, 'gzip')]);
    } catch { /* a file that is not there is answered 404 when asked for */ }
  }
}

async function answer(request, response) {
  const headers = {
    'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin', 'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff',
  };
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { ...headers, Allow: 'GET, HEAD' }).end();
    return;
  }
  let name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
  if (name.endsWith('/')) name += 'index.html';
  if (name === '/favicon.ico') {
    response.writeHead(204, headers).end();
    return;
  }
  let body, version = 0;
  if (name === '/config.json') {
    body = await pageSettings();
  } else {
    const path = normalize(join(root, name));
    if (path !== root && !path.startsWith(root + sep)) {
      response.writeHead(404, headers).end();
      return;
    }
    try {
      const info = await stat(path);
      if (!info.isFile()) throw new Error('not a file');
      version = info.mtimeMs;
      body = await readFile(path);
    } catch {
      response.writeHead(404, headers).end();
      return;
    }
  }
  // The page's threads load index.js again: a validator lets them reuse the copy they have.
  if (version) {
    headers.ETag = `"${version.toString(36)}-${body.length.toString(36)}"`;
    if (request.headers['if-none-match'] === headers.ETag) {
      response.writeHead(304, headers).end();
      return;
    }
  }
  const type = types[extname(name)] || 'application/octet-stream';
  const accepted = String(request.headers['accept-encoding'] || '');
  const encoding = /\bbr\b/.test(accepted) ? 'br' : /\bgzip\b/.test(accepted) ? 'gzip' : '';
  if (encoding && name !== '/config.json') {
    body = await encode(name, version, body, encoding);
    headers['Content-Encoding'] = encoding;
    headers.Vary = 'Accept-Encoding';
  }
  response.writeHead(200, { ...headers, 'Content-Type': type, 'Content-Length': body.length });
  response.end(request.method === 'HEAD' ? undefined : body);
}

const server = createServer((request, response) => {
  answer(request, response).catch((error) => {
    console.error(`serve: ${request.url}: ${error.message}`);
    if (!response.headersSent) response.writeHead(500).end();
  });
});
server.listen(options.port, options.host, () => {
  const { port } = server.address();
  console.log(`serving http://${options.host}:${port}/`);
  compressAhead();
});
