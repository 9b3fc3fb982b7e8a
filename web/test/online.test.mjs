// The page talks to the game service through fetch: the service answers CORS
// for the page's origin only, and the reply reaches the game. Needs the
// service program of a desktop build ($SOLITAIRE_SERVICE, default
// build/test/server/solitaire-service); skipped without one.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { launchBrowser, servePage } from './browser.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const serviceProgram = process.env.SOLITAIRE_SERVICE || `${here}../../build/test/server/solitaire-service`;

const freePort = () => new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// The service on a free port, allowing `origin`, with the `secrets` of the
// page settings; resolves to {address, stop}.
function startService(folder, origin, secrets) {
  writeFileSync(`${folder}/service.json`, JSON.stringify({
    listen: '127.0.0.1:0', database: `${folder}/service.db`, ...secrets, corsorigin: origin,
  }), { mode: 0o600 });
  const service = spawn(serviceProgram, ['--config', `${folder}/service.json`], { stdio: ['ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let out = '';
    service.on('exit', (code) => reject(new Error(`the service ended (${code}): ${out}`)));
    service.stderr.on('data', (chunk) => {
      out += chunk;
      const found = /listening on port (\d+)/.exec(out);
      if (found) resolve({ address: `http://127.0.0.1:${found[1]}`, stop: () => service.kill() });
    });
  });
}

let folder, service, served, browser;
before(async () => {
  if (!existsSync(serviceProgram)) return;
  folder = mkdtempSync(`${tmpdir()}/solitaire-web-`);
  const key = () => randomBytes(64).toString('base64');
  const secrets = { credential: randomBytes(12).toString('base64'), modulus: key(), delement: key() };
  const pagePort = await freePort();
  service = await startService(folder, `http://127.0.0.1:${pagePort}`, secrets);
  writeFileSync(`${folder}/page-settings.json`, JSON.stringify({ address: service.address, ...secrets }), { mode: 0o600 });
  served = await servePage(['--port', String(pagePort), '--settings', `${folder}/page-settings.json`]);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  served?.stop();
  service?.stop();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// The game logs "CPP call success: COMMAND (N bytes)" for each reply it gets.
const replyBytes = (lines, command) => {
  for (const line of lines) {
    const found = new RegExp(`CPP call success: ${command} \\((\\d+) bytes\\)`).exec(line);
    if (found) return Number(found[1]);
  }
  return undefined;
};

test('a service request from the page reaches the service and its reply reaches the game', { skip: !existsSync(serviceProgram) && `no ${serviceProgram}` }, async () => {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  const replies = [];
  page.on('response', (response) => { if (response.url().startsWith(service.address)) replies.push(response); });
  await page.goto(served.url);
  await page.waitForFunction(() => window.solitaireFirstFrameAt !== undefined, null, { timeout: 60000 });

  const send = (command, path, body) => page.evaluate(([c, p, b]) =>
    Module.ccall('solitaire_service_request', null, ['string', 'string', 'string'], [c, p, b]), [command, path, body]);
  await send('devkey', '/Score.svc/Rest/devid', JSON.stringify({ game: 'Solitaire' }));
  await page.waitForFunction(() => true);
  for (let i = 0; i < 100 && replyBytes(lines, 'devkey') === undefined; i++) await page.waitForTimeout(100);
  assert.ok(replyBytes(lines, 'devkey') > 0, `the game got the reply: ${lines.join('\n')}`);
  const reply = replies.find((r) => r.request().method() === 'POST');
  assert.equal(reply.status(), 200);
  assert.equal(reply.headers()['access-control-allow-origin'], new URL(served.url).origin);
  assert.equal((await reply.json()).status, 'success');

  // A request the service refuses (no such path) still comes back readable, and empty of success.
  await send('nosuch', '/no/such/path', '{}');
  for (let i = 0; i < 100 && replyBytes(lines, 'nosuch') === undefined; i++) await page.waitForTimeout(100);
  assert.ok(replyBytes(lines, 'nosuch') > 0, 'the refusal reached the game');
  await page.close();
});
