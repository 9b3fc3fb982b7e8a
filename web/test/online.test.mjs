// The page talks to the game service through fetch: the leaderboard asks the
// service for a device key, the service answers CORS for the page's origin,
// and the key the game stores is the service's. Needs the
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
import { centre, launchBrowser, servePage, state, tap, visibleNodes, waitForState } from './browser.mjs';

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

test('the leaderboard gets its device key from the service through fetch', { skip: !existsSync(serviceProgram) && `no ${serviceProgram}` }, async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const replies = [];
  page.on('response', (response) => { if (response.url().startsWith(service.address)) replies.push(response); });
  await page.goto(served.url);
  await page.waitForFunction(() => window.solitaireFirstFrameAt !== undefined, null, { timeout: 60000 });

  const button = await waitForState(page, 'the menu', (d) => visibleNodes(d.scene).find((n) => n.texture === 'leaderbord.png'));
  await tap(page, centre(button.box));
  const stored = await waitForState(page, 'a device key', (d) => d.store.devid && d.store.devid, 15000);

  const devkey = replies.find((r) => new URL(r.url()).pathname === '/Score.svc/Rest/devid' && r.request().method() === 'POST');
  assert.ok(devkey, 'the device key request went to the service');
  assert.equal(devkey.status(), 200);
  assert.equal(devkey.headers()['access-control-allow-origin'], new URL(served.url).origin);
  const body = await devkey.json();
  assert.equal(body.status, 'success');
  assert.ok(JSON.stringify(body).includes(stored), 'the stored key is the one the service sent');
  await page.close();
});
