// Drives the web build in headless Chromium (scripts/test-web.sh runs it):
//   node web_page_check.mjs URL NATIVE_SHOTS_DIR OUT_DIR
// 1. Virtual clock: the page's frames at the given demo times, as PNG data URLs
//    in window.velmoraShots, must equal the native program's --shot frames pixel
//    for pixel (both decoded in the browser, so the comparison is of pixels).
// 2. Real time: the click starts the demo within 2 s of opening the page, frames
//    advance (also after F8), the audio context runs, the demo keeps its 106 s
//    with sound all the way, and the page offers to play again.
// 3. Escape ends the demo; the command line's errors show on the page.
// 4. Live frames: the program's canvas hashed at every animation frame for 10 s
//    from the start and from 36 s shows the native --fps 60 frames in order, one
//    new frame per animation frame, also with the page's thread kept busy; the
//    worklet never runs dry and no ScriptProcessorNode is made.
// 5. The controls: the timeline's middle shows the frame of 53 s, the pause
//    button stands the picture and the sound.
// No errors in the browser's console throughout.
// Prints one line per check; exits 1 on the first failure.
import { chromium } from 'playwright-core';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [url, nativeDir, outDir] = process.argv.slice(2);
const shotTimes = [5000, 40000, 63000, 90000];
const launch = {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
};

function fail(message) {
  console.error(`web: FAIL: ${message}`);
  process.exit(1);
}

// Decodes PNGs (data URLs) in the page and compares their pixels.
async function comparePixels(page, a, b) {
  return page.evaluate(async ([x, y]) => {
    async function pixels(src) {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data };
    }
    const p = await pixels(x), q = await pixels(y);
    if (p.w !== q.w || p.h !== q.h) return `sizes differ: ${p.w}x${p.h} against ${q.w}x${q.h}`;
    let differing = 0;
    for (let i = 0; i < p.d.length; i += 4)
      if (p.d[i] !== q.d[i] || p.d[i + 1] !== q.d[i + 1] || p.d[i + 2] !== q.d[i + 2]) ++differing;
    return differing ? `${differing} of ${p.w * p.h} pixels differ` : '';
  }, [a, b]);
}

const browser = await chromium.launch(launch);
const errors = [];

function watch(page) {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
}

// The sum of the canvas's pixels: 0 while nothing is drawn, moving while the
// demo runs.
function canvasSum(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, copy.width, copy.height).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
    return sum;
  });
}

// Whether the picture changes over the next three seconds.
async function advances(page) {
  const sums = [await canvasSum(page)];
  for (let i = 0; i < 6; ++i) {
    await page.waitForTimeout(500);
    sums.push(await canvasSum(page));
  }
  return new Set(sums).size >= 3;
}

// FNV-1a over the red, green and blue bytes of pixels `stride` bytes apart; the
// page hashes its canvas the same way.
function hashRgb(bytes, stride) {
  let h = 0x811c9dc5;
  for (let i = 0; i + 2 < bytes.length; i += stride)
    for (let c = 0; c < 3; ++c) h = Math.imul(h ^ bytes[i + c], 16777619);
  return h >>> 0;
}

// The hashes of a video's (or a picture's) frames, in order, decoded by ffmpeg.
function nativeHashes(file) {
  const r = spawnSync('ffmpeg', ['-v', 'error', '-i', file, '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'],
                      { maxBuffer: 1 << 30 });
  if (r.status !== 0) fail(`ffmpeg could not read ${file}: ${r.stderr}`);
  const size = 320 * 200 * 3, hashes = [];
  for (let at = 0; at + size <= r.stdout.length; at += size) hashes.push(hashRgb(r.stdout.subarray(at, at + size), 3));
  return hashes;
}

// Starts hashing the program's canvas at every animation frame, after the
// frame is drawn (a task posted from the animation frame runs after it).
async function hashEveryAnimationFrame(page) {
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    const g = copy.getContext('2d', { willReadFrequently: true });
    const channel = new MessageChannel();
    window.velmoraHashes = [];
    window.velmoraHashing = true;
    channel.port1.onmessage = () => {
      if (!canvas.width) return;
      copy.width = canvas.width;
      copy.height = canvas.height;
      g.drawImage(canvas, 0, 0);
      const d = g.getImageData(0, 0, copy.width, copy.height).data;
      let h = 0x811c9dc5;
      for (let i = 0; i < d.length; i += 4)
        for (let c = 0; c < 3; ++c) h = Math.imul(h ^ d[i + c], 16777619);
      window.velmoraHashes.push(h >>> 0);
    };
    function tick() {
      if (!window.velmoraHashing) return;
      window.requestAnimationFrame(tick);
      channel.port2.postMessage(0);
    }
    window.requestAnimationFrame(tick);
  });
}

// How the animation frames' hashes follow the native frames: the first that is
// one of the native run's frames of its first half second starts it (a busy
// page skips on from its first frames); each after shows the next
// native frame, repeats the one before, or skips on. Anything else fails. A
// black frame is no start: the canvas is as black before the program shows
// anything (the twirl at 36 s begins with one).
const blank = hashRgb(new Uint8Array(320 * 200 * 3), 3);
function follow(shown, native, what) {
  let p = shown.findIndex((h) => h !== blank && native.slice(0, 30).includes(h));
  if (p < 0) fail(`${what}: no animation frame shows the first native frames`);
  let at = native.indexOf(shown[p]);
  const counts = { next: 0, repeated: 0, skipped: 0, frames: shown.length - p - 1 };
  for (const h of shown.slice(p + 1)) {
    if (native[at + 1] === h) {
      ++counts.next;
      ++at;
    } else if (native[at] === h) {
      ++counts.repeated;
    } else {
      const later = native.indexOf(h, at + 2);
      if (later < 0) fail(`${what}: an animation frame shows no native frame after the one before`);
      ++counts.skipped;
      at = later;
    }
  }
  return counts;
}

// The page's thread kept busy 30 ms out of every 100 ms.
function keepBusy(page) {
  return page.evaluate(() => {
    window.setInterval(() => {
      const end = performance.now() + 30;
      while (performance.now() < end) {
      }
    }, 100);
  });
}

async function livePage(args) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 700 } });
  watch(page);
  await page.addInitScript(() => {
    // Counts the ScriptProcessorNodes the page makes: the sound must not use one.
    window.velmoraScriptProcessors = 0;
    const make = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (...a) {
      ++window.velmoraScriptProcessors;
      return make.apply(this, a);
    };
  });
  await page.goto(`${url}?args=${args}`);
  await page.waitForFunction(() => document.getElementById('action').textContent === 'Click to start', null,
                             { timeout: 30000 });
  return page;
}

async function liveFrames(args, native, what, busy, leastNext = 0.98) {
  const page = await livePage(args);
  // A viewer clicks once the page has been read: in its first second Chromium
  // still compiles the program's code as it is first called (measured: with
  // --js-flags=--no-wasm-lazy-compilation a click at once plays as smoothly).
  await page.waitForTimeout(1000);
  if (busy) await keepBusy(page);
  await hashEveryAnimationFrame(page);
  await page.click('#overlay');
  await page.waitForFunction(() => window.velmoraDone === true, null, { timeout: 60000, polling: 200 });

  const result = await page.evaluate(() => {
    window.velmoraHashing = false;
    return { hashes: window.velmoraHashes, messages: document.getElementById('messages').textContent,
             silent: window.velmoraSound.silent(), processors: window.velmoraScriptProcessors,
             rate: window.velmoraSound.context ? window.velmoraSound.context.sampleRate : 0 };
  });
  await page.close();
  const counts = follow(result.hashes, native, what);
  const share = (n) => (100 * n / counts.frames).toFixed(1);
  const report = /worklet, (\d+) blocks of ([\d.]+) ms kept (\d+) ms ahead, (\d+) moments of silence; the picture within ([\d.]+) ms/
                     .exec(result.messages);
  if (!report) fail(`${what}: no audio report: ${result.messages}`);
  console.log(`web: ${what}: ${counts.frames} animation frames, ${share(counts.next)} % the next frame, ` +
              `${share(counts.repeated)} % repeated, ${share(counts.skipped)} % skipped on; sound at ${result.rate} Hz, ` +
              `${report[4]} moments of silence, picture within ${report[5]} ms of the music (blocks of ${report[2]} ms)`);
  if (result.processors) fail(`${what}: the page made ${result.processors} ScriptProcessorNode(s)`);
  if (Number(report[4]) !== 0 || result.silent !== 0) fail(`${what}: the worklet ran dry`);
  if (Number(report[5]) > Number(report[2])) fail(`${what}: the picture strayed further than a block from the music`);
  if (busy && counts.repeated > 0.02 * counts.frames) fail(`${what}: more than 2 % of the animation frames repeat`);
  if (counts.next < leastNext * counts.frames)
    fail(`${what}: under ${100 * leastNext} % of the animation frames show the next frame`);
}

try {
  // 4. Live frames against the native --fps 60 run.
  {
    const fromStart = nativeHashes(path.join(nativeDir, 'native-live-0.mkv'));
    const from36 = nativeHashes(path.join(nativeDir, 'native-live-36000.mkv'));
    await liveFrames('--audio-report+--end+10000+320+200+32', fromStart, 'live from the start', false);
    await liveFrames('--audio-report+--start+36000+--end+46000+320+200+32', from36, 'live from 36 s', false);
    // Busy, the page owes refreshes and frames are skipped on to them: what it
    // is held to is that no more than 2 % repeat.
    await liveFrames('--audio-report+--start+36000+--end+46000+320+200+32', from36, 'live from 36 s, the page busy', true, 0);
  }

  // 5. The controls.
  {
    const at53 = nativeHashes(path.join(nativeDir, 'native-53000.png'))[0];
    const page = await livePage('--start+20000+320+200+32');
    await page.click('#overlay');
    await page.waitForTimeout(1000);
    await page.mouse.move(500, 600);
    await page.waitForSelector('#controls:not([hidden])');
    const box = await page.locator('#timeline').boundingBox();
    await hashEveryAnimationFrame(page);
    const clicked = Date.now();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForFunction((h) => window.velmoraHashes.includes(h), at53, { timeout: 5000, polling: 'raf' })
        .catch(() => fail('the timeline\'s middle never showed the frame of 53 s'));
    const seconds = (Date.now() - clicked) / 1000;
    if (seconds > 0.5) fail(`the frame of 53 s came ${seconds.toFixed(2)} s after the click (at most 0.5 s)`);
    console.log(`web: a click at the timeline's middle showed the frame of 53 s after ${seconds.toFixed(2)} s`);
    await page.waitForTimeout(500);
    // Clicked where the button is, as a viewer would.
    const clickPlay = async () => {
      await page.mouse.move(400, 600);
      await page.waitForSelector('#controls:not([hidden])');
      const b = await page.locator('#play').boundingBox();
      await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
    };
    await clickPlay();
    await page.waitForTimeout(300);
    const sound = () => page.evaluate(() => [window.velmoraSound.round, window.velmoraSound.posted,
                                             window.velmoraSound.report && window.velmoraSound.report.played]);
    const before = await sound();
    await page.evaluate(() => { window.velmoraHashes = []; });
    await page.waitForTimeout(1000);
    const still = await page.evaluate(() => new Set(window.velmoraHashes).size);
    const after = await sound();
    if (still !== 1) fail(`paused, the picture showed ${still} different frames in 1 s`);
    if (JSON.stringify(before) !== JSON.stringify(after)) fail(`paused, the sound moved on: ${before} then ${after}`);
    const label = await page.textContent('#play');
    await clickPlay();
    await page.waitForTimeout(500);
    if (new Set(await page.evaluate(() => window.velmoraHashes.slice(-20))).size < 5) fail('play did not go on');
    console.log(`web: the pause button stands the picture and the sound (it reads '${label}' while paused) and play goes on`);
    await page.mouse.move(420, 600);
    await page.waitForSelector('#controls:not([hidden])');
    const full = await page.locator('#fullscreen').boundingBox();
    await page.mouse.click(full.x + full.width / 2, full.y + full.height / 2);
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 2000 })
        .catch(() => fail('the full-screen button did not take the page full screen'));
    console.log('web: the full-screen button takes the page full screen');
    await page.close();
  }

  // 1. Frames on the virtual clock.
  {
    const page = await browser.newPage({ viewport: { width: 1024, height: 700 } });
    watch(page);
    const shots = shotTimes.map((t) => `--shot+${t}:f${t}`).join('+');
    const started = Date.now();
    await page.goto(`${url}?args=--fps+60+${shots}+--end+${shotTimes[shotTimes.length - 1]}+320+200+32`);
    await page.waitForFunction(() => window.velmoraDone === true, null, { timeout: 240000, polling: 500 });
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    const status = await page.evaluate(() => window.velmoraExitStatus);
    if (status !== 0) fail(`the virtual-clock run ended with status ${status}: ${await page.textContent('#messages')}`);
    for (const t of shotTimes) {
      const web = await page.evaluate((name) => window.velmoraShots[name], `f${t}`);
      if (!web) fail(`no frame at ${t} ms in window.velmoraShots`);
      fs.writeFileSync(path.join(outDir, `web-${t}.png`), Buffer.from(web.split(',')[1], 'base64'));
      const native = 'data:image/png;base64,' + fs.readFileSync(path.join(nativeDir, `native-${t}.png`)).toString('base64');
      const difference = await comparePixels(page, web, native);
      if (difference) fail(`frame at ${t} ms: ${difference}`);
      console.log(`web: frame at ${t} ms equals the native program's`);
    }
    console.log(`web: virtual-clock run to ${shotTimes[shotTimes.length - 1]} ms took ${seconds} s`);
    await page.close();
  }

  // 2. Real time, after a click: the whole demo.
  {
    const page = await browser.newPage({ viewport: { width: 1024, height: 700 } });
    watch(page);
    const opened = Date.now();
    await page.goto(`${url}?args=--audio-report`);
    await page.waitForFunction(() => document.getElementById('action').textContent === 'Click to start', null,
                               { timeout: 30000 });
    await page.click('#overlay');
    const clicked = Date.now();
    let first = 0;
    for (let i = 0; i < 200 && !(first = await canvasSum(page)); ++i) await page.waitForTimeout(25);
    const toFirst = (Date.now() - opened) / 1000;
    if (!first) fail('nothing drawn within 5 s of the click');
    if (toFirst > 2) fail(`the first frame came ${toFirst.toFixed(2)} s after the page was opened (at most 2 s)`);
    console.log(`web: first frame ${toFirst.toFixed(2)} s after the page was opened, ` +
                `${((Date.now() - clicked) / 1000).toFixed(2)} s after the click`);
    if (!(await advances(page))) fail('frames do not advance');
    const audio = await page.evaluate(() => {
      const ctx = window.velmoraSound.context;
      return ctx ? `${ctx.state} at ${ctx.sampleRate} Hz` : 'none';
    });
    if (!audio.startsWith('running')) fail(`the audio context is ${audio}`);
    console.log(`web: frames advance; audio context ${audio}`);
    await page.screenshot({ path: path.join(outDir, 'page.png') });
    await page.keyboard.press('F8');
    if (!(await advances(page))) fail('frames do not advance after F8');
    console.log('web: F8 re-creates the display and the demo goes on');
    await page.waitForFunction(() => window.velmoraDone === true, null, { timeout: 150000, polling: 100 });
    const run = await page.evaluate(() => ({
      status: window.velmoraExitStatus,
      seconds: (window.velmoraEndedAt - window.velmoraShownAt) / 1000,
      messages: document.getElementById('messages').textContent,
      offer: document.getElementById('action').textContent,
    }));
    if (run.status !== 0) fail(`the real-time run ended with status ${run.status}: ${run.messages}`);
    if (Math.abs(run.seconds - 106) > 0.5) fail(`the demo took ${run.seconds.toFixed(2)} s (106 +- 0.5)`);
    const report = /worklet, (\d+) blocks of ([\d.]+) ms kept (\d+) ms ahead, (\d+) moments of silence/.exec(run.messages);
    if (!report) fail(`no audio report: ${run.messages}`);
    const played = (Number(report[1]) * Number(report[2])) / 1000;
    if (Math.abs(played - run.seconds) > 1) fail(`sound for ${played.toFixed(2)} s in ${run.seconds.toFixed(2)} s`);
    if (run.offer !== 'Play again') fail(`at the end the page offers '${run.offer}'`);
    console.log(`web: the demo took ${run.seconds.toFixed(2)} s of wall time, sound ${played.toFixed(2)} s ` +
                `(${report[1]} blocks, ${report[4]} moments of silence); the page offers to play again`);
    await page.close();
  }

  // 3. Escape ends at once; the command line's errors show on the page.
  {
    const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
    watch(page);
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById('action').textContent === 'Click to start');
    await page.click('#overlay');
    await page.waitForTimeout(1500);
    // Without a mode the page plays the launchers' 640 x 480 x 32.
    const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    if (size[0] !== 640 || size[1] !== 480) fail(`without ?args= the canvas is ${size[0]} x ${size[1]}, not 640 x 480`);
    console.log('web: without ?args= the page plays 640 x 480');
    // M mutes and - turns down, as on the desktop; the controls and the sound follow.
    const listening = () => page.evaluate(() => [document.getElementById('mute').textContent,
                                                 Number(document.getElementById('volume').value),
                                                 window.velmoraSound.gain]);
    await page.keyboard.press('m');
    await page.waitForTimeout(300);
    const muted = await listening();
    if (muted[0] !== 'Unmute' || muted[2] !== 0) fail(`after M the page shows '${muted[0]}' at gain ${muted[2]}`);
    await page.keyboard.press('m');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('-');
    await page.waitForTimeout(300);
    const down = await listening();
    if (down[0] !== 'Mute' || down[1] !== 70 || Math.abs(down[2] - 0.7) > 1e-6)
      fail(`after M and - three times the page shows '${down[0]}' at ${down[1]} %, gain ${down[2]}`);
    await page.mouse.move(400, 560);
    await page.waitForSelector('#controls:not([hidden])');
    const mute = await page.locator('#mute').boundingBox();
    await page.mouse.click(mute.x + mute.width / 2, mute.y + mute.height / 2);
    await page.waitForTimeout(300);
    if ((await listening())[2] !== 0) fail('the mute button did not mute');
    console.log('web: M, - and the mute button set the sound\'s volume, and the controls show it');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.velmoraDone === true, null, { timeout: 5000 });
    console.log('web: Escape ends the demo');
    for (const [args, expected] of [['--fps+60+--bogus', 'unknown option --bogus'],
                                    ['--fps+60+--record+x.mkv', '--record is not available in a web page']]) {
      await page.goto(`${url}?args=${args}`);
      await page.waitForFunction(() => window.velmoraDone === true, null, { timeout: 30000 });
      const said = await page.evaluate(() => [window.velmoraExitStatus, document.getElementById('messages').textContent]);
      if (said[0] !== 2 || !said[1].includes(expected)) fail(`?args=${args}: status ${said[0]}, page says '${said[1]}'`);
    }
    console.log('web: the command line\'s errors show on the page');
    await page.close();
  }
  if (errors.length) fail(`errors in the console:\n  ${errors.join('\n  ')}`);
  console.log('web: no errors in the console');
} finally {
  await browser.close();
}
