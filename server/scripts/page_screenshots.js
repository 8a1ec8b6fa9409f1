// Screenshots of server pages at a phone's and a desk's width, in the light and the dark look.
// usage: node page_screenshots.js OUT_DIR PROFILE_DIR NAME=URL...
const { chromium } = require('playwright-core');

async function main() {
  const [out, profile, ...pages] = process.argv.slice(2);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  for (const entry of pages) {
    const [name, url] = entry.split(/=(.*)/s);
    for (const width of [390, 1280]) {
      for (const scheme of ['light', 'dark']) {
        const page = await context.newPage();
        await page.setViewportSize({ width, height: 800 });
        await page.emulateMedia({ colorScheme: scheme });
        await page.goto(url, { waitUntil: 'load' });
        const file = `${out}/${name}-${width}-${scheme}.png`;
        await page.screenshot({ path: file, fullPage: true });
        await page.close();
        console.log(file);
      }
    }
  }
  await context.close();
}
main().catch((e) => { console.error(e); process.exit(1); });
