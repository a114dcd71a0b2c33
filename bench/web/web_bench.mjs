// The browser build's figures on loopback, in Debian's headless chromium at a phone's viewport
// (the browser test's harness, tests/web/harness.mjs):
//   - a first visit (a browser profile of its own, nothing cached): the bytes the page fetched as
//     sent (compressed), by kind, and the time from opening the page until the game's first screen
//     (the maker's logo, whose animation comes before the title) and the title show, and until the
//     built-in content is copied and the sign-in offered;
//   - a returning visit in the same profile: the same, with the content in the browser's cache;
//   - CPU per typing frame: the page's main-thread busy time (DevTools' TaskDuration: the game,
//     the canvas, the page and the collector) per game frame while a talk box types its line (the
//     prologue in auto mode), beside the native release build's figure (bench_script_frame:
//     thread CPU of update and draw per frame, headless).
//
//   node bench/web/web_bench.mjs [--runs N] [--native FILE|none] [--json FILE]
// Needs the dev and web presets built (scripts/web), and the release preset's bench_script_frame
// for the native figure (bench/web/run builds it).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  copyWebBuild, fail, Failure, gameState, launchBrowser, mainThreadSeconds, phonePage, playAddress, requireBuilds,
  root, sleep, startServer,
} from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const runs = Number(option('--runs', '3'));
const native = option('--native', path.join(root, 'build/release/bench/story/bench_script_frame'));
const jsonOut = option('--json', null);
const script = path.join(root, 'bench/web/typing.play');
const kTimeoutMs = 5 * 60 * 1000;
const kSignIn = 'UITestAccount/Window/Row0';

requireBuilds(['web', 'server', 'content', 'browser'], 'build the dev and web presets (scripts/web)');

// What a fetched address is, for the breakdown of the bytes.
function kindOf(url) {
  const p = new URL(url).pathname;
  if (/^\/AOS\//.test(p)) return 'content';
  if (p.endsWith('.wasm')) return 'wasm';
  if (p.endsWith('.js')) return 'js';
  if (p.endsWith('.data')) return 'data';
  if (p.startsWith('/play/')) return 'page';
  return 'calls';
}

// Counts what the page fetches: bytes as they came over the wire, by kind.
function trackNetwork(cdp) {
  const urls = new Map();
  const bytes = {};
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => {
    const url = urls.get(e.requestId);
    if (url === undefined || url.startsWith('data:')) return;
    const kind = kindOf(url);
    bytes[kind] = (bytes[kind] || 0) + e.encodedDataLength;
  });
  return {snapshot: () => ({...bytes}), total: () => Object.values(bytes).reduce((a, b) => a + b, 0)};
}

// Opens `address` and watches until `done(state)` holds or the game ends: when the title showed
// and the sign-in was offered (page clock, ms), with the bytes fetched by then; and, while a talk
// box typed, the main thread's time per frame of each stretch between two looks.
async function visit(browser, address, until) {
  const log = [];
  const {page, cdp} = await phonePage(browser, log);
  const net = trackNetwork(cdp);
  await page.goto(address, {waitUntil: 'domcontentloaded'});
  const seen = {logo: null, title: null, signIn: null};
  const typing = {seconds: 0, frames: 0, stretches: []};
  let before = null;
  const deadline = Date.now() + kTimeoutMs;
  for (;;) {
    const state = await gameState(page, ['UILogo', 'UITitle', kSignIn, 'UILobby']);
    const at = () => ({ms: state.now, bytes: net.snapshot()});
    if (seen.logo === null && state.shown.UILogo) seen.logo = at();
    if (seen.title === null && state.shown.UITitle) seen.title = at();
    if (seen.signIn === null && (state.shown[kSignIn] || state.shown.UILobby)) seen.signIn = at();
    const sample = {typing: state.typing, frames: state.frames, seconds: await mainThreadSeconds(cdp)};
    if (before !== null && before.typing && sample.typing && sample.frames > before.frames) {
      const seconds = sample.seconds - before.seconds;
      const frames = sample.frames - before.frames;
      typing.seconds += seconds;
      typing.frames += frames;
      typing.stretches.push((1000 * seconds) / frames);
    }
    before = sample;
    if (state.exit !== undefined || until(state, seen)) break;
    if (Date.now() > deadline) fail(`the page did not get there within ${kTimeoutMs / 1000} s (top: ${state.top})`);
    await sleep(50);
  }
  const failed = log.filter((l) => l.includes('player script failed') || l.startsWith('page error'));
  if (failed.length > 0) fail(failed.join(' / '));
  await page.close();
  return {seen, typing, bytes: net.snapshot()};
}

async function oneRun() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vt-web-bench-'));
  let server = null;
  let browser = null;
  try {
    server = await startServer(work, copyWebBuild(work, [script]));
    browser = await launchBrowser();
    const first = await visit(browser, playAddress(server, script), () => false);
    if (first.seen.logo === null || first.seen.title === null || first.seen.signIn === null) {
      fail('the first visit never showed the logo, the title and its sign-in');
    }
    // The same player comes back: the page is opened again, without a script.
    const again = await visit(browser, `${server.base}/play/?test_account_key=${server.testKey}`,
                              (state, seen) => seen.signIn !== null);
    return {first, again};
  } finally {
    if (browser !== null) await browser.close();
    if (server !== null) await server.stop();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length === 0 ? NaN : v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const kib = (bytes) => (bytes / 1024).toFixed(0);
const sum = (bytes) => Object.values(bytes).reduce((a, b) => a + b, 0);
const breakdown = (bytes) => Object.entries(bytes).sort((a, b) => b[1] - a[1]).map(([k, v]) => `${k} ${kib(v)}`).join(', ');

function nativeTyping() {
  if (native === 'none') return null;
  if (!fs.existsSync(native)) {
    console.log(`web bench: no native figure: ${native} is missing (bench/web/run builds the release preset's)`);
    return null;
  }
  const out = execFileSync(native, ['--benchmark_format=json'], {
    encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 16 << 20,
    // The demo as the dev build packed it: the content the browser played.
    env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
          VT_BUILTIN_DIR: path.join(root, 'build/dev/builtin')},
  });
  const b = JSON.parse(out).benchmarks[0];
  if (b.error_occurred) fail(`${path.basename(native)}: ${b.error_message}`);
  return {median_ms: b.typing_frame_ms, mean_ms: b.typing_frame_mean_ms, frame_ms: b.cpu_time};
}

let status = 0;
try {
  const results = [];
  for (let i = 0; i < runs; ++i) {
    const r = await oneRun();
    results.push(r);
    const f = r.first;
    console.log(`web bench: run ${i + 1}: logo at ${(f.seen.logo.ms / 1000).toFixed(2)} s, title shown at ${(f.seen.title.ms / 1000).toFixed(2)} s after ` +
                `${kib(sum(f.seen.title.bytes))} KiB (${breakdown(f.seen.title.bytes)}); sign-in offered at ` +
                `${(f.seen.signIn.ms / 1000).toFixed(2)} s after ${kib(sum(f.seen.signIn.bytes))} KiB; returning: title at ` +
                `${(r.again.seen.title.ms / 1000).toFixed(2)} s after ${kib(sum(r.again.seen.title.bytes))} KiB, ` +
                `${kib(r.again.bytes.content || 0)} KiB of content; typing ` +
                `${(f.typing.seconds * 1000 / Math.max(f.typing.frames, 1)).toFixed(2)} ms/frame over ${f.typing.frames} frames`);
  }
  const pick = (fn) => median(results.map(fn));
  const web = {
    logo_ms: pick((r) => r.first.seen.logo.ms),
    title_ms: pick((r) => r.first.seen.title.ms),
    title_bytes: pick((r) => sum(r.first.seen.title.bytes)),
    sign_in_ms: pick((r) => r.first.seen.signIn.ms),
    sign_in_bytes: pick((r) => sum(r.first.seen.signIn.bytes)),
    returning_title_ms: pick((r) => r.again.seen.title.ms),
    returning_title_bytes: pick((r) => sum(r.again.seen.title.bytes)),
    returning_content_bytes: pick((r) => r.again.bytes.content || 0),
    typing_frame_mean_ms: pick((r) => (1000 * r.first.typing.seconds) / r.first.typing.frames),
    typing_frame_median_ms: pick((r) => median(r.first.typing.stretches)),
    typing_frames: pick((r) => r.first.typing.frames),
  };
  console.log(`web bench: median of ${runs}: first visit: the logo shows ${(web.logo_ms / 1000).toFixed(2)} s and ` +
              `the title ${(web.title_ms / 1000).toFixed(2)} s after ` +
              `opening the page, ${kib(web.title_bytes)} KiB fetched; the sign-in is offered at ` +
              `${(web.sign_in_ms / 1000).toFixed(2)} s, ${kib(web.sign_in_bytes)} KiB (the built-in content copied)`);
  console.log(`web bench: median of ${runs}: returning visit: the title shows ${(web.returning_title_ms / 1000).toFixed(2)} s, ` +
              `${kib(web.returning_title_bytes)} KiB fetched; ${kib(web.returning_content_bytes)} KiB of content in all`);
  console.log(`web bench: typing frame in the browser: ${web.typing_frame_mean_ms.toFixed(2)} ms of the page's main ` +
              `thread (mean; median of stretches ${web.typing_frame_median_ms.toFixed(2)} ms, ${web.typing_frames} frames)`);
  const n = nativeTyping();
  if (n !== null) {
    console.log(`web bench: typing frame native (release): ${n.mean_ms.toFixed(3)} ms of CPU (mean; median ` +
                `${n.median_ms.toFixed(3)} ms): the browser takes ${(web.typing_frame_mean_ms / n.mean_ms).toFixed(1)}x`);
  }
  if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify({runs, web, native: n, results}, null, 1) + '\n');
} catch (e) {
  console.error(`web bench: ${e instanceof Failure ? e.message : e.stack}`);
  status = 1;
}
process.exit(status);
