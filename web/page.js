// The page around the WebAssembly build: the command line from ?args=, the click
// that lets sound start, the canvas's size and shape, frames kept for whoever asks
// (window.velmoraShots), and the end of the demo (window.velmoraDone).
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const overlay = document.getElementById('overlay');
  const action = document.getElementById('action');
  const messages = document.getElementById('messages');
  const stage = document.getElementById('stage');

  window.velmoraShots = {};
  window.velmoraDone = false;

  function say(line) {
    messages.textContent += (messages.textContent ? '\n' : '') + line;
  }

  // ?args=640+480+32: the words of the command line ('+' reads as a space).
  const query = new URLSearchParams(window.location.search).get('args');
  const args = query ? query.split(/\s+/).filter((w) => w.length > 0) : [];
  // Without a mode of its own the page plays 640 x 480 x 32, where the whole
  // demo shows (320 x 200, the program's default, cuts the power-on screen).
  const launcherMode = ['--default-mode', '640x480x32'];
  // A virtual clock has nothing to keep in step with: it starts at once, silent.
  const virtualClock = args.includes('--fps');

  const missing = [];
  if (typeof WebAssembly !== 'object') missing.push('WebAssembly');
  if (missing.length) say('This browser lacks ' + missing.join(' and ') + '.');

  // The picture's width / height on screen (4:3 for 320 x 200 under --aspect crt).
  let shape = 4 / 3;
  const view = document.getElementById('view');
  // Where the picture goes: the largest of its shape in the page. The controls
  // lie over it while they are shown.
  function layout() {
    const room = stage.getBoundingClientRect();
    const width = Math.floor(Math.min(room.width, room.height * shape));
    const size = { width: width, height: Math.floor(width / shape) };
    for (const c of [canvas, view]) {
      c.style.width = size.width + 'px';
      c.style.height = size.height + 'px';
    }
    const placed = canvas.getBoundingClientRect();
    view.style.left = placed.left + 'px';
    view.style.top = placed.top + 'px';
    view.width = Math.max(1, Math.round(size.width * window.devicePixelRatio));
    view.height = Math.max(1, Math.round(size.height * window.devicePixelRatio));
    draw();
  }

  // The desktop's sharp rule: each pixel enlarged to the largest whole multiple
  // that fits, nearest neighbour, then only the last fraction smoothed. Drawn
  // when the program presents a frame, in the same animation frame, and when
  // the page's layout changes.
  const enlarged = document.createElement('canvas');
  const enlargedContext = enlarged.getContext('2d');
  const viewContext = view.getContext('2d');
  function draw() {
    if (!canvas.width || !canvas.height) return;  // between two displays (F8)
    const kx = Math.max(1, Math.floor(view.width / canvas.width));
    const ky = Math.max(1, Math.floor(view.height / canvas.height));
    if (enlarged.width !== canvas.width * kx || enlarged.height !== canvas.height * ky) {
      enlarged.width = canvas.width * kx;
      enlarged.height = canvas.height * ky;
    }
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(canvas, 0, 0, enlarged.width, enlarged.height);
    viewContext.imageSmoothingEnabled = enlarged.width !== view.width || enlarged.height !== view.height;
    viewContext.imageSmoothingQuality = 'low';  // bilinear, as the desktop's filter
    viewContext.drawImage(enlarged, 0, 0, view.width, view.height);
  }

  // The screen's refresh rate, from the animation frames before the demo starts:
  // the program paces its frames by it (--refresh).
  const frameTimes = [];
  function measure(time) {
    frameTimes.push(time);
    if (frameTimes.length < 40) window.requestAnimationFrame(measure);
  }
  window.requestAnimationFrame(measure);
  function measuredRefresh() {
    if (frameTimes.length < 10) return 0;
    const gaps = frameTimes.slice(1).map((t, i) => t - frameTimes[i]).sort((a, b) => a - b);
    const median = gaps[Math.floor(gaps.length / 2)];
    return median > 0 ? Math.round(1000 / median) : 0;
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }

  // The sound: an AudioWorklet of ours (audio-worklet.js) plays the blocks the
  // program mixes on this thread and reports what it has played; the program
  // keeps its ring filled about 70 ms ahead and its picture follows what is
  // heard (host/page_audio.h asks these).
  const sound = {
    context: null,
    node: null,
    reason: 0,  // why there is none: 1 no Web Audio, 2 no AudioWorklet, 3 it did not start
    round: 0,
    posted: 0,
    report: null,
    silentBefore: 0,  // moments of silence counted in rounds before this one
    rate() {
      return this.node ? this.context.sampleRate : 0;
    },
    missing() {
      return this.reason;
    },
    post(pcm, frames) {
      const left = new Float32Array(frames), right = new Float32Array(frames);
      for (let i = 0; i < frames; ++i) {
        left[i] = pcm[2 * i] / 32768;
        right[i] = pcm[2 * i + 1] / 32768;
      }
      this.node.port.postMessage({ type: 'block', round: this.round, left: left, right: right },
                                 [left.buffer, right.buffer]);
      this.posted += frames;
    },
    newRound() {
      if (!this.node) return;
      if (this.report) this.silentBefore = this.report.silent;
      ++this.round;
      this.posted = 0;
      this.report = null;
      this.node.port.postMessage({ type: 'round', round: this.round });
    },
    // Frames of this round the worklet has played by now (rendered, not yet heard).
    played() {
      const r = this.report;
      if (!r) return 0;
      return Math.min(this.posted, r.played + Math.max(0, this.context.currentTime * this.context.sampleRate - r.end));
    },
    // The audio frame at the speaker now.
    speakerFrame() {
      const c = this.context;
      const t = c.getOutputTimestamp ? c.getOutputTimestamp() : null;
      if (t && t.contextTime > 0) return (t.contextTime + (performance.now() - t.performanceTime) / 1000) * c.sampleRate;
      return (c.currentTime - (c.baseLatency || 0) - (c.outputLatency || 0)) * c.sampleRate;
    },
    heard() {
      // A report from before the round's first block says nothing of when it began.
      const r = this.report;
      if (!r || !r.played) return 0;
      return Math.min(this.posted, Math.max(0, r.played + this.speakerFrame() - r.end));
    },
    waiting() {
      return this.posted - this.played();
    },
    silent() {
      return this.report ? this.report.silent : this.silentBefore;
    },
    // The listener's volume, ramped over 5 ms on the audio thread: what is
    // already in the ring is heard at it at once.
    gainNode: null,
    gain: 1,
    setGain(value) {
      this.gain = value;
      if (!this.gainNode) return;
      const now = this.context.currentTime, g = this.gainNode.gain;
      g.cancelScheduledValues(now);
      g.setValueAtTime(g.value, now);
      g.linearRampToValueAtTime(value, now + 0.005);
    },
  };
  window.velmoraSound = sound;

  // Made on the click that starts the demo, as browsers let sound start only then.
  async function openSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      sound.reason = 1;
      return;
    }
    const context = new Context({ latencyHint: 'interactive' });
    if (!context.audioWorklet || typeof AudioWorkletNode !== 'function') {
      sound.reason = 2;
      context.close();
      return;
    }
    try {
      await context.audioWorklet.addModule('audio-worklet.js');
      const node = new AudioWorkletNode(context, 'velmora-player',
                                        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
      const gain = context.createGain();
      gain.gain.value = sound.gain;
      node.connect(gain);
      gain.connect(context.destination);
      sound.gainNode = gain;
      node.port.onmessage = (e) => {
        if (e.data.round !== sound.round) return;
        sound.report = e.data;
        if (running()) window.Module._velmora_feed_audio();
      };
      sound.context = context;
      sound.node = node;
    } catch (e) {
      sound.reason = 3;
      context.close();
    }
  }
  function closeSound() {
    if (!sound.context) return;
    sound.node.port.onmessage = null;
    sound.node.disconnect();
    sound.context.close();
  }

  // The controls: pause and play, the timeline with the parts marked, the time,
  // full screen. Shown while the pointer moves or after a tap, hidden 2 s later.
  const controls = document.getElementById('controls');
  const play = document.getElementById('play');
  const timeline = document.getElementById('timeline');
  const done = document.getElementById('done');
  const marks = document.getElementById('marks');
  const time = document.getElementById('time');
  const demo = { length: 0, at: 0, paused: false };
  let hideTimer = 0;
  function showControls() {
    if (!running() || virtualClock) return;
    controls.hidden = false;
    showTime();
    window.clearTimeout(hideTimer);
    hideTimer = window.setTimeout(() => {
      if (!dragging) controls.hidden = true;
    }, 2000);
  }
  function minutesSeconds(ms) {
    const s = Math.floor(ms / 1000);
    return Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
  }
  function showTime() {
    if (!demo.length) return;
    const at = Math.min(demo.at, demo.length);
    time.textContent = minutesSeconds(at) + ' / ' + minutesSeconds(demo.length);
    done.style.width = (100 * at / demo.length).toFixed(3) + '%';
    play.textContent = demo.paused ? '\u25B6' : '\u275A\u275A';
    play.title = demo.paused ? 'Play (P)' : 'Pause (P)';
  }
  // Volume and mute: the program keeps them (M, + and - as on the desktop) and
  // tells the page; the page's controls ask the program.
  const muteButton = document.getElementById('mute');
  const volumeSlider = document.getElementById('volume');
  const listening = { volume: 100, muted: false };
  function showVolume() {
    volumeSlider.value = String(listening.volume);
    muteButton.textContent = listening.muted ? 'Unmute' : 'Mute';
    muteButton.title = listening.muted ? 'Unmute (M)' : 'Mute (M)';
  }
  function askVolume(percent, muted) {
    if (running()) window.Module._velmora_set_volume(percent, muted ? 1 : 0);
  }
  muteButton.addEventListener('click', (e) => {
    askVolume(listening.volume, !listening.muted);
    e.currentTarget.blur();
    canvas.focus();
  });
  volumeSlider.addEventListener('input', () => askVolume(Number(volumeSlider.value), false));
  volumeSlider.addEventListener('change', () => canvas.focus());
  function setPaused(paused) {
    if (running()) window.Module._velmora_set_paused(paused ? 1 : 0);
  }
  let dragging = false;
  function moveTo(e) {
    const box = timeline.getBoundingClientRect();
    const fraction = Math.min(1, Math.max(0, (e.clientX - box.left) / box.width));
    if (running()) window.Module._velmora_move_to(Math.round(fraction * demo.length));
  }
  timeline.addEventListener('pointerdown', (e) => {
    dragging = true;
    timeline.setPointerCapture(e.pointerId);
    moveTo(e);
    showControls();
  });
  timeline.addEventListener('pointermove', (e) => {
    if (dragging) moveTo(e);
  });
  for (const type of ['pointerup', 'pointercancel']) {
    timeline.addEventListener(type, (e) => {
      dragging = false;
      if (timeline.hasPointerCapture(e.pointerId)) timeline.releasePointerCapture(e.pointerId);
      showControls();
    });
  }
  play.addEventListener('click', (e) => {
    setPaused(!demo.paused);
    e.currentTarget.blur();
    canvas.focus();
  });
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    toggleFullScreen();
    e.currentTarget.blur();
    canvas.focus();
  });
  // In full screen the pointer hides 2 s after it last moved.
  let stillTimer = 0;
  document.addEventListener('pointermove', (e) => {
    if (e.pointerType !== 'mouse') return;
    showControls();
    stage.classList.remove('still');
    window.clearTimeout(stillTimer);
    stillTimer = window.setTimeout(() => {
      if (document.fullscreenElement) stage.classList.add('still');
    }, 2000);
  });
  // On a touch screen a tap on the picture shows the controls, and pauses or
  // plays while they are shown.
  stage.addEventListener('pointerup', (e) => {
    if (e.pointerType === 'mouse') return;
    if (!controls.hidden) setPaused(!demo.paused);
    showControls();
  });

  // A hidden tab has no animation frames: the demo and its sound stand until
  // it is shown again.
  document.addEventListener('visibilitychange', () => {
    if (!running()) return;
    if (sound.context) {
      if (document.hidden) sound.context.suspend();
      else sound.context.resume();
    }
    window.Module._velmora_page_hidden(document.hidden ? 1 : 0);
  });

  function bytesToDataUrl(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return 'data:image/png;base64,' + btoa(text);
  }

  let started = false;
  function running() {
    return started && !window.velmoraDone;
  }
  async function start() {
    if (started || !window.Module.calledRun) return;
    started = true;
    overlay.hidden = true;
    canvas.focus();
    const mute = virtualClock || args.includes('--mute');
    if (!mute) await openSound();
    let words = launcherMode.concat(mute || sound.node ? args : ['--mute'].concat(args));
    const refresh = measuredRefresh();
    if (refresh >= 20 && refresh <= 1000 && !args.includes('--refresh')) words = ['--refresh', String(refresh)].concat(words);
    window.velmoraStartedAt = performance.now();
    window.Module.callMain(words);
  }

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      say(text);
    },
    velmoraShapeCanvas: (width, height, pictureShape) => {
      // The display is set just before the first frame: the demo's time starts here.
      if (window.velmoraShownAt === undefined) window.velmoraShownAt = performance.now();
      shape = pictureShape;
      layout();
    },
    velmoraKeepShot: (path) => {
      const cwd = window.Module.FS.cwd();
      const name = path.startsWith(cwd) ? path.slice(cwd.length).replace(/^\//, '') : path;
      window.velmoraShots[name] = bytesToDataUrl(window.Module.FS.readFile(path));
    },
    velmoraToggleFullScreen: toggleFullScreen,
    velmoraShowFrame: draw,
    velmoraAudio: sound,
    velmoraTimeline: (length) => {
      demo.length = length;
      marks.textContent = '';
    },
    velmoraTimelinePart: (startMs, name) => {
      const mark = document.createElement('div');
      mark.className = 'mark';
      mark.style.left = (100 * startMs / demo.length).toFixed(3) + '%';
      mark.title = name + ' ' + minutesSeconds(startMs);
      marks.appendChild(mark);
    },
    velmoraVolume: (percent, muted) => {
      listening.volume = percent;
      listening.muted = !!muted;
      showVolume();
      showControls();
    },
    velmoraAt: (ms, paused) => {
      const changed = paused !== demo.paused;
      demo.at = ms;
      demo.paused = !!paused;
      if (!controls.hidden || changed) showTime();
      if (changed) showControls();
    },
    onRuntimeInitialized: () => {
      if (virtualClock) {
        start();
        return;
      }
      action.textContent = 'Click to start';
      overlay.addEventListener('click', start);
      document.addEventListener('keydown', (e) => {
        if (!started && (e.key === 'Enter' || e.key === ' ')) start();
      });
    },
    onExit: (status) => {
      window.velmoraEndedAt = performance.now();
      closeSound();
      controls.hidden = true;
      window.velmoraExitStatus = status;
      window.velmoraDone = true;
      action.textContent = 'Play again';
      overlay.hidden = false;
      overlay.onclick = () => window.location.reload();
    },
    onAbort: (what) => {
      say('The demo stopped: ' + what);
      window.velmoraDone = true;
    },
  };
})();
