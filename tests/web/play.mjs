// The browser build in a real browser: Debian's chromium, headless, driven over the DevTools
// protocol (puppeteer-core with the system browser; nothing is downloaded). A veridane-server of
// its own serves the page, the content and the backend on loopback; the page plays a player
// script at a phone's viewport through the desktop's runner, and the frame of the script's first
// "screenshot" line is compared with the desktop's frame of the same line.
//
//   node play.mjs [--script FILE] [--out DIR]
// Paths default to the dev and web presets' builds. Exits 0 when the script passed, the game
// reached the lobby and the frames agree; prints what the page fetched and how long it took.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  builds, copyWebBuild, fail, Failure, frameDifference, gameState, kMaxDifferentShare, launchBrowser,
  mainThreadSeconds, paintBand, phonePage, playAddress, readPageFile, requireBuilds, root, sleep, startServer,
} from './harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const script = path.resolve(option('--script', path.join(root, 'tests/e2e/prologue_to_lobby.play')));
const out = path.resolve(option('--out', path.join(root, 'build/web/test')));
const kTimeoutMs = 8 * 60 * 1000;

requireBuilds(['web', 'server', 'game', 'content', 'browser'], 'build the dev and web presets (scripts/web)');
// The compared frame: the first screenshot the script takes, a path relative to the script.
const shot = /^screenshot\s+(\S+)/m.exec(fs.readFileSync(script, 'utf8'))?.[1];
if (!shot || path.isAbsolute(shot)) {
  console.error(`web test: ${path.basename(script)} takes no screenshot beside itself to compare`);
  process.exit(1);
}
fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(out, {recursive: true});
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vt-web-'));
let server = null;

// The desktop's frames of the same script, played from a copy so its screenshots stay in `work`:
// the reference, and its last frame (another screen) that the comparison must tell apart.
function desktopFrames() {
  const dir = path.join(work, 'desktop');
  fs.mkdirSync(dir);
  const copy = path.join(dir, path.basename(script));
  fs.copyFileSync(script, copy);
  const last = path.join(out, 'desktop-last.png');
  try {
    execFileSync(builds.game, ['--headless', '--play', copy, '--data-dir', path.join(dir, 'data'), '--screenshot', last],
                 {stdio: ['ignore', 'ignore', 'inherit'], timeout: kTimeoutMs,
                  env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy'}});
  } catch (e) {
    fail(`the desktop run of ${path.basename(script)} failed: ${e.message}`);
  }
  const frame = fs.readFileSync(path.join(dir, shot));
  fs.writeFileSync(path.join(out, 'desktop.png'), frame);
  return {frame, last: fs.readFileSync(last)};
}

async function run() {
  const desktop = desktopFrames();
  server = await startServer(work, copyWebBuild(work, [script]));
  const browser = await launchBrowser();
  try {
    const log = [];
    const {page, cdp} = await phonePage(browser, log);
    let fetched = 0;
    let fetchedAtTitle = null;
    cdp.on('Network.loadingFinished', (e) => { fetched += e.encodedDataLength; });

    const opened = Date.now();
    await page.goto(playAddress(server, script), {waitUntil: 'domcontentloaded'});
    const screens = [];
    const story = {start: null, end: null};
    const cpuAt = async (frames) => ({frames, seconds: await mainThreadSeconds(cdp)});
    let lobbyAfterPrologue = false;
    let titleMs = null;
    let status = 1;
    for (;;) {
      const state = await gameState(page, ['UILobby', 'UITitle']);
      // What the story screen's frames cost the page's main thread (the game, the page and the
      // canvas), from its first frame on top to the first screen after the prologue.
      if (state.top === 'UIScriptOption' && story.start === null) story.start = await cpuAt(state.frames);
      if (story.start !== null && story.end === null && ['UIFade', 'UITutorialInput'].includes(state.top)) {
        story.end = await cpuAt(state.frames);
      }
      if (state.top && screens[screens.length - 1] !== state.top) screens.push(state.top);
      // The lobby counts once the prologue's story has been seen: under the tutorial and the
      // episode's card it is shown without being on top.
      if (state.shown.UILobby && screens.includes('UIScriptOption')) lobbyAfterPrologue = true;
      if (titleMs === null && state.shown.UITitle) {
        titleMs = Date.now() - opened;
        fetchedAtTitle = fetched;
      }
      if (state.exit !== undefined) {
        status = state.exit;
        break;
      }
      if (Date.now() > opened + kTimeoutMs) fail(`the script did not end within ${kTimeoutMs / 1000} s; screens: ${screens}`);
      await sleep(50);
    }
    fs.writeFileSync(path.join(out, 'console.txt'), log.join('\n') + '\n');
    const failed = log.filter((l) => l.includes('player script failed') || l.startsWith('page error'));
    if (status !== 0) fail(`the page's run ended with ${status}: ${failed.join(' / ') || log.slice(-5).join(' / ')}`);
    if (!lobbyAfterPrologue) fail(`the lobby was never shown after the prologue; screens: ${screens.join(' > ')}`);

    // The same frame as the page's game wrote it (the design size), and how far it is from the
    // desktop's.
    const frame = await readPageFile(page, path.posix.join('/veridane/scripts', shot));
    fs.writeFileSync(path.join(out, 'browser.png'), frame);
    await page.screenshot({path: path.join(out, 'page.png')});
    const diff = await frameDifference(page, frame, desktop.frame);
    if (diff.size) fail(`the frames differ in size: ${diff.size}`);
    // The comparison must tell other frames apart: the script's last frame (another screen), and
    // the desktop's own frame with its top bar painted over.
    const painted = await paintBand(page, desktop.frame, 0, 100, '#ff00ff');
    fs.writeFileSync(path.join(out, 'desktop-painted.png'), painted);
    const others = [];
    for (const [what, other] of [['the last frame', desktop.last], ['the frame with its top bar painted', painted]]) {
      const d = await frameDifference(page, other, desktop.frame);
      if (!d.size && d.share <= kMaxDifferentShare) {
        fail(`the comparison takes ${what} for the compared one (${(d.share * 100).toFixed(2)}% differ)`);
      }
      others.push(`${what} ${d.size ? d.size : `${(d.share * 100).toFixed(2)}%`}`);
    }
    const seconds = (ms) => (ms / 1000).toFixed(2);
    console.log(`web test: ${path.basename(script)} passed in the browser; screens ${screens.join(' > ')}`);
    console.log(`web test: title shown after ${titleMs === null ? '?' : seconds(titleMs)} s, ` +
                `${fetchedAtTitle === null ? '?' : (fetchedAtTitle / 1024).toFixed(0)} KiB fetched before it ` +
                `(${(fetched / 1024).toFixed(0)} KiB in all)`);
    if (story.end !== null && story.end.frames > story.start.frames) {
      const ms = (1000 * (story.end.seconds - story.start.seconds)) / (story.end.frames - story.start.frames);
      console.log(`web test: the story screen's frames cost the page's main thread ${ms.toFixed(2)} ms each ` +
                  `(${story.end.frames - story.start.frames} frames)`);
    }
    console.log(`web test: ${(diff.share * 100).toFixed(2)}% of the pixels of ${shot} differ visibly from the ` +
                `desktop's (at most ${kMaxDifferentShare * 100}%; told apart: ${others.join(', ')}); frames in ${out}`);
    if (diff.share > kMaxDifferentShare) fail(`the browser's ${shot} is not the desktop's`);
    return 0;
  } finally {
    await browser.close();
  }
}

let status = 1;
try {
  status = await run();
} catch (e) {
  console.error(`web test: ${e instanceof Failure ? e.message : e.stack}`);
  status = 1;
} finally {
  if (server !== null) await server.stop();
  fs.rmSync(work, {recursive: true, force: true});
}
process.exit(status);
