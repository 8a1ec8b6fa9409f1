// Hovers the e-mail area of a personal page and checks that its highlight picture appears.
const { chromium } = require('playwright-core');

async function main() {
  const [url, screenshot, profile] = process.argv.slice(2);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const page = context.pages()[0] || await context.newPage();
  const violations = [];
  page.on('console', (m) => { if (/Content Security Policy/i.test(m.text())) violations.push(m.text()); });
  await page.goto(url);
  const highlight = page.locator('img.hl1');
  const visibility = () => highlight.evaluate((e) => getComputedStyle(e).visibility);
  const before = await visibility();
  await page.hover('a.area[href^="mailto:"]');
  await page.waitForTimeout(200);
  const after = await visibility();
  const loaded = await highlight.evaluate((e) => e.complete && e.naturalWidth > 1);
  await page.screenshot({ path: screenshot });
  await context.close();
  console.log(`highlight before hover: ${before}, after hover: ${after}, picture loaded: ${loaded}`);
  if (violations.length) console.log('CSP violations:\n' + violations.join('\n'));
  if (before !== 'hidden' || after !== 'visible' || !loaded || violations.length) process.exit(1);
  console.log(`ok, screenshot in ${screenshot}`);
}
main().catch((e) => { console.error(e); process.exit(1); });
