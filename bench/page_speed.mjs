// The page beside the desktop build: the module's sizes (raw and as gzip
// sends them), the time from navigation to the first picture, and the
// ticks per second of a run on the virtual clock in the page and in the
// native headless program, for the same size, clock and ticks (the best
// of five runs each).
//   node bench/page_speed.mjs [PAGE_FOLDER] [NATIVE_PROGRAM]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { Browser } from '../tests/web/chromium.mjs';
import { serve } from '../web/serve.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const folder = process.argv[2] || path.join(here, '..', 'build-web', 'page');
const native = process.argv[3] || path.join(here, '..', 'build', 'app', 'velkaris');

for (const file of ['velkaris.wasm', 'velkaris.js']) {
  const bytes = fs.readFileSync(path.join(folder, file));
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  const brotli = zlib.brotliCompressSync(bytes).length;
  console.log(`${file}: ${bytes.length} bytes, ${gzip} with gzip -9, ${brotli} with brotli`);
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
// The fastest of several runs: the one least disturbed by the machine's other work.
const best = (values) => Math.min(...values);
const server = await serve(folder);
const url = (query) => `http://127.0.0.1:${server.address().port}/?${query}`;
const browser = await Browser.launch({ width: 1920, height: 1080 });
try {
  const first = [];
  for (let i = 0; i < 5; ++i) {
    await browser.open(url(`r=${i}`));
    await browser.until('velkarisPage.firstPictureAt > 0', 'the first picture');
    first.push(await browser.evaluate('velkarisPage.firstPictureAt'));
  }
  console.log(`first picture after navigation: median ${median(first).toFixed(0)} ms of ${first.map((t) => t.toFixed(0)).join(', ')}`);

  for (const [size, ticks] of [['640x480', 3000], ['1920x1080', 1000]]) {
    const page = [], desktop = [];
    for (let i = 0; i < 5; ++i) {
      await browser.open(url(`size=${size}&clock=1&ticks=${ticks}&frame=1`));
      await browser.until(`document.title === 'done'`, 'the end of the run', 120000);
      page.push(await browser.evaluate('velkarisPage.runEndedAt - velkarisPage.runStartedAt'));
      const start = process.hrtime.bigint();
      execFileSync(native, ['--headless', size, '--clock', '1', '--ticks', String(ticks), '/s']);
      desktop.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    const p = ticks / (best(page) / 1000), d = ticks / (best(desktop) / 1000);
    console.log(`${size}, ${ticks} ticks: page ${p.toFixed(0)} ticks/s, native headless ${d.toFixed(0)} ticks/s ` +
      `(the page at ${(p / d).toFixed(2)} of the native speed)`);
  }
} finally {
  await browser.close();
  server.close();
}
