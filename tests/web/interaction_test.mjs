// The page as a person uses it, with the browser's own key and mouse
// events: the configuration dialog's keyboard, the settings kept in the
// browser's storage, the saver started with the button and ended by a key,
// and the password prompt.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { changedPixels, nativePicture, nativeSettings, pictureOf, startPage, untilCanvasEquals, pageMissing, pageTest } from './page_support.mjs';

let page;
// The window has the size of the README's picture of the page, which
// serves as a desktop picture of one's own.
before(async () => { if (!pageMissing) page = await startPage({ width: 960, height: 600 }); });
after(async () => { await page?.stop(); });

const kSettings = 'velkaris/control.ini';

// The stored settings file's bytes, or null.
async function stored(browser) {
  const text = await browser.evaluate(`localStorage.getItem(${JSON.stringify(kSettings)})`);
  return text === null ? null : Buffer.from(text, 'latin1');
}

async function store(browser, bytes) {
  await browser.evaluate(`localStorage.setItem(${JSON.stringify(kSettings)}, ${JSON.stringify(bytes.toString('latin1'))})`);
}

async function centre(browser, selector) {
  return browser.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
}

pageTest('Tab and typing in the dialog; OK stores control.ini as the desktop writes it; a reload shows it', async () => {
  const { browser } = page;
  await browser.open(page.url());
  await browser.evaluate('localStorage.clear()');
  await browser.open(page.url('mode=c&size=640x480&frame=1'));
  await untilCanvasEquals(browser, nativePicture(['--headless', '640x480', '/c']), 'the dialog');
  await browser.type('120');
  await browser.key('Tab');
  await browser.type('300');
  const typed = '0 type 120\n+50 key Tab\n+50 type 300\n';
  await untilCanvasEquals(browser, nativePicture(['--headless', '640x480', '/c'], { input: typed }), 'the typed values');
  await browser.key('Enter');
  await browser.until(`document.title === 'done'`, 'the dialog to close');
  const expected = nativeSettings(['--headless', '640x480', '/c'], typed + '+50 key Return\n');
  assert.equal((await stored(browser))?.toString('latin1'), expected.toString('latin1'));

  await browser.reload();
  await untilCanvasEquals(browser, nativePicture(['--headless', '640x480', '/c'], { files: { 'control.ini': expected } }),
    'the dialog with the stored values');
  assert.deepEqual(browser.problems, []);
});

pageTest('the saver started with its button shows the figures and ends on a key, back to the desktop', async () => {
  const { browser } = page;
  await browser.open(page.url());
  await browser.evaluate('localStorage.clear()');
  await browser.reload();
  await browser.until(`document.body.dataset.state === 'desktop' && velkarisPage.firstPictureAt > 0`, 'the desktop');
  const desktop = await browser.canvas();
  const button = await centre(browser, '#test');
  await browser.click(button.x, button.y);
  await browser.until(`document.body.dataset.state === 'saver'`, 'the saver');
  await browser.until(`document.getElementById('panel').hidden`, 'the buttons to go');
  // The opening transition takes the desktop away.
  const deadline = Date.now() + 10000;
  for (;;) {
    const now = await browser.canvas();
    if (now.width !== desktop.width || !now.data.equals(desktop.data)) break;
    assert.ok(Date.now() < deadline, 'the saver drew nothing');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await browser.key('a');
  await browser.until(`document.body.dataset.state === 'desktop'`, 'the end of the saver');
  await browser.until(`!document.getElementById('panel').hidden`, 'the buttons');
  const after = await browser.canvas();
  assert.equal(`${after.width}x${after.height}`, `${desktop.width}x${desktop.height}`);
  assert.ok(after.data.equals(desktop.data), 'the desktop picture is back');
  assert.deepEqual(browser.problems, []);
});

pageTest('the password prompt shows on a key and takes the typed password', async () => {
  const { browser } = page;
  // Protection on, the password "geheim": set in the native dialog.
  const settings = nativeSettings(['--headless', '640x480', '/c'],
    '0 key alt+k\n+100 key alt+s\n+200 type geheim\n+100 key Tab\n+100 type geheim\n+100 key Return\n+200 key Return\n');
  assert.match(settings.toString('latin1'), /PWProtected=1/);
  // No transition and no tick for a minute: the native run's one tick
  // draws the same figures with and without a prompt, and the prompt's
  // pixels are those in which the two differ.
  const run = ['--headless', '640x480', '--clock', '7', '--intro', '-3', '--speed', '65535', '--ticks', '1'];
  const before = nativePicture([...run, '/s'], { files: { 'control.ini': settings } });
  const prompt = nativePicture([...run, '/s'], { files: { 'control.ini': settings }, input: '0 key a\n' });
  const promptPixels = changedPixels(before, prompt);
  assert.ok(promptPixels, 'the native prompt is shown');

  await browser.open(page.url());
  await store(browser, settings);
  await browser.open(page.url('mode=s&size=640x480&frame=1&clock=7&intro=-3&speed=65535'));
  await browser.until(`document.body.dataset.state === 'saver' && velkarisPage.firstPictureAt > 0`, 'the saver');
  const saver = pictureOf(await browser.canvas());
  await browser.key('a');
  await untilCanvasEquals(browser, prompt, 'the password prompt', { mask: promptPixels });
  await browser.type('falsch');
  await browser.key('Enter');
  // The wrong password is told in a box; Enter closes it and the saver goes on.
  const wrong = nativePicture([...run, '/s'], { files: { 'control.ini': settings },
    input: '0 key a\n+100 type falsch\n+100 key Return\n' });
  await untilCanvasEquals(browser, wrong, 'the wrong-password box', { mask: changedPixels(before, wrong) });
  await browser.key('Enter');
  await untilCanvasEquals(browser, saver, 'the saver without the prompt');
  assert.equal(await browser.evaluate('document.body.dataset.state'), 'saver', 'a wrong password does not end the saver');
  await browser.key('a');
  await untilCanvasEquals(browser, prompt, 'the prompt again', { mask: promptPixels });
  await browser.type('geheim');
  await browser.key('Enter');
  await browser.until(`document.title === 'done'`, 'the end of the saver');
  assert.deepEqual(browser.problems, []);
});

pageTest('a bad URL parameter is told on the page in its own terms, and nothing runs', async () => {
  const { browser } = page;
  await browser.open(page.url('speed=70000'));
  await browser.until(`document.body.dataset.state === 'error'`, 'the error');
  const told = await browser.evaluate(`document.getElementById('message').hidden ? '' :
    document.getElementById('message-text').textContent`);
  assert.match(told, /^speed=: .*0 to 65535/);
  assert.equal(await browser.evaluate(`document.getElementById('panel').hidden`), true);
  assert.deepEqual(browser.problems, []);
});

pageTest('a picture of one\'s own is the desktop, kept for the next visit; Standard brings back the built-in one', async () => {
  const { browser } = page;
  const picture = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'docs', 'pictures', 'page.png');
  await browser.open(page.url());
  await browser.evaluate('localStorage.clear()');
  await browser.reload();
  await browser.until(`document.body.dataset.state === 'desktop' && velkarisPage.firstPictureAt > 0`, 'the desktop');
  const builtIn = pictureOf(await browser.canvas());
  // The picture as the browser decodes it, at the window's size: the
  // desktop shows it as it is.
  const expected = pictureOf(await browser.evaluate(`new Promise((resolve) => {
    const image = new Image();
    image.onload = () => {
      const c = document.createElement('canvas');
      c.width = image.naturalWidth;
      c.height = image.naturalHeight;
      const context = c.getContext('2d');
      context.drawImage(image, 0, 0);
      const d = context.getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
      resolve({ width: c.width, height: c.height, data: btoa(s) });
    };
    image.src = 'data:image/png;base64,${fs.readFileSync(picture).toString('base64')}';
  })`).then((v) => ({ width: v.width, height: v.height, data: Buffer.from(v.data, 'base64') })));
  const { root } = await browser.page('DOM.getDocument');
  const { nodeId } = await browser.page('DOM.querySelector', { nodeId: root.nodeId, selector: '#picture' });
  await browser.page('DOM.setFileInputFiles', { nodeId, files: [picture] });
  await untilCanvasEquals(browser, expected, 'the picture of one\'s own');
  await browser.reload();
  await browser.until(`document.body.dataset.state === 'desktop'`, 'the desktop again');
  await untilCanvasEquals(browser, expected, 'the picture kept for the next visit');
  const standard = await centre(browser, '#builtin');
  await browser.click(standard.x, standard.y);
  await untilCanvasEquals(browser, builtIn, 'the built-in picture');
  assert.deepEqual(browser.problems, []);
});
