// What the browser test, the page's picture (scripts/web_screenshot.mjs) and
// the page's timing (bench/web_timing.mjs) share: the site served as a web
// server would, and headless Chromium driven by puppeteer-core.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// puppeteer-core is web/'s (npm ci there), not a package of this folder.
const puppeteer = createRequire(path.join(root, 'web', 'package.json'))('puppeteer-core');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
  '.map': 'application/json',
  '.keys': 'text/plain; charset=utf-8',
};

// Serves the folder on 127.0.0.1 at a free port; resolves to the server.
export function serve(dir) {
  const top = path.resolve(dir);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      name = '/';
    }
    const file = path.join(top, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(top + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Headless Chromium with a profile of its own, which close() removes.
export async function launch(executablePath = '/usr/bin/chromium') {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'flipline-chromium-'));
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    pipe: true,
    userDataDir: profile,
    defaultViewport: { width: 1200, height: 900 },
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A piece of the command line or of a file, quoted in a message: control
// characters as '?', at most 80 characters, then "...".
export function printable(text) {
  const chars = [...String(text)].map((c) => (/[\u0000-\u001f\u007f-\u009f]/.test(c) ? '?' : c));
  return chars.length > 80 ? chars.slice(0, 80).join('') + '...' : chars.join('');
}

// What is wrong with a site folder, or null when it has every file.
export function checkSite(dir) {
  const missing = ['index.html', 'page.js', 'help.js', 'flipline.js', 'flipline.wasm', 'xterm.js', 'xterm.css'].filter(
    (file) => !fs.existsSync(path.join(dir, file)),
  );
  if (missing.length === 0) return null;
  return `"${printable(dir)}" has no ${missing.join(', ')} (cmake --workflow --preset web makes the site)`;
}
