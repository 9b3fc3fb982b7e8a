// The page's weight and start-up in headless Chromium, as figures (not a test):
//   - bytes transferred for the page (compressed as served), file by file;
//   - milliseconds from navigation to the first frame of the dealt Klondike
//     table (index.html?scene=klondike) and to the first frame of the normal
//     start (the splash), best and median of 5 loads, each in a fresh profile.
//   node web/bench-start.mjs   (after web/build.sh)
import { launchBrowser, servePage } from './test/browser.mjs';

const served = await servePage();
const browser = await launchBrowser();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function load(query) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const transfers = [];
  page.on('requestfinished', async (request) => {
    const sizes = await request.sizes();
    const response = await request.response();
    transfers.push({ name: new URL(request.url()).pathname, bytes: sizes.responseBodySize + sizes.responseHeadersSize,
                     encoding: response.headers()['content-encoding'] || 'none' });
  });
  await page.goto(served.url + query);
  await page.waitForFunction(() => window.solitaireFirstFrameAt !== undefined, null, { timeout: 60000 });
  const ms = await page.evaluate(() => window.solitaireFirstFrameAt);
  await context.close();
  return { ms, transfers };
}

const first = await load('?scene=klondike');
let total = 0;
for (const t of first.transfers) {
  console.log(`${t.name.padEnd(20)} ${String(t.bytes).padStart(10)} bytes (${t.encoding})`);
  total += t.bytes;
}
console.log(`transferred          ${String(total).padStart(10)} bytes (${(total / 1048576).toFixed(2)} MiB)`);
for (const [label, query] of [['dealt Klondike table', '?scene=klondike'], ['normal start (splash)', '']]) {
  const times = [];
  for (let i = 0; i < 5; i++) times.push((await load(query)).ms);
  console.log(`navigation to first frame, ${label}: best ${Math.min(...times).toFixed(0)} ms, median ${median(times).toFixed(0)} ms`);
}
await browser.close();
served.stop();
