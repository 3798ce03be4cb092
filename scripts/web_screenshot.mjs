// Makes docs/web.png: the browser page in headless Chromium, the demo
// standing at a tick (the same one as docs/screenshot.png's, by default).
//
//   node scripts/web_screenshot.mjs [--site DIR] [--tick N] [--out FILE]
//
// DIR defaults to build-web/site (cmake --workflow --preset web). The page
// runs on virtual time, so the picture is of that tick whatever the machine
// is doing. The game's Chinese texts need a font that has them
// (fonts-wqy-zenhei, installed by scripts/setup.sh --test-tools).
import path from 'node:path';
import { checkSite, launch, root, serve } from '../tests/web/browser_lib.mjs';

const options = { site: path.join(root, 'build-web', 'site'), tick: '5640', out: path.join(root, 'docs', 'web.png') };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error('usage: node scripts/web_screenshot.mjs [--site DIR] [--tick N] [--out FILE]');
    process.exit(2);
  }
  options[name] = process.argv[i + 1];
}
if (!/^[1-9][0-9]{0,6}$/.test(options.tick)) {
  console.error('web_screenshot: --tick takes a whole number from 1 to 9999999');
  process.exit(2);
}
const problem = checkSite(options.site);
if (problem) {
  console.error(`web_screenshot: ${problem}`);
  process.exit(1);
}

const server = await serve(options.site);
const chromium = await launch();
try {
  const page = await chromium.browser.newPage();
  await page.setViewport({ width: 1100, height: 820, deviceScaleFactor: 1 });
  const cdp = await page.createCDPSession();
  // A first game of one tick, then the demo up to the tick, on virtual time.
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=1&lang=zh&ticks=1`, { waitUntil: 'load' });
  await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'pause' });
  const advance = async (ms) => {
    const expired = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'pauseIfNetworkFetchesPending', budget: ms });
    await expired;
  };
  const until = async (what, condition) => {
    const deadline = Date.now() + 300000;
    while (!(await page.evaluate(condition))) {
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await advance(20000);
    }
  };
  await until('the first game', () => window.fliplinePage.status !== null);
  await page.evaluate((tick) => {
    window.fliplinePage.status = null;
    window.fliplinePage.start(['--demo', '--lang', 'zh', '--ticks', tick]);
  }, options.tick);
  await until('the demo at its tick', () => window.fliplinePage.status !== null);
  await page.evaluate(async () => {
    // The summary line, and no focus ring in the picture.
    document.activeElement?.blur();
    await document.fonts.ready;
  });
  await advance(200);
  const box = await (await page.$('main')).boundingBox();
  await page.screenshot({
    path: options.out,
    clip: { x: 0, y: 0, width: Math.ceil(box.x + box.width + 12), height: Math.ceil(box.y + box.height + 12) },
  });
  console.log(`web_screenshot: ${options.out}`);
} finally {
  await chromium.close();
  server.close();
}
