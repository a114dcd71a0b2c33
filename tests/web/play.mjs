// The browser build in a real browser: Debian's chromium, headless, driven over the DevTools
// protocol (puppeteer-core with the system browser; nothing is downloaded). A veridane-server of
// its own serves the page, the content and the backend on loopback; the page plays a player
// script at a phone's viewport through the desktop's runner, and the last frame is compared with
// the desktop's frame of the same script.
//
//   node play.mjs [--script FILE] [--out DIR]
// Paths default to the dev and web presets' builds. Exits 0 when the script passed, the game
// reached the lobby and the frames agree; prints what the page fetched and how long it took.
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import crypto from 'node:crypto';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const script = path.resolve(option('--script', path.join(root, 'tests/e2e/prologue_to_lobby.play')));
const out = path.resolve(option('--out', path.join(root, 'build/web/test')));
const webBuild = path.join(root, 'build/web/play');
const server = path.join(root, 'build/dev/server/veridane-server');
const game = path.join(root, 'build/dev/client/veridane');
const content = path.join(root, 'build/dev/content');
const browserPath = process.env.VT_CHROMIUM || '/usr/bin/chromium';
// A frame is the same when at most this share of its pixels differs visibly: the browser draws
// text with stb_truetype, the desktop with FreeType, so letters' edges differ by a pixel.
const kMaxDifferentShare = 0.02;
const kVisibleDifference = 64;
const kTimeoutMs = 8 * 60 * 1000;

for (const [what, file] of [['the web build', path.join(webBuild, 'veridane.wasm')], ['the server', server],
                            ['the game', game], ['the packed content', content], ['chromium', browserPath]]) {
  if (!fs.existsSync(file)) {
    console.error(`web test: ${what} is missing (${file}): build the dev and web presets (scripts/web)`);
    process.exit(1);
  }
}
fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(out, {recursive: true});
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vt-web-'));

// A failure ends the run; what it started is stopped and its folder removed (run's caller).
class Failure extends Error {}
function fail(message) {
  throw new Failure(message);
}
let backend = null;
// The server writes its store as it stops, so its folder goes only once it has ended.
async function stopServer() {
  if (backend === null || backend.exitCode !== null || backend.signalCode !== null) return;
  const ended = new Promise((done) => backend.once('exit', done));
  backend.kill('SIGTERM');
  const late = setTimeout(() => backend.kill('SIGKILL'), 10000);
  await ended;
  clearTimeout(late);
}
process.on('exit', () => { if (backend !== null && backend.exitCode === null) backend.kill('SIGKILL'); });

async function run() {
  // The desktop's frame of the same script: the reference.
  const desktopShot = path.join(out, 'desktop.png');
  try {
    execFileSync(game, ['--headless', '--play', script, '--data-dir', path.join(work, 'desktop'), '--screenshot',
                        desktopShot],
                 {stdio: ['ignore', 'ignore', 'inherit'], timeout: kTimeoutMs,
                  env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy'}});
  } catch (e) {
    fail(`the desktop run of ${path.basename(script)} failed: ${e.message}`);
  }

  // The page is served from a copy of the build with the script beside it: the server reaches
  // nothing outside its web folder.
  const web = path.join(work, 'web');
  fs.cpSync(webBuild, web, {recursive: true});
  fs.mkdirSync(path.join(web, 'scripts'));
  fs.copyFileSync(script, path.join(web, 'scripts', path.basename(script)));
  const testKey = crypto.randomBytes(16).toString('hex');
  fs.writeFileSync(path.join(work, 'server.json'), JSON.stringify({test_provider_key: testKey}));
  backend = spawn(server, ['--listen', '127.0.0.1:0', '--db', path.join(work, 'server.db'), '--content', content,
                                 '--web', web, '--config', path.join(work, 'server.json')],
                        {stdio: ['ignore', 'pipe', 'inherit']});
  const base = await new Promise((resolve, reject) => {
    let seen = '';
    backend.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /listening (http:\/\/\S+)/.exec(seen);
      if (m) resolve(m[1]);
    });
    backend.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    setTimeout(() => reject(new Error('the server did not start')), 20000);
  }).catch((e) => fail(e.message));

  let status = 1;
  const browser = await puppeteer.launch({
    executablePath: browserPath, headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    // A phone: portrait, touch, the page's own width.
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    const log = [];
    page.on('console', (m) => log.push(m.text()));
    page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let fetched = 0;
    let fetchedAtTitle = null;
    cdp.on('Network.loadingFinished', (e) => { fetched += e.encodedDataLength; });

    const address = `${base}/play/?play=scripts/${encodeURIComponent(path.basename(script))}&test_account_key=${testKey}`;
    const opened = Date.now();
    await page.goto(address, {waitUntil: 'domcontentloaded'});
    const screens = [];
    const story = {start: null, end: null};
    const cpuAt = async (frames) => {
      const {metrics} = await cdp.send('Performance.getMetrics');
      return {frames, seconds: metrics.find((m) => m.name === 'TaskDuration').value};
    };
    await cdp.send('Performance.enable');
    let lobbyAfterPrologue = false;
    let titleMs = null;
    const deadline = opened + kTimeoutMs;
    for (;;) {
      const state = await page.evaluate(() => {
        // The exports themselves: ccall answers with a promise while the game waits for the page.
        const running = window.Module && Module.calledRun && window.vtExit === undefined;
        let lobby = 0;
        if (running) {
          const path = Module._malloc(16);
          Module.stringToUTF8('UILobby', path, 16);
          lobby = Module._vt_shown(path);
          Module._free(path);
        }
        return {exit: window.vtExit, top: running ? Module.UTF8ToString(Module._vt_top_screen()) : '', lobby,
                frames: running ? Module._vt_frames() : 0};
      });
      // What the story screen's frames cost the page's main thread (the game, the page and the
      // canvas), from its first frame on top to the first screen after the prologue.
      if (state.top === 'UIScriptOption' && story.start === null) story.start = await cpuAt(state.frames);
      if (story.start !== null && story.end === null && ['UIFade', 'UITutorialInput'].includes(state.top)) {
        story.end = await cpuAt(state.frames);
      }
      if (state.top && screens[screens.length - 1] !== state.top) screens.push(state.top);
      // The lobby counts once the prologue's story has been seen: under the tutorial and the
      // episode's card it is shown without being on top.
      if (state.lobby && screens.includes('UIScriptOption')) lobbyAfterPrologue = true;
      if (titleMs === null && state.top === 'UITitle') {
        titleMs = Date.now() - opened;
        fetchedAtTitle = fetched;
      }
      if (state.exit !== undefined) {
        status = state.exit;
        break;
      }
      if (Date.now() > deadline) fail(`the script did not end within ${kTimeoutMs / 1000} s; screens: ${screens}`);
      await new Promise((r) => setTimeout(r, 50));
    }
    fs.writeFileSync(path.join(out, 'console.txt'), log.join('\n') + '\n');
    const failed = log.filter((l) => l.includes('player script failed') || l.startsWith('page error'));
    if (status !== 0) fail(`the page's run ended with ${status}: ${failed.join(' / ') || log.slice(-5).join(' / ')}`);
    if (!lobbyAfterPrologue) fail(`the lobby was never shown after the prologue; screens: ${screens.join(' > ')}`);

    // The frame as the canvas holds it (the design size), and how far it is from the desktop's.
    const png = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    fs.writeFileSync(path.join(out, 'browser.png'), Buffer.from(png.split(',')[1], 'base64'));
    await page.screenshot({path: path.join(out, 'page.png')});
    const reference = 'data:image/png;base64,' + fs.readFileSync(desktopShot).toString('base64');
    const diff = await page.evaluate(async (a, b, visible) => {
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
        return g.getImageData(0, 0, img.width, img.height);
      };
      const [ia, ib] = [await load(a), await load(b)];
      if (ia.width !== ib.width || ia.height !== ib.height) return {size: `${ia.width}x${ia.height} vs ${ib.width}x${ib.height}`};
      const [pa, pb] = [pixels(ia).data, pixels(ib).data];
      let different = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
        if (d > visible) ++different;
      }
      return {share: different / (pa.length / 4)};
    }, png, reference, kVisibleDifference);
    if (diff.size) fail(`the frames differ in size: ${diff.size}`);
    const seconds = (ms) => (ms / 1000).toFixed(2);
    console.log(`web test: ${path.basename(script)} passed in the browser; screens ${screens.join(' > ')}`);
    console.log(`web test: title after ${titleMs === null ? '?' : seconds(titleMs)} s, ` +
                `${fetchedAtTitle === null ? '?' : (fetchedAtTitle / 1024).toFixed(0)} KiB fetched before it ` +
                `(${(fetched / 1024).toFixed(0)} KiB in all)`);
    if (story.end !== null && story.end.frames > story.start.frames) {
      const ms = (1000 * (story.end.seconds - story.start.seconds)) / (story.end.frames - story.start.frames);
      console.log(`web test: the story screen's frames cost the page's main thread ${ms.toFixed(2)} ms each ` +
                  `(${story.end.frames - story.start.frames} frames)`);
    }
    console.log(`web test: ${(diff.share * 100).toFixed(2)}% of the pixels differ visibly from the desktop's frame ` +
                `(at most ${kMaxDifferentShare * 100}%); frames in ${out}`);
    if (diff.share > kMaxDifferentShare) fail('the browser\'s frame is not the desktop\'s');
    status = 0;
  } finally {
    await browser.close();
  }
  return status;
}

let status = 1;
try {
  status = await run();
} catch (e) {
  console.error(`web test: ${e instanceof Failure ? e.message : e.stack}`);
  status = 1;
} finally {
  await stopServer();
  fs.rmSync(work, {recursive: true, force: true});
}
process.exit(status);
