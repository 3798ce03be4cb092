// The browser page tested in headless Chromium against the headless runner:
//
//   node tests/web/browser_test.mjs --site build-web/site --runner build-web/flipline-node.js
//
// It serves the site folder itself (127.0.0.1, a free port), drives
// /usr/bin/chromium with puppeteer-core (installed by `npm ci` in web/), and
// prints one line per case; the status is 0 only when every case passed.
// --only NAME runs the cases whose name has NAME in it; --chromium PATH
// drives another Chromium than /usr/bin/chromium; --native FLIPLINE also
// holds the shared game's last screen to the native build's (build/flipline).
// FLIPLINE_WEB_SEED=N plays
// the random steps of seed N again (each run prints its seed);
// FLIPLINE_WEB_DEBUG=1 prints each step and the pages' console.
//
// The page runs on virtual time: the clock of the page stands still except
// while the test grants it a budget, so each check is made at a tick the
// game stands at, however busy the machine is. The only wall-clock limits
// are generous ones after which a case fails instead of hanging.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { checkSite, launch, printable, root, serve } from './browser_lib.mjs';

function usage(message) {
  console.error(`browser_test: ${message}`);
  console.error(
    'usage: node tests/web/browser_test.mjs --site DIR --runner FLIPLINE_NODE_JS [--native FLIPLINE] [--chromium PATH] [--only NAME]',
  );
  process.exit(2);
}

const options = { chromium: '/usr/bin/chromium', only: null, native: null };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!['site', 'runner', 'native', 'chromium', 'only'].includes(name) || i + 1 >= process.argv.length) {
    usage(`unknown or incomplete option "${printable(process.argv[i])}"`);
  }
  options[name] = process.argv[i + 1];
}
if (!options.site || !options.runner) usage('--site and --runner are needed');
const site = path.resolve(options.site);
const runner = path.resolve(options.runner);
if (checkSite(site)) usage(checkSite(site));
if (!fs.existsSync(runner)) usage(`${printable(runner)} is missing`);
const native = options.native === null ? null : path.resolve(options.native);
if (native !== null && !fs.existsSync(native)) usage(`${printable(native)} is missing`);

// ---- the headless runner, the reference for every screen

function run(what, program, args) {
  try {
    return execFileSync(program, args, {
      encoding: 'utf8',
      maxBuffer: 64 << 20,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
  } catch (error) {
    const said = printable(String(error.stderr ?? '').trim().split('\n').at(-1));
    throw new Error(`${what} failed (status ${error.status}): ${said}`);
  }
}

function headless(...words) {
  return run('the runner', process.execPath, [runner, '--headless', ...words]);
}

// The headless runs that a shared game's screen is held to: the runner's,
// and the native build's where one is given.
function references(...words) {
  const all = [['the runner', headless(...words)]];
  if (native !== null) all.push(['the native build', run('the native build', native, ['--headless', ...words])]);
  return all;
}

// Folders of files made for the pages, removed at the end of the run (a
// page reads its file after the upload returns).
const scratch = [];

// ---- a page on virtual time

class GamePage {
  // prepare(page) runs before the page loads (a script for every new
  // document, a handler of dialogs); a page opened in the context of
  // another (shared) shares its storage, and closing it leaves the context.
  static async open(browser, base, query, { prepare = null, shared = null } = {}) {
    const context = shared ? shared.context : await browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    if (process.env.FLIPLINE_WEB_DEBUG) page.on('console', (m) => console.log('   ', m.text()));
    if (prepare) await prepare(page);
    // The page loads on the real clock (a frozen one would hold up its
    // loading), then stands still: from here on ticks come only from budgets.
    await page.goto(`${base}/index.html${query}`, { waitUntil: 'load' });
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'pause' });
    return new GamePage(context, page, cdp, errors, shared !== null);
  }

  constructor(context, page, cdp, errors, sharesContext = false) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    this.errors = errors;
    this.sharesContext = sharesContext;
  }

  // Lets the page's clock run for ms, then stands it still again.
  async advance(ms) {
    // A budget of nothing never expires.
    if (ms < 1) return;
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
    await this.playing('the first ticks', 0);
  }

  // Grants the clock steps until a game numbered past `after` runs, a few
  // ticks in. A game the player plays waits on its start screen for a key
  // (the page waits, no tick done yet): the player's key is given, once.
  async playing(what, after) {
    const deadline = Date.now() + 150000;
    let pressed = null;
    for (;;) {
      const now = await this.page.evaluate(() => {
        const p = window.fliplinePage;
        return p?.game ? { games: p.games, playing: p.playing, state: p.state, tick: p.game.fliplineTick } : null;
      });
      if (now !== null && now.games > after) {
        if (now.playing && now.tick >= 3) return;
        if (now.state === 'waiting' && now.tick === 0 && pressed !== now.games) {
          pressed = now.games;
          await this.page.keyboard.press('x');
        }
      }
      if (this.errors.length > 0) throw new Error(`the page failed: ${this.errors[0]}`);
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await this.advance(200);
    }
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
    if (this.sharesContext) await this.page.close();
    else await this.context.close();
  }

  // Clicks New game and checks that a new game starts and plays: the
  // page's count of games goes up, and the new one gets past its first
  // ticks. The page must be visible (a game started hidden starts paused).
  async checkNewGameStarts(what) {
    const before = await this.page.evaluate(() => window.fliplinePage.games);
    await this.click('#new-game');
    await this.playing(`a new game after ${what}`, before);
  }

  // A click of the mouse on the element, as a player's: puppeteer's own
  // click waits for a frame to be drawn, which a paused clock never draws.
  async click(selector) {
    const box = await (await this.page.$(selector)).boundingBox();
    if (box === null) throw new Error(`${selector} is not shown`);
    await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }

  text(selector) {
    return this.page.$eval(selector, (el) => el.textContent);
  }

  // A file chosen in the file dialog of Open a key script.
  async openScript(name, text) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'flipline-web-'));
    const file = path.join(dir, name);
    fs.writeFileSync(file, text);
    scratch.push(dir);
    await (await this.page.$('#open')).uploadFile(file);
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

// ---- the page's life cycle: no order of controls, keys and game ends
// leaves it stuck

// The record of best games as this page's storage holds it: its games'
// lines, or null when there is none.
function keptGames(gamePage) {
  return gamePage.page.evaluate(() => {
    const text = localStorage.getItem('flipline.scores');
    return text === null ? null : text.split('\n').filter((line) => /^[0-9]{4}-/.test(line));
  });
}

// The best games shown while a game runs or waits for a key come from the
// game itself: the page must not call into the module while the game is
// suspended in it (that call never returned the game to the page).
for (const [name, whileRunning] of [
  ['the best games shown while a game runs', null],
  ['the best games shown while a game is paused', ({ page }) => page.keyboard.press('Space')],
]) {
  cases.push({
    name,
    query: '?seed=4&lang=en',
    async run(gamePage) {
      await gamePage.started();
      if (whileRunning) {
        await whileRunning(gamePage);
        await gamePage.runUntil('the pause', () => window.fliplinePage.state === 'waiting');
      }
      await gamePage.click('#best');
      await gamePage.runUntil('the best games', () => document.getElementById('scores').textContent !== '', null, 100);
      const shown = await gamePage.text('#scores');
      check(/No games kept yet|The best games/.test(shown), `the best games shown are ${JSON.stringify(shown)}`);
      await gamePage.page.evaluate(() => window.fliplinePage.stop());
      await gamePage.ended();
      const summary = await gamePage.text('#summary');
      check(summary !== '', 'the game ended with no summary');
      await gamePage.checkNewGameStarts('the best games');
    },
  });
}

// A small PRNG, so that a run of random steps can be played again from its
// seed (mulberry32).
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const kGoodScript = fs.readFileSync(path.join(root, 'tests', 'golden', 'boss1_fight.keys'), 'utf8');

// The steps a player may take, in any order: the controls, keys held and
// let go, the focus moving, the tab hidden and shown, time passing.
function randomSteps(next) {
  const pick = (list) => list[Math.floor(next() * list.length)];
  const hidden = (state) => (page) =>
    page.evaluate((hide) => {
      if (hide) Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      else delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
  return [
    ['New game', (g) => g.click('#new-game')],
    ['Demo', (g) => g.click('#demo')],
    ['Best games', (g) => g.click('#best')],
    ['Clear best games', async (g) => {
      if (await g.page.$eval('#scores-box', (box) => !box.hidden)) await g.click('#clear-scores');
    }],
    ['open a good key script', (g) => g.openScript('fight.keys', kGoodScript)],
    ['open a key script with no seed', (g) => g.openScript('no seed.keys', '10 type x\n')],
    ['open a damaged key script', (g) => g.openScript('bad.keys', 'not a key script\n')],
    ['stop', (g) => g.page.evaluate(() => window.fliplinePage.stop())],
    ['a key pressed', (g) => g.page.keyboard.press(pick(['Space', 'x', 'n', 'y', 'Escape', 'Enter']))],
    ['an arrow held', async (g) => {
      const key = pick(['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown']);
      await g.page.keyboard.down(key);
      await g.advance(Math.floor(next() * 300));
      await g.page.keyboard.up(key);
    }],
    ['the window left', (g) => g.page.evaluate(() => window.dispatchEvent(new Event('blur')))],
    ['the focus on the language', (g) => g.page.focus('#lang')],
    ['the tab hidden', (g) => hidden(true)(g.page)],
    ['the tab shown', (g) => hidden(false)(g.page)],
    ['time', (g) => g.advance(Math.floor(next() * 1500))],
  ];
}

cases.push({
  name: 'random controls, keys and focus changes: a new game starts after each run of them',
  query: '?seed=6&lang=en',
  async run(gamePage) {
    const seed = Number(process.env.FLIPLINE_WEB_SEED ?? Math.floor(Math.random() * 4294967296));
    console.log(`        random steps of seed ${seed} (FLIPLINE_WEB_SEED=${seed} plays them again)`);
    const next = random(seed);
    const steps = randomSteps(next);
    gamePage.page.on('dialog', (dialog) => (next() < 0.5 ? dialog.accept() : dialog.dismiss()));
    await gamePage.started();
    const done = [];
    for (let run = 0; run < 12; run++) {
      const count = 1 + Math.floor(next() * 6);
      for (let i = 0; i < count; i++) {
        const [what, step] = steps[Math.floor(next() * steps.length)];
        done.push(what);
        if (process.env.FLIPLINE_WEB_DEBUG) console.log(`        ${what}`);
        await step(gamePage);
        await gamePage.advance(Math.floor(next() * 200));
      }
      try {
        // A game started hidden starts paused: the check is of a game in sight.
        await gamePage.page.evaluate(() => {
          delete document.visibilityState;
          document.dispatchEvent(new Event('visibilitychange'));
        });
        await gamePage.checkNewGameStarts(done.slice(-count).join(', '));
        const text = await gamePage.text('#scores');
        check(!/object Promise/.test(text), `the best games shown are ${JSON.stringify(text)}`);
      } catch (error) {
        throw new Error(`${error.message} (seed ${seed}, steps: ${done.join(', ')})`);
      }
    }
  },
});

// Replacing a game is the player's choice: no alarm for the game replaced.
cases.push({
  name: 'a game replaced by New game, the demo or a key script ends with no alarm',
  query: '?seed=8&lang=en',
  async run(gamePage) {
    const replacements = [
      ['New game', () => gamePage.click('#new-game')],
      ['the demo', () => gamePage.click('#demo')],
      ['a key script', () => gamePage.openScript('fight.keys', kGoodScript)],
      ['New game at a pause', async () => {
        await gamePage.page.keyboard.press('Space');
        await gamePage.runUntil('the pause', () => window.fliplinePage.state === 'waiting');
        await gamePage.click('#new-game');
      }],
    ];
    for (const [what, replace] of replacements) {
      await gamePage.started();
      const before = await gamePage.page.evaluate(() => window.fliplinePage.games);
      await replace();
      await gamePage.runUntil(`the game after ${what}`, (n) => window.fliplinePage.games > n, before, 200);
      const message = await gamePage.text('#message');
      check(message === '', `after ${what} the page says ${JSON.stringify(message)}`);
      await gamePage.page.evaluate(() => window.fliplinePage.stop());
      await gamePage.ended();
      await gamePage.checkNewGameStarts(what);
    }
  },
});

// ---- the address

for (const [query, said] of [
  ['?toString=1', /there is no parameter "toString"/],
  ['?constructor=1', /there is no parameter "constructor"/],
  ['?__proto__=1', /there is no parameter "__proto__"/],
  ['?hasOwnProperty=x&valueOf=2', /no parameter "hasOwnProperty".*no parameter "valueOf"/],
  ['?speed=100&speed=10', /speed is given 2 times/],
  ['?lang=en&lang=en', /lang is given 2 times/],
]) {
  cases.push({
    name: `the address ${query} is refused and the game starts`,
    query,
    async run(gamePage) {
      await gamePage.started();
      const message = await gamePage.text('#message');
      check(said.test(message), `the page says ${JSON.stringify(message)}`);
      // A refused parameter is not taken: the pace is the page's own, the
      // language the browser's.
      const chosen = await gamePage.page.evaluate(() => [
        document.getElementById('pace').value,
        document.getElementById('lang').value,
        navigator.languages[0],
      ]);
      const browserLang = /^zh/i.test(chosen[2]) ? 'zh' : 'en';
      check(chosen[0] === '100' && chosen[1] === browserLang, `pace and language are ${chosen[0]} and ${chosen[1]} in a browser speaking ${chosen[2]}`);
    },
  });
}

// ---- the best games kept in the browser

// A game played to its tick and ended, kept like any other.
async function playKept(gamePage, ticks = 2) {
  const before = await gamePage.page.evaluate((t) => {
    const n = window.fliplinePage.games;
    window.fliplinePage.start(['--seed', '9', '--lang', 'en', '--ticks', String(t)]);
    return n;
  }, ticks);
  await gamePage.runUntil('the kept game', (n) => window.fliplinePage.games > n && window.fliplinePage.state === 'ended', before, 200);
}

// The damaged record is set aside under a key of its own each time: none
// set aside before is overwritten, however close in time. A NUL (which the
// record never holds) makes it damaged, as in the terminal, and it is set
// aside whole; so is a record larger than any the terminal reads.
cases.push({
  name: 'damaged records are each set aside whole, under keys of their own',
  query: '?seed=1&lang=en&ticks=2',
  async run(gamePage) {
    await gamePage.runUntil('the first game', () => window.fliplinePage.status !== null);
    const good = await gamePage.page.evaluate(() => localStorage.getItem('flipline.scores'));
    check(good !== null && (await keptGames(gamePage)).length === 1, `the first game was not kept: ${JSON.stringify(good)}`);
    const gameLine = good.split('\n').find((line) => /^[0-9]{4}-/.test(line));
    const damaged = [
      ['not a record', 'not a record', /does not start with/],
      ['a NUL after a game', `${good}\u0000${gameLine}\n`, /line [0-9]+ is no game/],
      ['a NUL in a game', good.replace(gameLine, gameLine.replace(' ', '\u0000')), /line [0-9]+ is no game/],
      ['too large', `${good}#${'x'.repeat(1 << 20)}\n`, /larger than 1048576 bytes/],
      ['not a record again', 'not a record', /does not start with/],
    ];
    for (const [what, text, why] of damaged) {
      await gamePage.page.evaluate((t) => localStorage.setItem('flipline.scores', t), text);
      await gamePage.page.evaluate(() => {
        document.getElementById('message').textContent = '';
      });
      await playKept(gamePage);
      const message = await gamePage.text('#message');
      check(why.test(message) && /set aside as flipline\.scores\.damaged-/.test(message), `${what}: the page says ${JSON.stringify(message)}`);
      const games = await keptGames(gamePage);
      check(games !== null && games.length === 1, `${what}: the new record holds ${JSON.stringify(games)}`);
    }
    const aside = await gamePage.page.evaluate(() => {
      const values = [];
      for (let i = 0; i < localStorage.length; i++) {
        const key = localStorage.key(i);
        if (key.startsWith('flipline.scores.damaged')) values.push(localStorage.getItem(key));
      }
      return values;
    });
    for (const [what, text] of damaged) {
      const copies = aside.filter((value) => value === text).length;
      const want = damaged.filter(([, t]) => t === text).length;
      check(copies === want, `${what}: ${copies} copies set aside whole, not ${want} (${aside.length} set aside)`);
    }
  },
});

// A record too large to be set aside stops every game from being kept
// until the player clears it; clearing asks first.
cases.push({
  name: 'a record too large to set aside is cleared from the page, after a confirmation',
  query: '?seed=1&lang=en&ticks=2',
  async run(gamePage) {
    await gamePage.runUntil('the first game', () => window.fliplinePage.status !== null);
    const huge = 'x'.repeat(4600000);
    await gamePage.page.evaluate((t) => localStorage.setItem('flipline.scores', t), huge);
    await playKept(gamePage);
    const message = await gamePage.text('#message');
    check(/not kept/.test(message) && /Clear best games/.test(message), `the page says ${JSON.stringify(message)}`);
    await gamePage.click('#best');
    for (const answer of ['dismiss', 'accept']) {
      const asked = new Promise((resolve) =>
        gamePage.page.once('dialog', (dialog) => {
          resolve(dialog.message());
          return dialog[answer]();
        }),
      );
      await gamePage.click('#clear-scores');
      const question = await asked;
      check(/cannot be undone/.test(question), `the page asks ${JSON.stringify(question)}`);
      // The page says when it has cleared the record (under the lock).
      if (answer === 'accept') {
        await gamePage.runUntil('the clearing', () => /removed/.test(document.getElementById('message').textContent), null, 100);
      } else {
        await gamePage.advance(500);
      }
      const left = await gamePage.page.evaluate(() => localStorage.getItem('flipline.scores')?.length ?? 0);
      check(left === (answer === 'accept' ? 0 : huge.length), `after the question was ${answer}ed ${left} characters are left`);
    }
    await playKept(gamePage);
    const games = await keptGames(gamePage);
    check(games !== null && games.length === 1, `after the clearing the record holds ${JSON.stringify(games)}`);
    const shown = await gamePage.text('#scores');
    check(/The best games/.test(shown), `the best games shown are ${JSON.stringify(shown)}`);
  },
});

// Two tabs of the page end games at the same moment, round after round:
// every game is kept, none written over by the other tab's.
// Both tabs in sight: a tab out of sight would start its games paused.
const inSight = (page) =>
  page.evaluateOnNewDocument(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    window.addEventListener('visibilitychange', (event) => event.stopImmediatePropagation(), true);
  });
cases.push({
  name: 'two tabs ending games at once keep every game',
  query: '?seed=1&lang=en&ticks=2',
  prepare: inSight,
  async run(gamePage) {
    const other = await GamePage.open(browser, base, '?seed=2&lang=en&ticks=2', { shared: gamePage, prepare: inSight });
    try {
      const pages = [gamePage, other];
      // Every page's clock runs until both are done: a tab that stood still
      // holding the lock would hold up the other.
      const runBoth = async (what, condition, args) => {
        const deadline = Date.now() + 150000;
        while (!(await Promise.all(pages.map((p, i) => p.page.evaluate(condition, args[i])))).every(Boolean)) {
          for (const p of pages) if (p.errors.length > 0) throw new Error(`the page failed: ${p.errors[0]}`);
          if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
          await Promise.all(pages.map((p) => p.advance(200)));
        }
      };
      const keptAndFree = (n) =>
        window.fliplinePage.status !== null &&
        window.fliplinePage.games > n &&
        window.fliplinePage.state === 'ended' &&
        Object.keys(window.fliplinePage.game.fliplineHeld).length === 0;
      await runBoth('the first games', keptAndFree, [0, 0]);
      const rounds = 25;
      for (let round = 0; round < rounds; round++) {
        const before = await Promise.all(
          pages.map((p) =>
            p.page.evaluate(() => {
              const n = window.fliplinePage.games;
              window.fliplinePage.start(['--seed', '9', '--lang', 'en', '--ticks', '2']);
              return n;
            }),
          ),
        );
        await runBoth('the kept games', keptAndFree, before);
        if (process.env.FLIPLINE_WEB_DEBUG) console.log(round, (await keptGames(gamePage))?.length, (await keptGames(other))?.length);
      }
      const games = await keptGames(gamePage);
      const want = 2 + 2 * rounds;
      check(games?.length === want, `${games?.length ?? 0} games kept, not ${want}`);
      for (const p of pages) {
        const message = await p.text('#message');
        check(message === '', `a tab says ${JSON.stringify(message)}`);
      }
    } finally {
      await other.close();
    }
  },
});

// A game that starts in a hidden tab starts paused, the pause recorded, or
// waits on its start screen, which a key ends: no tick passes hidden.
cases.push({
  name: 'a game started in a hidden tab starts paused',
  query: '?seed=2&lang=en',
  prepare: (page) =>
    page.evaluateOnNewDocument(() => Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true })),
  async run(gamePage) {
    await gamePage.runUntil('the pause', () => window.fliplinePage.state === 'waiting', null, 200);
    const paused = await gamePage.tick();
    await gamePage.advance(3000);
    const startScreen = await gamePage.page.evaluate(() => {
      const buffer = window.fliplinePage.term.buffer.active;
      for (let row = 0; row < buffer.length; row++) {
        if (/press a key/i.test(buffer.getLine(row).translateToString())) return true;
      }
      return false;
    });
    check((await gamePage.tick()) === paused && paused <= 2, `ticks passed hidden: ${paused} to ${await gamePage.tick()}`);
    await gamePage.page.evaluate(() => delete document.visibilityState);
    await gamePage.page.keyboard.press('x');
    await gamePage.advance(1000);
    check((await gamePage.tick()) > paused + 1, 'the game did not go on after a key');
    await gamePage.page.evaluate(() => window.fliplinePage.stop());
    await gamePage.ended();
    const recording = await gamePage.call('flipline_recording');
    check(startScreen || /^[0-9]+ type space$/m.test(recording), `the pause is not recorded:\n${recording}`);
  },
});

// The page's messages name the file the player opened, and ask for nothing
// the page has no place for.
for (const [name, text, said] of [
  ['no seed.keys', '10 type x\n', /'no seed\.keys' names no seed.*# seed N/],
  ['-dash.keys', 'garbage\n', /'\.\/-dash\.keys': line 1/],
]) {
  cases.push({
    name: `a key script "${name}" is named in the page's message`,
    query: '?seed=3&lang=en',
    async run(gamePage) {
      await gamePage.started();
      await gamePage.openScript(name, text);
      await gamePage.runUntil('the refusal', () => /flipline/.test(document.getElementById('message').textContent), null, 200);
      const message = await gamePage.text('#message');
      check(said.test(message) && !/--seed|opened/.test(message), `the page says ${JSON.stringify(message)}`);
      await gamePage.checkNewGameStarts('the refused script');
    },
  });
}

// ---- the page fits the window

// What the window shows of the page: whether it scrolls, the boxes of the
// terminal, the touch keys and each control, and the font.
function layoutNow(gamePage) {
  return gamePage.page.evaluate(() => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const scroller = document.scrollingElement;
    const controls = [...document.querySelectorAll('#controls button, #controls select, #controls input[type=range], #controls .file-button, #pad button')];
    return {
      scroll: { width: scroller.scrollWidth, height: scroller.scrollHeight },
      fitted: window.fliplinePage.fitted,
      fontSize: window.fliplinePage.term.options.fontSize,
      cells: [window.fliplinePage.term.cols, window.fliplinePage.term.rows],
      terminal: box(document.getElementById('terminal')),
      screen: box(document.querySelector('#terminal .xterm-screen')),
      controls: controls.map((el) => ({ name: el.id || el.dataset.key || el.textContent.trim(), ...box(el) })),
    };
  });
}

// The layouts in which the page would still fit with the terminal's font
// one step larger (none may: the font is the largest that fits).
function fitsOneStepLarger(gamePage) {
  return gamePage.page.evaluate(() => {
    const page = window.fliplinePage;
    const size = page.term.options.fontSize;
    const fits = [];
    for (const layout of page.layouts) {
      page.layOut(layout, size + 1);
      const scroller = document.scrollingElement;
      if (scroller.scrollHeight <= scroller.clientHeight && scroller.scrollWidth <= scroller.clientWidth) fits.push(layout);
    }
    page.fit();
    return fits;
  });
}

async function checkFits(gamePage, what, win) {
  // The page lays itself out again at the window's change: the mark is
  // the size it last fitted.
  await gamePage.runUntil(
    `the layout of ${what}`,
    ({ width, height }) => window.fliplinePage.fitted?.width === width && window.fliplinePage.fitted?.height === height,
    win,
    100,
  );
  const now = await layoutNow(gamePage);
  const { terminal } = now;
  check(now.scroll.width <= win.width && now.scroll.height <= win.height, `${what}: the page scrolls (${now.scroll.width} x ${now.scroll.height})`);
  check(now.cells.join('x') === '60x37', `${what}: the terminal has ${now.cells.join(' x ')} cells`);
  const inside = (b) => b.left >= 0 && b.top >= 0 && b.right <= win.width && b.bottom <= win.height && b.width > 0;
  check(inside(terminal) && inside(now.screen), `${what}: the terminal ${JSON.stringify(terminal)} is not all in the window`);
  check(
    now.screen.right <= terminal.right && now.screen.bottom <= terminal.bottom,
    `${what}: the cells ${JSON.stringify(now.screen)} overflow the terminal's box ${JSON.stringify(terminal)}`,
  );
  const hidden = now.controls.filter((c) => !inside(c)).map((c) => c.name);
  check(hidden.length === 0, `${what}: ${hidden.join(', ')} not in the window`);
  const larger = await fitsOneStepLarger(gamePage);
  check(larger.length === 0, `${what}: font ${now.fontSize} px, yet ${now.fontSize + 1} px fits too (${larger.join(', ')})`);
  console.log(
    `        ${what}: ${now.fitted.layout}, font ${now.fontSize} px, terminal ${Math.round(terminal.width)} x ${Math.round(terminal.height)} at ${Math.round(terminal.left)}, ${Math.round(terminal.top)}`,
  );
}

const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
for (const viewport of [
  { width: 1920, height: 1080 },
  { width: 1366, height: 768 },
  kPhone,
]) {
  const size = `${viewport.width} x ${viewport.height}${viewport.isMobile ? ' (a phone)' : ''}`;
  cases.push({
    name: `the page fits ${size} and turned on its side, the terminal as large as fits`,
    query: '?seed=1&lang=en',
    prepare: (page) => page.setViewport(viewport),
    async run(gamePage) {
      await checkFits(gamePage, size, viewport);
      const turned = { ...viewport, width: viewport.height, height: viewport.width, isLandscape: true };
      await gamePage.page.setViewport(turned);
      await checkFits(gamePage, `${size} turned`, turned);
    },
  });
}

// The help beside the game (wide) or behind its button under it (narrow),
// in the page's language, which it follows; opening it under the game
// scrolls the page and leaves the terminal as it was.
for (const [viewport, shown] of [
  [{ width: 1366, height: 768 }, true],
  [kPhone, false],
]) {
  cases.push({
    name: `the help at ${viewport.width} x ${viewport.height}, in the language of the page`,
    query: '?seed=1&lang=zh',
    prepare: (page) => page.setViewport(viewport),
    async run(gamePage) {
      await gamePage.runUntil('the layout', (width) => window.fliplinePage.fitted?.width === width, viewport.width, 100);
      const help = () =>
        gamePage.page.evaluate(() => ({
          open: document.getElementById('help').open,
          text: document.getElementById('help').textContent,
          font: window.fliplinePage.term.options.fontSize,
        }));
      const first = await help();
      check(first.open === shown, `the help is ${first.open ? 'open' : 'closed'}`);
      for (const word of ['按键', '会伤人的', '有帮助的', '天赋', '﹝血﹞', '小无敌', 'F1', 'Esc']) {
        check(first.text.includes(word), `the Chinese help has no ${word}`);
      }
      await gamePage.page.select('#lang', 'en');
      if (!shown) await gamePage.click('#help-title');
      const then = await help();
      check(then.open && then.font === first.font, `the help opened: ${JSON.stringify({ open: then.open, font: then.font })}`);
      for (const word of ['Keys', 'What hurts', 'What helps', 'Talents', '﹝HP﹞', 'Shield', 'F1', 'Esc']) {
        check(then.text.includes(word), `the English help has no ${word}`);
      }
    },
  });
}

// The best games whole: every column in the box; a narrow window scrolls
// the table inside its own box.
for (const viewport of [{ width: 1366, height: 768 }, kPhone]) {
  cases.push({
    name: `the best games whole at ${viewport.width} x ${viewport.height}`,
    query: '?seed=1&lang=en&ticks=2',
    prepare: (page) => page.setViewport(viewport),
    async run(gamePage) {
      await gamePage.runUntil('the first game', () => window.fliplinePage.status !== null);
      await playKept(gamePage);
      await gamePage.click('#best');
      const shown = await gamePage.page.evaluate(() => {
        const pre = document.getElementById('scores');
        const r = pre.getBoundingClientRect();
        return {
          text: pre.textContent,
          want: window.fliplinePage.game.ccall('flipline_scores', 'string', [], []),
          scrollWidth: pre.scrollWidth,
          clientWidth: pre.clientWidth,
          overflow: getComputedStyle(pre).overflowX,
          left: r.left,
          right: r.right,
          page: document.scrollingElement.scrollWidth,
        };
      });
      check(/^ +2 /m.test(shown.text) && shown.text === shown.want, `the best games shown are ${JSON.stringify(shown.text)}`);
      check(shown.left >= 0 && shown.right <= viewport.width && shown.page <= viewport.width, `the table's box ${shown.left} to ${shown.right} leaves the window`);
      const whole = shown.scrollWidth <= shown.clientWidth;
      if (viewport.isMobile) check(whole || shown.overflow === 'auto', `the table is cut off at ${shown.clientWidth} of ${shown.scrollWidth} pixels`);
      else check(whole, `the table is cut off at ${shown.clientWidth} of ${shown.scrollWidth} pixels`);
    },
  });
}

// ---- after a click on a control the keys are the game's again

for (const [control, once, newGame] of [
  ['#new-game', (before, after) => after.games === before.games + 1, true],
  ['#best', (before, after) => after.scores !== before.scores, false],
  ['#help-title', (before, after) => after.help !== before.help, false],
]) {
  cases.push({
    name: `space after a click on ${control} pauses the game and presses nothing`,
    query: '?seed=2&lang=en',
    async run(gamePage) {
      const seen = () =>
        gamePage.page.evaluate(() => ({
          games: window.fliplinePage.games,
          scores: document.getElementById('scores-box').hidden,
          help: document.getElementById('help').open,
        }));
      await gamePage.started();
      const before = await seen();
      await gamePage.click(control);
      await gamePage.playing(`the game after ${control}`, newGame ? before.games : before.games - 1);
      await gamePage.page.keyboard.press('Space');
      await gamePage.advance(300);
      const after = await seen();
      const state = await gamePage.page.evaluate(() => window.fliplinePage.state);
      check(once(before, after), `${control} was pressed ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
      check(state === 'waiting', `space did not pause the game: the page is ${state}`);
    },
  });
}

// ---- the keys of the game's help and of quitting are the game's

cases.push({
  name: "F1, ?, q and Esc go to the game, F1 not to the browser's help",
  query: '?seed=2&lang=en',
  async run(gamePage) {
    await gamePage.started();
    await gamePage.page.evaluate(() => {
      window.sent = [];
      const game = window.fliplinePage.game;
      const send = game.fliplineSend;
      game.fliplineSend = (kind, key) => {
        window.sent.push(`${kind} ${key}`);
        send(kind, key);
      };
      // After the page's own handler: whether it kept the key from the browser.
      window.kept = [];
      window.addEventListener('keydown', (event) => window.kept.push(`${event.key} ${event.defaultPrevented}`));
    });
    for (const key of ['F1', '?', 'q', 'Escape']) {
      await gamePage.page.keyboard.press(key);
      await gamePage.advance(100);
    }
    const { sent, kept } = await gamePage.page.evaluate(() => ({ sent: window.sent, kept: window.kept }));
    for (const key of ['F1', '?', 'q', 'Escape']) {
      check(sent.includes(`press ${key}`) && sent.includes(`release ${key}`), `${key} was not sent to the game: ${JSON.stringify(sent)}`);
      check(kept.includes(`${key} true`), `${key} went on to the browser: ${JSON.stringify(kept)}`);
    }
  },
});

// ---- the language of the browser

// navigator.languages as the page sees it.
const speaking = (languages) => (page) =>
  page.evaluateOnNewDocument((list) => {
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => list, configurable: true });
    Object.defineProperty(Navigator.prototype, 'language', { get: () => list[0] ?? '', configurable: true });
  }, languages);
for (const [languages, query, want] of [
  [['en-US', 'en'], '', 'en'],
  [['zh-TW', 'en'], '', 'zh'],
  [['fr-FR', 'zh-CN'], '', 'en'],
  [[], '', 'zh'],
  [['en-US'], '&lang=zh', 'zh'],
]) {
  cases.push({
    name: `a browser speaking ${JSON.stringify(languages)}${query ? ` with ${query.slice(1)}` : ''} plays in ${want}`,
    query: `?seed=7&ticks=40${query}`,
    prepare: speaking(languages),
    async run(gamePage) {
      await gamePage.runUntil('the end of the first game', () => window.fliplinePage.status !== null, null, 2000);
      const got = await gamePage.text('#screen');
      const screen = headless('--seed', '7', '--lang', want, '--ticks', '40', '--print', 'screen');
      check(got === screen, `the screens differ, ${firstDifference(got, screen)}`);
      check((await gamePage.page.$eval('#lang', (select) => select.value)) === want, 'the language chosen is not the game\'s');
    },
  });
}

// ---- a game shared as an address

// The key script in a shared address's fragment.
function sharedScript(address) {
  const fragment = new URL(address).hash;
  check(fragment.startsWith('#replay='), `the address ${printable(address)} shares no game`);
  return zlib.gunzipSync(Buffer.from(fragment.slice('#replay='.length), 'base64url')).toString('utf8');
}

cases.push({
  name: 'a game played, shared as an address and replayed from it to the runner\'s last screen',
  query: '?seed=12&lang=en',
  async run(gamePage) {
    const { keyboard } = gamePage.page;
    await gamePage.started();
    for (const step of [
      () => keyboard.down('ArrowUp'),
      150,
      () => keyboard.up('ArrowUp'),
      600,
      () => keyboard.down('ArrowDown'),
      300,
      () => keyboard.up('ArrowDown'),
      () => keyboard.down('ArrowRight'),
      400,
      () => keyboard.up('ArrowRight'),
      500,
    ]) {
      if (typeof step === 'number') await gamePage.advance(step);
      else await step();
    }
    await gamePage.page.evaluate(() => window.fliplinePage.stop());
    await gamePage.ended();
    const recording = await gamePage.call('flipline_recording');
    check(holdLines(recording).length >= 4, `the recording holds too few arrows:\n${recording}`);
    await gamePage.click('#share');
    await gamePage.runUntil('the address', () => document.getElementById('share-link').value !== '', null, 100);
    const address = await gamePage.page.$eval('#share-link', (input) => input.value);
    check(sharedScript(address) === recording, `the address holds another script than the recording:\n${sharedScript(address)}`);
    const file = await gamePage.page.evaluate(async () => {
      const link = document.getElementById('share-file');
      return { name: link.download, text: await (await fetch(link.href)).text() };
    });
    check(/^flipline-12\.keys$/.test(file.name) && file.text === recording, `the key script offered is ${JSON.stringify(file)}`);

    const keysFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'flipline-web-')), file.name);
    scratch.push(path.dirname(keysFile));
    fs.writeFileSync(keysFile, file.text);
    const wanted = references('--keys', keysFile, '--lang', 'en', '--print', 'screen');
    const shared = await GamePage.open(browser, base, new URL(address).hash, { prepare: speaking(['en-US']) });
    try {
      await shared.runUntil('the replay', () => window.fliplinePage.status !== null);
      const status = await shared.page.evaluate(() => window.fliplinePage.status);
      const message = await shared.text('#message');
      check(status === 0 && message === '', `the replay ended with status ${status}: ${JSON.stringify(message)}`);
      const got = await shared.call('flipline_screen_text');
      for (const [what, want] of wanted) check(got === want, `the screens of the page and ${what} differ, ${firstDifference(got, want)}`);
      // The game replayed is the one the page shares on.
      const again = await shared.page.evaluate(() => window.fliplinePage.script);
      check(again === recording, 'the replayed page shares another script');
    } finally {
      await shared.close();
    }
  },
});

// An address pasted into a page that is open replays its game there, in
// the language its script names, or else in the page's.
for (const [what, script, words] of [
  ['no language', '# seed 3\n5 hold U\n9 hold -\n30 hold D\n34 hold -\n60 end\n', ['--lang', 'en']],
  ['its language', '# seed 3\n# args: --lang zh\n5 hold U\n9 hold -\n60 end\n', []],
]) {
  cases.push({
    name: `an address pasted into an open page replays its game, a script naming ${what}`,
    query: '?seed=1&lang=en',
    prepare: speaking(['en-US']),
    async run(gamePage) {
      await gamePage.started();
      const fragment = `#replay=${zlib.gzipSync(Buffer.from(script)).toString('base64url')}`;
      const before = await gamePage.page.evaluate((hash) => {
        const games = window.fliplinePage.games;
        location.hash = hash;
        return games;
      }, fragment);
      await gamePage.runUntil('the replay', (n) => window.fliplinePage.games > n && window.fliplinePage.state === 'ended', before);
      const keysFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'flipline-web-')), 'pasted.keys');
      scratch.push(path.dirname(keysFile));
      fs.writeFileSync(keysFile, script);
      const want = headless('--keys', keysFile, ...words, '--print', 'screen');
      const got = await gamePage.call('flipline_screen_text');
      check(got === want, `the screens differ, ${firstDifference(got, want)}`);
    },
  });
}

// A key script longer than any page replays from an address is offered as
// its file alone.
cases.push({
  name: 'a key script too long for an address is shared as a file alone',
  query: '?seed=1&lang=en&ticks=2',
  async run(gamePage) {
    await gamePage.runUntil('the first game', () => window.fliplinePage.status !== null);
    const long = `# seed 1\n#${'x'.repeat(1 << 20)}\n1 end\n`;
    await gamePage.page.evaluate((text) => {
      window.fliplinePage.script = text;
    }, long);
    await gamePage.click('#share');
    await gamePage.runUntil('the shared file', () => !document.getElementById('share-box').hidden, null, 100);
    const shared = await gamePage.page.evaluate(async () => ({
      address: document.getElementById('share-link').value,
      shown: document.getElementById('share-link').getClientRects().length > 0,
      said: document.getElementById('share-what').textContent,
      file: await (await fetch(document.getElementById('share-file').href)).text(),
    }));
    check(
      shared.address === '' && !shared.shown && /longer than/.test(shared.said),
      `the page shares an address of ${shared.address.length} characters${shared.shown ? ', shown' : ''}, saying ${JSON.stringify(shared.said)}`,
    );
    check(shared.file === long, 'the file offered is not the key script');
  },
});

// An address that holds no game the page can replay: a plain message, and
// the page plays as it does without one.
const packed = (bytes) => zlib.gzipSync(bytes).toString('base64url');
for (const [what, fragment, said] of [
  ['nothing', '', /cannot be replayed: it is empty/],
  ['no base64url', 'H4sI*AAA', /cannot be replayed: it is not base64url/],
  ['no gzip', Buffer.from('# seed 1\n10 end\n').toString('base64url'), /cannot be replayed: it is not gzip data/],
  ['a cut gzip', packed(Buffer.from('# seed 1\n10 end\n')).slice(0, 20), /cannot be replayed: it is not gzip data/],
  ['too much', packed(Buffer.from(`# seed 1\n#${'x'.repeat(1 << 20)}\n10 end\n`)), /cannot be replayed: it unpacks to more than 1048576 bytes/],
  ['no text', packed(Buffer.from([0x23, 0xff, 0xfe, 0x0a])), /cannot be replayed: it is not text/],
  ['no key script', packed(Buffer.from('hello, world\n')), /shared\.keys/],
]) {
  cases.push({
    name: `an address sharing ${what} says so and the page plays on`,
    query: `#replay=${fragment}`,
    prepare: speaking(['en-US']),
    async run(gamePage) {
      await gamePage.runUntil('the message', () => document.getElementById('message').textContent !== '', null, 200);
      const message = await gamePage.text('#message');
      check(said.test(message), `the page says ${JSON.stringify(message)}`);
      await gamePage.started();
      await gamePage.checkNewGameStarts(`the address sharing ${what}`);
    },
  });
}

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
    gamePage = await GamePage.open(browser, base, testCase.query, { prepare: testCase.prepare ?? null });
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
for (const dir of scratch) fs.rmSync(dir, { recursive: true, force: true });
console.log(`${failed === 0 ? 'all passed' : `${failed} failed`} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failed === 0 ? 0 : 1);
