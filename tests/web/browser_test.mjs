// The browser page tested in headless Chromium against the headless runner:
//
//   node tests/web/browser_test.mjs --site build-web/site --runner build-web/flipline-node.js
//
// It serves the site folder itself (127.0.0.1, a free port), drives
// /usr/bin/chromium with puppeteer-core (installed by `npm ci` in web/), and
// prints one line per case; the status is 0 only when every case passed.
// --only NAME runs the cases whose name has NAME in it; --chromium PATH
// drives another Chromium than /usr/bin/chromium.
//
// The page runs on virtual time: the clock of the page stands still except
// while the test grants it a budget, so each check is made at a tick the
// game stands at, however busy the machine is. The only wall-clock limits
// are generous ones after which a case fails instead of hanging.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { checkSite, launch, printable, root, serve } from './browser_lib.mjs';

function usage(message) {
  console.error(`browser_test: ${message}`);
  console.error('usage: node tests/web/browser_test.mjs --site DIR --runner FLIPLINE_NODE_JS [--chromium PATH] [--only NAME]');
  process.exit(2);
}

const options = { chromium: '/usr/bin/chromium', only: null };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!['site', 'runner', 'chromium', 'only'].includes(name) || i + 1 >= process.argv.length) {
    usage(`unknown or incomplete option "${printable(process.argv[i])}"`);
  }
  options[name] = process.argv[i + 1];
}
if (!options.site || !options.runner) usage('--site and --runner are needed');
const site = path.resolve(options.site);
const runner = path.resolve(options.runner);
if (checkSite(site)) usage(checkSite(site));
if (!fs.existsSync(runner)) usage(`${printable(runner)} is missing`);

// ---- the headless runner, the reference for every screen

function headless(...words) {
  try {
    return execFileSync(process.execPath, [runner, '--headless', ...words], {
      encoding: 'utf8',
      maxBuffer: 64 << 20,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
  } catch (error) {
    const said = printable(String(error.stderr ?? '').trim().split('\n').at(-1));
    throw new Error(`the runner failed (status ${error.status}): ${said}`);
  }
}

// ---- a page on virtual time

class GamePage {
  static async open(browser, base, query) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // The page loads on the real clock (a frozen one would hold up its
    // loading), then stands still: from here on ticks come only from budgets.
    await page.goto(`${base}/index.html${query}`, { waitUntil: 'load' });
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'pause' });
    return new GamePage(context, page, cdp, errors);
  }

  constructor(context, page, cdp, errors) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    this.errors = errors;
  }

  // Lets the page's clock run for ms, then stands it still again.
  async advance(ms) {
    const expired = new Promise((resolve) => this.cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
    await this.cdp.send('Emulation.setVirtualTimePolicy', {
      policy: 'pauseIfNetworkFetchesPending',
      budget: ms,
    });
    await expired;
  }

  // Grants the clock steps of stepMs until condition (a function run in the
  // page) holds; the condition is one that stays true once it is.
  async runUntil(what, condition, arg = null, stepMs = 1000) {
    const deadline = Date.now() + 150000;
    while (!(await this.page.evaluate(condition, arg))) {
      if (this.errors.length > 0) throw new Error(`the page failed: ${this.errors[0]}`);
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await this.advance(stepMs);
    }
  }

  // The game running, a few ticks in.
  async started() {
    await this.runUntil('the first ticks', () => window.fliplinePage?.playing && window.fliplinePage.game.fliplineTick >= 3, null, 200);
  }

  async ended() {
    await this.runUntil('the end of the game', () => window.fliplinePage.game !== null && !window.fliplinePage.playing);
  }

  tick() {
    return this.page.evaluate(() => window.fliplinePage.game.fliplineTick);
  }

  call(name) {
    return this.page.evaluate((f) => window.fliplinePage.game.ccall(f, 'string', [], []), name);
  }

  async close() {
    await this.context.close();
  }
}

// The script's lines that say which arrows are held.
function holdLines(recording) {
  return recording.split('\n').filter((line) => / hold /.test(line));
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The first line where two texts differ, for a failure's message.
function firstDifference(got, want) {
  const a = got.split('\n');
  const b = want.split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    if (a[i] !== b[i]) return `line ${i + 1}: page ${JSON.stringify(a[i])}, runner ${JSON.stringify(b[i])}`;
  }
  return 'no line differs';
}

// The cells of these rows that hold a glyph, whose colour on the page's
// terminal is not the one of the runner's `--print screen,colors` output
// (colors: a hex byte a cell, the console's attribute, foreground in its low
// four bits).
async function differentColours(gamePage, printed, rows) {
  const lines = printed.split('\n');
  const screen = lines.slice(lines.indexOf('--- screen') + 1);
  const colours = lines.slice(lines.indexOf('--- colors') + 1);
  const cells = [];
  for (const row of rows) {
    let column = 0;
    for (const glyph of screen[row]) {
      if (glyph !== ' ') {
        const console16 = parseInt(colours[row].substr(column * 2, 2), 16) & 15;
        // The console's order (blue is 1) in ANSI's (red is 1).
        const ansi = (console16 & 10) | ((console16 & 1) << 2) | ((console16 & 4) >> 2);
        cells.push({ row, column, glyph, ansi });
      }
      column += glyph.codePointAt(0) < 128 ? 1 : 2;
    }
  }
  const shown = await gamePage.page.evaluate((list) => {
    const buffer = window.fliplinePage.term.buffer.active;
    return list.map(({ row, column }) => {
      const cell = buffer.getLine(buffer.viewportY + row).getCell(column);
      if (!cell.isFgPalette()) return cell.isFgDefault() ? 'default' : `#${cell.getFgColor().toString(16)}`;
      return cell.isBold() && cell.getFgColor() < 8 ? cell.getFgColor() + 8 : cell.getFgColor();
    });
  }, cells);
  return cells
    .map((cell, i) => ({ ...cell, shown: shown[i] }))
    .filter((cell) => cell.shown !== cell.ansi)
    .map((cell) => `${cell.glyph} at row ${cell.row} column ${cell.column}: ${cell.shown}, not ${cell.ansi}`);
}

// Holds an arrow for 500 ms of virtual time through press() and release(),
// and checks that the game held it for exactly the ticks that passed. The
// game sleeps at the end of a tick, before the tick counts as done: a key
// that comes in that sleep, with tick T done, is first seen by the poll of
// tick T + 2.
async function checkHold(gamePage, press, release) {
  await gamePage.started();
  const pressed = await gamePage.tick();
  await press();
  await gamePage.advance(500);
  const released = await gamePage.tick();
  await release();
  check(released > pressed + 1, `only ticks ${pressed} to ${released} passed in 500 ms`);
  await gamePage.advance(300);
  await gamePage.page.evaluate(() => window.fliplinePage.stop());
  await gamePage.ended();
  const holds = holdLines(await gamePage.call('flipline_recording'));
  const want = [`${pressed + 2} hold R`, `${released + 2} hold -`];
  check(
    JSON.stringify(holds) === JSON.stringify(want),
    `held at ticks ${JSON.stringify(holds)}, not ${JSON.stringify(want)}`,
  );
}

const cases = [];

for (const [seed, lang] of [
  [1, 'zh'],
  [7, 'en'],
]) {
  for (const ticks of [40, 400, 1500]) {
    cases.push({
      name: `screen seed=${seed} lang=${lang} ticks=${ticks}`,
      query: `?seed=${seed}&lang=${lang}&ticks=${ticks}`,
      async run(gamePage) {
        await gamePage.runUntil('the end of the first game', () => window.fliplinePage.status !== null, null, 20000);
        const got = await gamePage.page.$eval('#screen', (pre) => pre.textContent);
        const want = headless('--seed', String(seed), '--lang', lang, '--ticks', String(ticks), '--print', 'screen');
        check(got === want, `the screens differ, ${firstDifference(got, want)}`);
      },
    });
  }
}

// An arrow is held from its press to its release, or to the moment the
// window loses the focus (no release would come then).
const letGo = {
  key: ({ page }) => page.keyboard.up('ArrowRight'),
  blur: ({ page }) => page.evaluate(() => window.dispatchEvent(new Event('blur'))),
};
for (const [name, release] of [
  ['an arrow held 500 ms by its key', letGo.key],
  ['an arrow held 500 ms by its key, let go by leaving the window', letGo.blur],
]) {
  cases.push({
    name,
    query: '?seed=5&lang=en',
    async run(gamePage) {
      await checkHold(
        gamePage,
        () => gamePage.page.keyboard.down('ArrowRight'),
        () => release(gamePage),
      );
    },
  });
}

cases.push({
  name: 'an arrow held 500 ms by a touch on its button',
  query: '?seed=5&lang=en',
  async run(gamePage) {
    const { cdp, page } = gamePage;
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const box = await (await page.$('#pad button[data-key="ArrowRight"]')).boundingBox();
    const point = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 };
    await checkHold(
      gamePage,
      () => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] }),
      () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    );
  },
});

// The game stands still from the pause on, however long, until a key.
for (const [name, pause, resume] of [
  ['space pauses, another key goes on', ({ page }) => page.keyboard.press('Space'), null],
  [
    'a hidden tab pauses, a key goes on',
    ({ page }) =>
      page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }),
    ({ page }) => page.evaluate(() => delete document.visibilityState),
  ],
]) {
  cases.push({
    name,
    query: '?seed=2&lang=en',
    async run(gamePage) {
      await gamePage.started();
      await pause(gamePage);
      await gamePage.advance(100);
      const paused = await gamePage.tick();
      await gamePage.advance(3000);
      check((await gamePage.tick()) === paused, `ticks passed in the pause: ${paused} to ${await gamePage.tick()}`);
      if (resume) await resume(gamePage);
      await gamePage.page.keyboard.press('x');
      await gamePage.advance(1000);
      const after = await gamePage.tick();
      check(after > paused + 1, `after the pause only ticks ${paused} to ${after} passed in 1 s`);
    },
  });
}

cases.push({
  name: 'the talent offer after the first boss takes n',
  query: '?seed=3&lang=en&ticks=1',
  async run(gamePage) {
    // The fight of the golden replay: its seed and sets bring the offer at
    // once, with the figure standing still.
    const golden = fs.readFileSync(path.join(root, 'tests', 'golden', 'boss1_fight.keys'), 'utf8');
    const sets = /^# args: (.*)$/m.exec(golden)[1];
    const seed = /^# seed (\d+)$/m.exec(golden)[1];
    const words = ['--seed', seed, '--lang', 'en', ...sets.split(' '), '--ticks', '300'];
    await gamePage.ended();
    await gamePage.page.evaluate((w) => {
      window.fliplinePage.status = null;
      window.fliplinePage.start(w);
    }, words);
    // The offer waits for its key: on the terminal until it is answered.
    await gamePage.runUntil('the talent offer', () => {
      if (window.fliplinePage.status !== null) return true; // refused, or over without it
      const buffer = window.fliplinePage.term.buffer.active;
      for (let row = 0; row < buffer.length; row++) {
        if (/\(y\/n\)/.test(buffer.getLine(row).translateToString())) return true;
      }
      return false;
    });
    const refused = await gamePage.page.evaluate(() => window.fliplinePage.status);
    check(refused === null, `the game ended with status ${refused}: ${await gamePage.page.$eval('#message', (p) => p.textContent.split('\n')[0])}`);
    check((await gamePage.tick()) < 300, `the offer came at tick ${await gamePage.tick()}, after the game's end`);
    await gamePage.page.keyboard.press('n');
    await gamePage.ended();
    check((await gamePage.tick()) === 300, `the game ended at tick ${await gamePage.tick()}, not 300`);
    // The same game headless: the offer takes the next key whatever its
    // tick, and no tick comes near this one to read it first.
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'flipline-web-')), 'offer.keys');
    fs.writeFileSync(file, `# seed ${seed}\n# args: ${sets}\n999999 type n\n`);
    const want = headless('--keys', file, '--lang', 'en', '--ticks', '300', '--print', 'screen,colors');
    const screen = want.slice(0, want.indexOf('--- colors'));
    const got = await gamePage.call('flipline_screen_text');
    check(got === screen, `the screens differ, ${firstDifference(got, screen)}`);
    // The talent is the figure's colour: the one it started with (Shield)
    // is not the new one's. A moment more for xterm to take in the last
    // frame.
    await gamePage.advance(100);
    const wrong = await differentColours(gamePage, want, [16, 17, 18, 19, 21, 22, 23]);
    check(wrong.length === 0, `the figure's colours differ from the runner's: ${wrong.slice(0, 3).join('; ')}`);
  },
});

cases.push({
  name: 'a game played, stopped, downloaded and replayed headless',
  query: '?seed=11&lang=en',
  async run(gamePage) {
    const { keyboard } = gamePage.page;
    await gamePage.started();
    // Jumps, a nudge held across a flip, a pause and its end.
    const steps = [
      () => keyboard.down('ArrowUp'),
      120,
      () => keyboard.up('ArrowUp'),
      700,
      () => keyboard.down('ArrowRight'),
      300,
      () => keyboard.down('ArrowDown'),
      200,
      () => keyboard.up('ArrowRight'),
      () => keyboard.up('ArrowDown'),
      400,
      () => keyboard.press('Space'),
      1000,
      () => keyboard.press('x'),
      600,
      () => keyboard.down('ArrowLeft'),
      250,
      () => keyboard.up('ArrowLeft'),
      500,
    ];
    for (const step of steps) {
      if (typeof step === 'number') await gamePage.advance(step);
      else await step();
    }
    await gamePage.page.evaluate(() => window.fliplinePage.stop());
    await gamePage.ended();
    const recording = await gamePage.call('flipline_recording');
    check(holdLines(recording).length >= 6, `the recording holds too few arrows:\n${recording}`);
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'flipline-web-')), 'flipline-11.keys');
    fs.writeFileSync(file, recording);
    // A recording carries the seed and the keys; the language is the
    // player's to choose when it is played again.
    const want = headless('--keys', file, '--lang', 'en', '--print', 'screen');
    const got = await gamePage.call('flipline_screen_text');
    const ending = `the page at tick ${await gamePage.tick()}, the recording ${JSON.stringify(recording.trim().split('\n').slice(-3))}`;
    check(got === want, `the screens differ (${ending}), ${firstDifference(got, want)}`);
  },
});

// ---- the run

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
const chromium = await launch(options.chromium);
const { browser } = chromium;

let failed = 0;
const started = Date.now();
for (const testCase of cases) {
  if (options.only && !testCase.name.includes(options.only)) continue;
  const begun = Date.now();
  let gamePage = null;
  try {
    gamePage = await GamePage.open(browser, base, testCase.query);
    await testCase.run(gamePage);
    if (gamePage.errors.length > 0) throw new Error(`the page failed: ${gamePage.errors[0]}`);
    console.log(`passed  ${testCase.name} (${((Date.now() - begun) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAILED  ${testCase.name}: ${error.message}`);
  } finally {
    if (gamePage) await gamePage.close().catch(() => {});
  }
}
await chromium.close();
server.close();
console.log(`${failed === 0 ? 'all passed' : `${failed} failed`} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failed === 0 ? 0 : 1);
