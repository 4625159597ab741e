// The README's picture of the page: the built page in headless Chromium at
// 960x600, as a person first sees it, written as a PNG.
//   node tests/web/page_picture.mjs PAGE_FOLDER OUT.png
import fs from 'node:fs';
import { Browser } from './chromium.mjs';
import { serve } from '../../web/serve.mjs';

const [folder, out] = process.argv.slice(2);
if (!folder || !out) {
  console.error('usage: node tests/web/page_picture.mjs PAGE_FOLDER OUT.png');
  process.exit(2);
}
const server = await serve(folder);
const browser = await Browser.launch({ width: 960, height: 600 });
try {
  await browser.open(`http://127.0.0.1:${server.address().port}/`);
  await browser.until(`document.body.dataset.state === 'desktop' && velkarisPage.firstPictureAt > 0`, 'the desktop');
  // The canvas has its picture once the module's next wait has begun.
  await browser.evaluate('new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))');
  const { data } = await browser.page('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(out, Buffer.from(data, 'base64'));
  if (browser.problems.length) throw new Error(browser.problems.join('\n'));
} finally {
  await browser.close();
  server.close();
}
