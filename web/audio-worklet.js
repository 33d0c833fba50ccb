// The page's sound player, on the browser's audio thread. The program mixes
// blocks of sound on the page's thread and posts them here (page.js); this
// plays them from a small ring, reports what it has played, and counts the
// moments it had to fill with silence because no block had come.
//
// Messages in: {type: 'block', round, left, right} (Float32Arrays of one block);
// {type: 'round', round}: what waits from before is dropped and the counts of
// played frames start again. Message out, every few moments: {round, played,
// end, silent}: frames of the round played up to audio frame `end`.
'use strict';

class VelmoraPlayer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;  // frames of blocks[0] already played
    this.round = 0;
    this.played = 0;
    this.silent = 0;
    this.begun = false;  // a round's silence counts once its first block has played
    this.sinceReport = 0;
    this.port.onmessage = (e) => {
      const m = e.data;
      if (m.type === 'block') {
        if (m.round === this.round) this.blocks.push(m);
      } else if (m.type === 'round') {
        this.round = m.round;
        this.blocks = [];
        this.offset = 0;
        this.played = 0;
        this.begun = false;
      }
    };
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const n = left.length;
    let i = 0;
    // A round begins with two blocks in hand, so the messages still on their
    // way do not leave its first moments silent.
    const ready = this.begun || this.blocks.length >= 2;
    while (ready && i < n && this.blocks.length) {
      const b = this.blocks[0];
      const take = Math.min(n - i, b.left.length - this.offset);
      left.set(b.left.subarray(this.offset, this.offset + take), i);
      right.set(b.right.subarray(this.offset, this.offset + take), i);
      i += take;
      this.offset += take;
      if (this.offset === b.left.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    if (i < n) {
      left.fill(0, i);
      right.fill(0, i);
      if (this.begun) ++this.silent;
    }
    // The first sound of a round is reported at once: the picture follows it.
    const first = i > 0 && !this.begun;
    if (i > 0) this.begun = true;
    this.played += i;
    this.sinceReport += n;
    if (this.sinceReport >= 256 || first) {
      this.sinceReport = 0;
      this.port.postMessage({ round: this.round, played: this.played, end: currentFrame + n, silent: this.silent });
    }
    return true;
  }
}

registerProcessor('velmora-player', VelmoraPlayer);
