// The browser game's speed in headless Chromium, on the real clock:
//
//   node bench/web_timing.mjs [--site DIR] [--runs N]
//
// - load to first frame: a fresh page (its own browser context, nothing
//   cached) from navigation to xterm having taken the game's first frame in
//   (window.fliplinePage.firstFrameMs, performance.now() from navigation);
// - a tick: the whole demo with --no-sleep (no pause between ticks), its
//   ticks over the time fliplinePage.start() took, measured in the page with
//   performance.now(): the game's ticks and its frames handed to xterm;
//   then also until xterm has parsed every frame (term.write's callback of
//   an empty write after them), which --no-sleep leaves queued until the
//   game ends. Drawing is not in either: xterm draws at animation frames.
// DIR defaults to build-web/site. Each figure is given for every run, and
// their median.
import path from 'node:path';
import { checkSite, launch, root, serve } from '../tests/web/browser_lib.mjs';

const options = { site: path.join(root, 'build-web', 'site'), runs: '3' };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error('usage: node bench/web_timing.mjs [--site DIR] [--runs N]');
    process.exit(2);
  }
  options[name] = process.argv[i + 1];
}
const runs = Number(options.runs);
if (!/^[1-9][0-9]?$/.test(options.runs)) {
  console.error('web_timing: --runs takes a whole number from 1 to 99');
  process.exit(2);
}
const problem = checkSite(options.site);
if (problem) {
  console.error(`web_timing: ${problem}`);
  process.exit(1);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serve(options.site);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const chromium = await launch();
try {
  const firstFrames = [];
  const ticks = [];
  const parsedTicks = [];
  for (let run = 0; run < runs; run++) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${base}?seed=1&lang=zh&ticks=1`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.fliplinePage.status !== null && window.fliplinePage.firstFrameMs !== null, {
      timeout: 120000,
    });
    firstFrames.push(await page.evaluate(() => window.fliplinePage.firstFrameMs));
    const demo = await page.evaluate(async () => {
      const begun = performance.now();
      await window.fliplinePage.start(['--demo', '--no-sleep', '--lang', 'zh']);
      const played = performance.now();
      await new Promise((resolve) => window.fliplinePage.term.write('', resolve));
      const parsed = performance.now();
      return { ms: played - begun, parsedMs: parsed - begun, ticks: window.fliplinePage.game.fliplineTick };
    });
    ticks.push(demo.ms / demo.ticks);
    parsedTicks.push(demo.parsedMs / demo.ticks);
    console.log(
      `run ${run + 1}: first frame ${firstFrames.at(-1).toFixed(0)} ms after navigation; ` +
        `demo ${demo.ticks} ticks in ${demo.ms.toFixed(0)} ms, ${(demo.ms / demo.ticks).toFixed(3)} ms a tick; ` +
        `parsed by xterm after ${demo.parsedMs.toFixed(0)} ms, ${(demo.parsedMs / demo.ticks).toFixed(3)} ms a tick`,
    );
    await context.close();
  }
  console.log(
    `median: first frame ${median(firstFrames).toFixed(0)} ms; ${median(ticks).toFixed(3)} ms a tick, ` +
      `${median(parsedTicks).toFixed(3)} ms a tick with xterm's parsing`,
  );
} finally {
  await chromium.close();
  server.close();
}
