// Headless Chromium driven over the DevTools protocol on a pipe (fd 3 and 4,
// messages ended by NUL), with no package beyond node's own: a page to
// open, real key and mouse events, scripts to evaluate, what the console
// said.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Chromium on PATH, or the program in VELKARIS_CHROMIUM.
export function findChromium() {
  if (process.env.VELKARIS_CHROMIUM) return process.env.VELKARIS_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(folder, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch { /* not here */ }
    }
  }
  return null;
}

export class Browser {
  static async launch({ width = 800, height = 600 } = {}) {
    const program = findChromium();
    if (!program) throw new Error('chromium is not installed (scripts/install-deps --test)');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velkaris-chromium-'));
    const args = [
      '--headless', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--hide-scrollbars', '--mute-audio',
      `--user-data-dir=${profile}`, `--window-size=${width},${height}`, '--remote-debugging-pipe',
    ];
    // Chromium's sandbox does not run as root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    // A process group of its own, so that its helpers end with it.
    const child = spawn(program, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    const browser = new Browser(child, profile);
    const { targetInfos } = await browser.send('Target.getTargets');
    const target = targetInfos.find((t) => t.type === 'page');
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
    browser.session = sessionId;
    await browser.send('Page.enable', {}, sessionId);
    await browser.send('Runtime.enable', {}, sessionId);
    await browser.send('Log.enable', {}, sessionId);
    await browser.send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor: 1, mobile: false }, sessionId);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    // What the page said on its console or threw, as lines.
    this.problems = [];
    this.stderr = '';
    this.exited = new Promise((resolve) => child.once('exit', resolve));
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-4000); });
    let buffered = '';
    child.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.receive(message);
      }
    });
    child.once('exit', () => {
      for (const { reject } of this.pending.values()) reject(new Error(`chromium ended: ${this.stderr}`));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    const { method, params } = message;
    if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert')) {
      this.problems.push(`console.${params.type}: ${params.args.map((a) => a.value ?? a.description).join(' ')}`);
    } else if (method === 'Runtime.exceptionThrown') {
      const d = params.exceptionDetails;
      this.problems.push(`exception: ${d.exception?.description ?? d.text}`);
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      this.problems.push(`log: ${params.entry.text} ${params.entry.url ?? ''}`);
    }
    for (const listener of this.listeners) listener(method, params);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // A command to the page.
  page(method, params = {}) {
    return this.send(method, params, this.session);
  }

  // Opens the address and waits until the page has loaded.
  async open(url) {
    const loaded = this.next('Page.loadEventFired');
    await this.page('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = this.next('Page.loadEventFired');
    await this.page('Page.reload', {});
    await loaded;
  }

  next(event) {
    return new Promise((resolve) => {
      const listener = (method, params) => {
        if (method !== event) return;
        this.listeners.splice(this.listeners.indexOf(listener), 1);
        resolve(params);
      };
      this.listeners.push(listener);
    });
  }

  // The value of a script's expression (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.page('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // Waits until the expression is true; fails with `what` after the time.
  async until(expression, what, milliseconds = 20000) {
    const deadline = Date.now() + milliseconds;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
  }

  // ---- input, as a person's: the browser's own key and mouse events

  // A key by its DOM name ('a', 'Tab', 'Enter', 'F1', 'ä') and place.
  async key(key, { shift = false, alt = false, control = false } = {}) {
    const info = keyInfo(key, shift);
    const modifiers = (alt ? 1 : 0) | (control ? 2 : 0) | (shift ? 8 : 0);
    const down = { type: info.text && !control && !alt ? 'keyDown' : 'rawKeyDown', key: info.key, code: info.code,
      windowsVirtualKeyCode: info.keyCode, modifiers };
    if (down.type === 'keyDown') down.text = info.text;
    await this.page('Input.dispatchKeyEvent', down);
    await this.page('Input.dispatchKeyEvent',
      { type: 'keyUp', key: info.key, code: info.code, windowsVirtualKeyCode: info.keyCode, modifiers });
  }

  async type(text) {
    for (const c of text) await this.key(c, { shift: c !== c.toLowerCase() });
  }

  async mouse(type, x, y, button = 'left') {
    await this.page('Input.dispatchMouseEvent',
      { type, x, y, button: type === 'mouseMoved' ? 'none' : button, buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
  }

  async click(x, y) {
    await this.mouse('mouseMoved', x, y);
    await this.mouse('mousePressed', x, y);
    await this.mouse('mouseReleased', x, y);
  }

  // The canvas's pixels: { width, height, data } with R, G, B, A bytes.
  async canvas(selector = '#screen') {
    const value = await this.evaluate(`(() => {
      const c = document.querySelector(${JSON.stringify(selector)});
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
      return { width: c.width, height: c.height, data: btoa(s) };
    })()`);
    return { width: value.width, height: value.height, data: Buffer.from(value.data, 'base64') };
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((resolve) => setTimeout(resolve, 3000))]);
    } catch { /* it went already */ }
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    await this.exited;
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch { /* the group is gone */ }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

// The DOM key, code and Windows key code of a key name or a character.
function keyInfo(name, shift) {
  const named = {
    Tab: ['Tab', 9], Enter: ['Enter', 13], Escape: ['Escape', 27], Backspace: ['Backspace', 8],
    ArrowLeft: ['ArrowLeft', 37], ArrowUp: ['ArrowUp', 38], ArrowRight: ['ArrowRight', 39], ArrowDown: ['ArrowDown', 40],
    Shift: ['ShiftLeft', 16], Alt: ['AltLeft', 18], Control: ['ControlLeft', 17], ' ': ['Space', 32],
  };
  if (named[name]) return { key: name, code: named[name][0], keyCode: named[name][1], text: { Enter: '\r', ' ': ' ' }[name] };
  const f = /^F(\d+)$/.exec(name);
  if (f) return { key: name, code: name, keyCode: 111 + Number(f[1]) };
  const upper = name.toUpperCase();
  if (/^[A-Z]$/.test(upper)) return { key: shift ? upper : name, code: `Key${upper}`, keyCode: upper.charCodeAt(0), text: shift ? upper : name };
  if (/^[0-9]$/.test(name)) return { key: name, code: `Digit${name}`, keyCode: name.charCodeAt(0), text: name };
  // The German keyboard's umlauts and sharp s, at their places.
  const german = { 'ä': ['Quote', 222], 'ö': ['Semicolon', 192], 'ü': ['BracketLeft', 186], 'ß': ['Minus', 219] };
  const lower = name.toLowerCase();
  if (german[lower]) return { key: name, code: german[lower][0], keyCode: german[lower][1], text: name };
  return { key: name, code: '', keyCode: 0, text: name };
}
