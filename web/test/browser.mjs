// What the page's tests share: the page served on a free localhost port, a
// headless Chromium from the system (playwright-core drives it; no browser of
// its own is downloaded), and the game's state dump read through the page.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const pageDir = process.env.SOLITAIRE_PAGE_DIR || `${here}../../build/web/wasm/page`;

// $CHROMIUM, else the chromium found on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// Starts web/serve.mjs on a free port; resolves to {url, stop}.
export function servePage(extra = []) {
  if (!existsSync(`${pageDir}/index.html`)) throw new Error(`no page in ${pageDir} (run web/build.sh)`);
  const server = spawn(process.execPath, [`${here}../serve.mjs`, '--dir', pageDir, '--port', '0', ...extra],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.on('exit', (code) => reject(new Error(`the page server ended (${code})`)));
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /serving (http:\/\/\S+)/.exec(out);
      if (found) resolve({ url: found[1], stop: () => server.kill() });
    });
  });
}

// The sandbox stays on, but for root, where Chromium refuses to start with it.
export function launchBrowser() {
  const root = process.getuid?.() === 0;
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: !root,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
}

export const state = (page) => page.evaluate(() => Module.state());

export async function waitForState(page, what, check, timeout = 30000) {
  const until = Date.now() + timeout;
  for (;;) {
    const seen = await state(page).catch(() => null);
    const found = seen && check(seen);
    if (found) return found;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}

// Every visible node of the dump, depth first.
export function visibleNodes(node, out = []) {
  if (!node || node.visible === false) return out;
  out.push(node);
  for (const child of node.children || []) visibleNodes(child, out);
  return out;
}

export const centre = (box) => [box[0] + box[2] / 2, box[1] + box[3] / 2];

// A design point (1280 x 800, y down) in the page's CSS pixels.
export async function onPage(page, [x, y]) {
  const rect = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return [rect.left + (x * rect.width) / 1280, rect.top + (y * rect.height) / 800];
}

// A click as a player makes it: the pointer moves there first (SDL tracks the
// mouse position from its moves, not from the press).
export async function tap(page, point) {
  const [x, y] = await onPage(page, point);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.up();
}

export async function drag(page, from, to) {
  const [x1, y1] = await onPage(page, from);
  const [x2, y2] = await onPage(page, to);
  await page.mouse.move(x1, y1);
  await page.mouse.down();
  await page.mouse.move(x2, y2, { steps: 12 });
  await page.mouse.up();
}
