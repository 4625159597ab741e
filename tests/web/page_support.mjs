// What the page tests share: the built page served on 127.0.0.1, a browser
// of its own for each test file, the native program's headless pictures,
// and comparing those with the canvas.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { Browser, findChromium } from './chromium.mjs';
import { serve } from '../../web/serve.mjs';

// VELKARIS_PAGE: the built page's folder; VELKARIS_NATIVE: the desktop
// build's program, whose headless pictures the canvas must equal.
export const pageFolder = process.env.VELKARIS_PAGE;
export const nativeProgram = process.env.VELKARIS_NATIVE;

// A test of the page: skipped on a machine without Chromium, failed on
// CI's (CI set), where scripts/install-deps --test installs it.
const onCi = !!process.env.CI && process.env.CI !== 'false' && process.env.CI !== '0';
const missing = findChromium() ? null : 'chromium is not installed (scripts/install-deps --test)';
export function pageTest(name, body) {
  if (missing && onCi) return test(name, () => { throw new Error(`${missing}, which CI must have`); });
  return test(name, { skip: missing || false }, body);
}
export const pageMissing = missing;

export async function startPage({ width = 800, height = 600 } = {}) {
  if (!pageFolder || !fs.existsSync(path.join(pageFolder, 'velkaris.wasm')))
    throw new Error(`no built page in ${pageFolder} (VELKARIS_PAGE)`);
  const server = await serve(pageFolder);
  const browser = await Browser.launch({ width, height });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser,
    url: (query = '') => base + (query ? `?${query}` : ''),
    async stop() {
      await browser.close();
      server.close();
    },
  };
}

export function tempFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'velkaris-page-'));
}

// The native program's headless picture for these arguments, as
// { width, height, data } with R, G, B bytes (it writes a PPM).
export function nativePicture(args, { input = null, files = {} } = {}) {
  if (!nativeProgram) throw new Error('VELKARIS_NATIVE is not set');
  const folder = tempFolder();
  try {
    const config = path.join(folder, 'config');
    fs.mkdirSync(config);
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(config, name), bytes);
    const frame = path.join(folder, 'frame.ppm');
    const extra = ['--config-dir', config, '--frame', frame];
    if (input !== null) {
      fs.writeFileSync(path.join(folder, 'script.input'), input);
      extra.push('--input', path.join(folder, 'script.input'));
    }
    const all = [...args.slice(0, -1), ...extra, args[args.length - 1]];
    runNative(all);
    return readPpm(fs.readFileSync(frame));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The native program's control.ini after a run with this input script.
export function nativeSettings(args, input) {
  const folder = tempFolder();
  try {
    const config = path.join(folder, 'config');
    fs.mkdirSync(config);
    fs.writeFileSync(path.join(folder, 'script.input'), input);
    const all = [...args.slice(0, -1), '--config-dir', config, '--input', path.join(folder, 'script.input'),
      args[args.length - 1]];
    runNative(all);
    return fs.readFileSync(path.join(config, 'control.ini'));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Runs the native program; the configuration dialog ends with exit code 1.
function runNative(args) {
  try {
    execFileSync(nativeProgram, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    if (e.status !== 1 || !/^[-/]?c$/i.test(args[args.length - 1])) throw e;
  }
}

function readPpm(bytes) {
  // P6, width, height, 255, one blank, then the pixels.
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.subarray(0, 64).toString('latin1'));
  if (!header) throw new Error('not a PPM picture');
  const width = Number(header[1]), height = Number(header[2]);
  return { width, height, data: bytes.subarray(header[0].length, header[0].length + width * height * 3) };
}

// How the canvas (RGBA) differs from a picture (RGB), at the pixels of
// `mask` (all unless given): the count of differing pixels and the first.
export function difference(canvas, picture, mask = null) {
  if (canvas.width !== picture.width || canvas.height !== picture.height)
    return { count: -1, text: `the canvas is ${canvas.width}x${canvas.height}, the picture ${picture.width}x${picture.height}` };
  let count = 0, first = null;
  for (let i = 0; i < picture.width * picture.height; ++i) {
    if (mask && !mask[i]) continue;
    const c = i * 4, p = i * 3;
    if (canvas.data[c] !== picture.data[p] || canvas.data[c + 1] !== picture.data[p + 1] ||
        canvas.data[c + 2] !== picture.data[p + 2]) {
      if (!first) first = { x: i % picture.width, y: Math.floor(i / picture.width),
        canvas: [...canvas.data.subarray(c, c + 3)], picture: [...picture.data.subarray(p, p + 3)] };
      ++count;
    }
  }
  return { count, text: count ? `${count} pixels differ, the first at ${JSON.stringify(first)}` : 'equal' };
}

// The pixels in which two pictures (RGB) differ, as a mask; null when
// there are none.
export function changedPixels(a, b) {
  const mask = new Uint8Array(a.width * a.height);
  let any = false;
  for (let i = 0; i < mask.length; ++i) {
    const p = i * 3;
    if (a.data[p] !== b.data[p] || a.data[p + 1] !== b.data[p + 1] || a.data[p + 2] !== b.data[p + 2]) {
      mask[i] = 1;
      any = true;
    }
  }
  return any ? mask : null;
}

// The canvas (RGBA) as a picture (RGB).
export function pictureOf(canvas) {
  const data = Buffer.alloc(canvas.width * canvas.height * 3);
  for (let i = 0; i < canvas.width * canvas.height; ++i) canvas.data.copy(data, i * 3, i * 4, i * 4 + 3);
  return { width: canvas.width, height: canvas.height, data };
}

// Waits until the canvas equals the picture (at the pixels of `mask`);
// fails with the last difference.
export async function untilCanvasEquals(browser, picture, what, { mask = null, milliseconds = 20000 } = {}) {
  const deadline = Date.now() + milliseconds;
  for (;;) {
    const d = difference(await browser.canvas(), picture, mask);
    if (d.count === 0) return;
    if (Date.now() > deadline) {
      if (process.env.VELKARIS_PAGE_DUMP) dump(await browser.canvas(), picture, what);
      throw new Error(`${what}: ${d.text}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Writes the canvas and the picture as PPM files into VELKARIS_PAGE_DUMP.
function dump(canvas, picture, what) {
  const name = what.replace(/[^a-z0-9]+/gi, '-');
  const write = (file, p) => fs.writeFileSync(path.join(process.env.VELKARIS_PAGE_DUMP, file),
    Buffer.concat([Buffer.from(`P6\n${p.width} ${p.height}\n255\n`), p.data]));
  write(`${name}-canvas.ppm`, pictureOf(canvas));
  write(`${name}-expected.ppm`, picture);
}
