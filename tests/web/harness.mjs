// What the browser test and the web benchmark share: the builds they need, a veridane-server of
// their own on loopback serving a copy of the web build (with player scripts beside it), Debian's
// chromium driven by puppeteer-core (nothing downloaded) at a phone's viewport, and the game's
// state read from the page's exports.
import {spawn} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const builds = {
  web: path.join(root, 'build/web/play'),
  server: path.join(root, 'build/dev/server/veridane-server'),
  game: path.join(root, 'build/dev/client/veridane'),
  content: path.join(root, 'build/dev/content'),
  browser: process.env.VT_CHROMIUM || '/usr/bin/chromium',
};

// A failure ends the run with its message; what the run started is stopped by its caller.
export class Failure extends Error {}
export function fail(message) {
  throw new Failure(message);
}

// Exits when a needed build is missing, saying which.
export function requireBuilds(names, hint) {
  const what = {web: 'the web build', server: 'the server', game: 'the game', content: 'the packed content',
                browser: 'chromium'};
  for (const name of names) {
    const file = name === 'web' ? path.join(builds.web, 'veridane.wasm') : builds[name];
    if (!fs.existsSync(file)) {
      console.error(`${what[name]} is missing (${file}): ${hint}`);
      process.exit(1);
    }
  }
}

// A copy of the web build in `work`/web with the scripts in its scripts/ folder: the server
// reaches nothing outside its web folder.
export function copyWebBuild(work, scripts) {
  const web = path.join(work, 'web');
  fs.cpSync(builds.web, web, {recursive: true});
  fs.mkdirSync(path.join(web, 'scripts'));
  for (const script of scripts) fs.copyFileSync(script, path.join(web, 'scripts', path.basename(script)));
  return web;
}

// A veridane-server on a free port, serving `web` and the packed content with test accounts under
// a key of its own. Answers {base, testKey, stop}; stop waits for it to end (it writes its store
// as it stops, so its folder may go only then).
export async function startServer(work, web) {
  const testKey = crypto.randomBytes(16).toString('hex');
  fs.writeFileSync(path.join(work, 'server.json'), JSON.stringify({test_provider_key: testKey}));
  const child = spawn(builds.server, ['--listen', '127.0.0.1:0', '--db', path.join(work, 'server.db'), '--content',
                                      builds.content, '--web', web, '--config', path.join(work, 'server.json')],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  const ended = () => child.exitCode !== null || child.signalCode !== null;
  process.on('exit', () => { if (!ended()) child.kill('SIGKILL'); });
  const stop = async () => {
    if (ended()) return;
    const gone = new Promise((done) => child.once('exit', done));
    child.kill('SIGTERM');
    const late = setTimeout(() => child.kill('SIGKILL'), 10000);
    await gone;
    clearTimeout(late);
  };
  const base = await new Promise((resolve, reject) => {
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /listening (http:\/\/\S+)/.exec(seen);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    setTimeout(() => reject(new Error('the server did not start')), 20000);
  }).catch(async (e) => {
    await stop();
    fail(e.message);
  });
  return {base, testKey, stop};
}

// Headless chromium with a profile of its own (nothing cached from an earlier run).
export function launchBrowser() {
  return puppeteer.launch({
    executablePath: builds.browser, headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required'],
  });
}

// A page at a phone's viewport (portrait, touch, the page's own width) whose console lines go to
// `log`, with a DevTools session that sees the network and the main thread's metrics.
export async function phonePage(browser, log) {
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Performance.enable');
  return {page, cdp};
}

// The page's address that plays `script` (a file of the scripts folder) with the test accounts.
export function playAddress(server, script) {
  return `${server.base}/play/?play=scripts/${encodeURIComponent(path.basename(script))}` +
         `&test_account_key=${server.testKey}`;
}

// The game as the page's exports see it: its exit status once it ended, the screen on top, the
// frames it has run, whether a talk box is typing, which of `shown` (player-script paths) are
// showing, and the page's clock (ms since it was opened).
export function gameState(page, shown = []) {
  return page.evaluate((paths) => {
    // The exports themselves: ccall answers with a promise while the game waits for the page.
    const running = window.Module && Module.calledRun && window.vtExit === undefined;
    const isShown = (name) => {
      const size = Module.lengthBytesUTF8(name) + 1;
      const p = Module._malloc(size);
      Module.stringToUTF8(name, p, size);
      const answer = Module._vt_shown(p);
      Module._free(p);
      return answer === 1;
    };
    return {now: performance.now(), exit: window.vtExit, top: running ? Module.UTF8ToString(Module._vt_top_screen()) : '',
            frames: running ? Module._vt_frames() : 0, typing: running ? Module._vt_typing() === 1 : false,
            shown: Object.fromEntries(paths.map((p) => [p, running && isShown(p)]))};
  }, shown);
}

// The main thread's busy time so far (seconds): every task the page ran, the game's frames, the
// canvas and the collector included.
export async function mainThreadSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// A file the game wrote into the page's memory file system, as a Buffer.
export async function readPageFile(page, file) {
  const base64 = await page.evaluate(async (name) => {
    const bytes = Module.FS.readFile(name);
    const url = await new Promise((done) => {
      const reader = new FileReader();
      reader.onload = () => done(reader.result);
      reader.readAsDataURL(new Blob([bytes]));
    });
    return url.split(',')[1];
  }, file);
  return Buffer.from(base64, 'base64');
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A frame is the same when at most this share of its pixels differs visibly: the browser draws
// text with stb_truetype, the desktop with FreeType, so letters' edges differ by a pixel.
export const kMaxDifferentShare = 0.02;
export const kVisibleDifference = 64;

// The share of pixels of two PNG frames (Buffers) whose colour differs by more than
// kVisibleDifference in a channel, worked out by the page; {size} when their sizes differ.
export function frameDifference(page, a, b) {
  const url = (png) => 'data:image/png;base64,' + png.toString('base64');
  return page.evaluate(async (first, second, visible) => {
    const load = (src) => new Promise((done, error) => {
      const img = new Image();
      img.onload = () => done(img);
      img.onerror = error;
      img.src = src;
    });
    const pixels = (img) => {
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const [ia, ib] = [await load(first), await load(second)];
    if (ia.width !== ib.width || ia.height !== ib.height) return {size: `${ia.width}x${ia.height} vs ${ib.width}x${ib.height}`};
    const [pa, pb] = [pixels(ia), pixels(ib)];
    let different = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      if (d > visible) ++different;
    }
    return {share: different / (pa.length / 4)};
  }, url(a), url(b), kVisibleDifference);
}

// `png` with a band of rows painted one colour, worked out by the page: a frame that must not
// pass for the original.
export async function paintBand(page, png, top, height, colour) {
  const base64 = await page.evaluate(async (src, y, h, fill) => {
    const img = new Image();
    await new Promise((done, error) => {
      img.onload = done;
      img.onerror = error;
      img.src = src;
    });
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    g.fillStyle = fill;
    g.fillRect(0, y, img.width, h);
    const blob = await c.convertToBlob({type: 'image/png'});
    const url = await new Promise((done) => {
      const reader = new FileReader();
      reader.onload = () => done(reader.result);
      reader.readAsDataURL(blob);
    });
    return url.split(',')[1];
  }, 'data:image/png;base64,' + png.toString('base64'), top, height, colour);
  return Buffer.from(base64, 'base64');
}
