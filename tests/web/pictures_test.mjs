// The canvas of the page equals the native program's headless picture of
// the same run: the saver after a number of ticks on the virtual clock,
// and the configuration dialog and the information box.
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { difference, nativePicture, startPage, untilCanvasEquals, pageMissing, pageTest } from './page_support.mjs';

let page;
before(async () => { if (!pageMissing) page = await startPage({ width: 1400, height: 900 }); });
after(async () => { await page?.stop(); });

// Sizes, clocks (the seed) and opening transitions: a random one, runs
// caught in the middle of a transition, and figures past a clearing.
const runs = [
  { size: '640x480', clock: 1, ticks: 300 },
  { size: '320x240', clock: 1000000, ticks: 25, intro: 3 },
  { size: '800x600', clock: 86400, ticks: 40, intro: 11 },
  { size: '333x207', clock: 42, ticks: 60, intro: 7 },
  { size: '1280x720', clock: 5, ticks: 120, intro: -2, figures: 20, speed: 10 },
];

for (const run of runs) {
  pageTest(`the saver after ${run.ticks} ticks at ${run.size}, clock ${run.clock}, intro ${run.intro ?? 'random'}`, async () => {
    const args = ['--headless', run.size, '--clock', String(run.clock), '--ticks', String(run.ticks)];
    const query = new URLSearchParams({ size: run.size, clock: run.clock, ticks: run.ticks, frame: 1 });
    for (const name of ['intro', 'figures', 'speed']) {
      if (run[name] === undefined) continue;
      args.push(`--${name}`, String(run[name]));
      query.set(name, run[name]);
    }
    const expected = nativePicture([...args, '/s']);
    await page.browser.open(page.url(query.toString()));
    await page.browser.until(`document.title === 'done'`, 'the end of the run', 60000);
    const d = difference(await page.browser.canvas(), expected);
    assert.equal(d.count, 0, d.text);
  });
}

pageTest('the configuration dialog and the information box', async () => {
  const dialog = nativePicture(['--headless', '640x480', '/c']);
  const information = nativePicture(['--headless', '640x480', '/c'], { input: '0 key F1\n' });
  await page.browser.open(page.url('mode=c&size=640x480&frame=1'));
  await untilCanvasEquals(page.browser, dialog, 'the configuration dialog');
  await page.browser.key('F1');
  await untilCanvasEquals(page.browser, information, 'the information box');
  assert.deepEqual(page.browser.problems, []);
});

pageTest('the help window beside the change-password dialog, from the help file inside the module', async () => {
  const script = '0 key alt+k\n+100 key alt+s\n+200 key F1\n';
  const help = nativePicture(['--headless', '640x480', '/c'], { input: script });
  await page.browser.open(page.url('mode=c&size=640x480&frame=1'));
  await page.browser.until(`velkarisPage.firstPictureAt > 0`, 'the dialog');
  await page.browser.key('k', { alt: true });
  await page.browser.key('s', { alt: true });
  await page.browser.key('F1');
  await untilCanvasEquals(page.browser, help, 'the help window');
  assert.deepEqual(page.browser.problems, []);
});
