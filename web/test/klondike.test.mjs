import { inflateSync } from 'node:zlib';
// A player in Chromium: the page starts, the menu starts Klondike, a card is
// dragged by the mouse to a place that takes it, the canvas shows the table,
// and after a reload the stored values (the points in "score" among them) are
// still there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { centre, drag, launchBrowser, servePage, state, tap, visibleNodes, waitForState } from './browser.mjs';

const shots = fileURLToPath(new URL('../../build/web/screenshots/', import.meta.url));
const RANKS = ['Ace', 'Deuce', 'Three', 'Four', 'Five', 'Six', 'Seven', 'Eight', 'Nine', 'Ten', 'Jack', 'Queen', 'King'];
const rank = (card) => RANKS.indexOf(card.rank) + 1;
const red = (card) => card.suit === 'Hearts' || card.suit === 'Diamonds';
const top = (pile) => pile[pile.length - 1];

let served, browser;
before(async () => {
  served = await servePage();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  served?.stop();
});

// The boxes of the table's places and cards, from the dump's sprites.
function tableBoxes(dump) {
  const sprites = visibleNodes(dump.scene).filter((node) => node.type === 'Sprite' && node.texture);
  const places = sprites.filter((s) => s.texture === 'cardplace.png' || s.texture === 'nocard1.png');
  const columns = places.filter((s) => s.box[1] > 200).sort((a, b) => a.box[0] - b.box[0]);
  const foundations = places.filter((s) => s.box[1] < 200 && s.texture === 'cardplace.png')
    .sort((a, b) => a.box[0] - b.box[0]).slice(0, 4);
  const faces = sprites.filter((s) => /^c\d+\.png$/.test(s.texture));
  // The face-up card lowest on the screen within a place's width: a column's top card.
  const topFaceIn = (place, below) => faces
    .filter((s) => Math.abs(s.box[0] - place.box[0]) < place.box[2] / 2 && (below ? s.box[1] > 200 : s.box[1] < 200))
    .sort((a, b) => a.box[1] - b.box[1] || a.z - b.z).pop();
  const stock = places.filter((s) => s.box[1] < 200).sort((a, b) => a.box[0] - b.box[0]).pop();
  const wastePlace = places.filter((s) => s.box[1] < 200).sort((a, b) => a.box[0] - b.box[0]).at(-2);
  return { columns, foundations, stock, topFaceIn, wastePlace };
}

// A legal move of the dumped table as two design points, or null.
function findMove(dump) {
  const game = dump.game;
  const boxes = tableBoxes(dump);
  const targetsFor = (card, fromColumn) => {
    const found = [];
    if (rank(card) === 1) {
      const empty = game.foundations.findIndex((pile) => pile.length === 0);
      if (empty >= 0) found.push(centre(boxes.foundations[empty].box));
    }
    game.tableau.forEach((pile, i) => {
      if (i === fromColumn) return;
      const onto = top(pile);
      if (onto ? onto.faceUp && rank(onto) === rank(card) + 1 && red(onto) !== red(card) : rank(card) === 13 && fromColumn < 0) {
        const shown = onto ? boxes.topFaceIn(boxes.columns[i], true) : boxes.columns[i];
        if (shown) found.push(centre(shown.box));
      }
    });
    return found;
  };
  for (let i = 0; i < game.tableau.length; i++) {
    const card = top(game.tableau[i]);
    const shown = card && card.faceUp && boxes.topFaceIn(boxes.columns[i], true);
    const targets = shown ? targetsFor(card, i) : [];
    if (targets.length) return { from: centre(shown.box), to: targets[0], pile: ['tableau', i] };
  }
  const card = top(game.waste);
  const shown = card && boxes.topFaceIn(boxes.wastePlace, false);
  const targets = shown ? targetsFor(card, -1) : [];
  if (targets.length) return { from: centre(shown.box), to: targets[0], pile: ['waste'] };
  return null;
}

const cardsIn = (game) => [game.stock, game.waste, ...game.foundations, ...game.tableau].reduce((n, p) => n + p.length, 0);

// An 8-bit RGB or RGBA PNG (what Chromium's screenshots are), decoded with Node's zlib.
function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const paeth = () => {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      };
      const predicted = [0, left, up, (left + up) >> 1, paeth()][filter] ?? 0;
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, pixel: (x, y) => Array.from(pixels.subarray(y * stride + x * channels, y * stride + x * channels + 3)) };
}

test('a player starts Klondike from the menu, drags a card, and finds the stored points after a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(served.url);
  await page.waitForFunction(() => window.solitaireFirstFrameAt !== undefined, null, { timeout: 60000 });

  const klondikeButton = (dump) => visibleNodes(dump.scene).find((n) => n.texture === 'basicsoli.png');
  const button = await waitForState(page, 'the menu', klondikeButton);
  await tap(page, centre(button.box));
  let dump = await waitForState(page, 'the dealt table', (d) => d.game.game === 'klondike' && d.game.tableau && d);
  dump = await waitForState(page, 'the deal to settle', (d) => d.game.tableau[6].length === 7 && d.game.stock.length === 24 && d);

  // Draw from the stock until some card can move (a deal always has one within a pass).
  let move = findMove(dump);
  for (let draws = 0; !move && draws < 24; draws++) {
    const waste = dump.game.waste.length;
    await tap(page, centre(tableBoxes(dump).stock.box));
    dump = await waitForState(page, 'a card on the waste', (d) => d.game.waste.length === waste + 1 && d);
    await page.waitForTimeout(400);  // the card's flight to the waste
    dump = await state(page);
    move = findMove(dump);
  }
  assert.ok(move, 'no legal move within one pass of the stock');
  const before = dump.game;
  await drag(page, move.from, move.to);
  const moved = await waitForState(page, 'the move', (d) => d.game.moves > before.moves && d, 10000);
  assert.equal(cardsIn(moved.game), 52);
  const source = move.pile[0] === 'waste' ? moved.game.waste : moved.game.tableau[move.pile[1]];
  const sourceBefore = move.pile[0] === 'waste' ? before.waste : before.tableau[move.pile[1]];
  assert.equal(source.length, sourceBefore.length - 1, 'the dragged card left its pile');

  // The canvas shows the table: green felt around the places, white card faces.
  await page.waitForTimeout(500);
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: `${shots}klondike-after-drag.png` });
  // Where the dragged card now lies, by the dump: most of its face is white on the canvas.
  const settled = await state(page);
  const placed = visibleNodes(settled.scene)
    .filter((n) => n.type === 'Sprite' && /^c\d+\.png$/.test(n.texture || '') &&
                   n.box[0] <= move.to[0] && move.to[0] <= n.box[0] + n.box[2] && n.box[1] <= move.to[1] + 40)
    .sort((a, b) => a.box[1] - b.box[1]).pop();
  assert.ok(placed, 'a card lies where the card was dropped');
  // Read off a screenshot: the canvas may be drawn through WebGL, which keeps no pixels to read back.
  const shot = decodePng(await page.screenshot());
  const at = (x, y) => shot.pixel(Math.round((x * shot.width) / 1280), Math.round((y * shot.height) / 800));
  const samples = [];
  for (let i = 1; i < 10; i++) {
    for (let j = 1; j < 10; j++) samples.push(at(placed.box[0] + (placed.box[2] * i) / 10, placed.box[1] + (placed.box[3] * j) / 10));
  }
  const pixels = { felt: at(640, 780), samples };
  assert.ok(pixels.felt[1] > pixels.felt[0] && pixels.felt[1] > pixels.felt[2], `felt is green: ${pixels.felt}`);
  const white = pixels.samples.filter((p) => p[0] > 200 && p[1] > 200 && p[2] > 200).length;
  assert.ok(white > pixels.samples.length / 2, `the card's face is drawn (${white} of ${pixels.samples.length} white)`);

  const stored = (await state(page)).store;
  assert.equal(stored.score, moved.game.points, 'the points are stored as "score"');

  await page.reload();
  await page.waitForFunction(() => window.solitaireFirstFrameAt !== undefined, null, { timeout: 60000 });
  const reloaded = await state(page);
  for (const [key, value] of Object.entries(stored)) assert.deepEqual(reloaded.store[key], value, `"${key}" after the reload`);
  assert.deepEqual(problems, []);
  await context.close();
});
