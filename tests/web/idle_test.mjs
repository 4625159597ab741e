// The saver starts by itself after a minute without input on the desktop,
// on the browser's virtual time (a browser of its own: virtual time stays
// paused once its budget is spent).
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { pageMissing, pageTest, startPage } from './page_support.mjs';

let page;
before(async () => { if (!pageMissing) page = await startPage(); });
after(async () => { await page?.stop(); });

// Lets the page's clock and timers run on for that long, at once.
async function pass(browser, milliseconds) {
  const spent = browser.next('Emulation.virtualTimeBudgetExpired');
  await browser.page('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: milliseconds });
  await spent;
}

pageTest('a minute without input starts the saver; input in between puts it off', async () => {
  const { browser } = page;
  await browser.open(page.url());
  await browser.until(`document.body.dataset.state === 'desktop'`, 'the desktop');
  await pass(browser, 40000);
  await browser.mouse('mouseMoved', 300, 200);
  await pass(browser, 40000);
  assert.equal(await browser.evaluate('document.body.dataset.state'), 'desktop', 'a move 40 s ago');
  await pass(browser, 22000);
  assert.equal(await browser.evaluate('document.body.dataset.state'), 'saver', 'a minute and more since the move');
  assert.deepEqual(browser.problems, []);
});
