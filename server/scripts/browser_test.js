// Hovers the e-mail area of a personal page and checks that its highlight picture appears, at a
// phone's width, a desk's width and one narrow enough to scale the card down; the areas must stay
// on the card picture at every width.
const { chromium } = require('playwright-core');

const widths = [390, 1280, 300];

async function check(context, url, width, screenshot) {
  const page = await context.newPage();
  await page.setViewportSize({ width, height: 900 });
  const violations = [];
  page.on('console', (m) => { if (/Content Security Policy/i.test(m.text())) violations.push(m.text()); });
  await page.goto(url);
  const highlight = page.locator('img.hl1');
  const visibility = () => highlight.evaluate((e) => getComputedStyle(e).visibility);
  const before = await visibility();
  const area = page.locator('a.area[href^="mailto:"]');
  await area.hover();
  await page.waitForTimeout(200);
  const after = await visibility();
  const loaded = await highlight.evaluate((e) => e.complete && e.naturalWidth > 1);
  const card = await page.locator('img.face').boundingBox();
  const box = await area.boundingBox();
  const inside = box.x >= card.x && box.y >= card.y && box.x + box.width <= card.x + card.width + 0.5 &&
                 box.y + box.height <= card.y + card.height + 0.5;
  if (screenshot) await page.screenshot({ path: screenshot });
  await page.close();
  console.log(`${width}px: highlight before hover: ${before}, after hover: ${after}, ` +
              `picture loaded: ${loaded}, area on the card: ${inside} (card ${Math.round(card.width)}px wide)`);
  if (violations.length) console.log('CSP violations:\n' + violations.join('\n'));
  const ok = before === 'hidden' && after === 'visible' && loaded && inside && !violations.length;
  // Where the area sits as a share of the card: the same at every width when it follows the card.
  const share = [box.x - card.x, box.width].map((v) => v / card.width)
      .concat([box.y - card.y, box.height].map((v) => v / card.height));
  return { ok, share };
}

async function main() {
  const [url, screenshot, profile] = process.argv.slice(2);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  let ok = true;
  let first = null;
  for (const width of widths) {
    const result = await check(context, url, width, width === widths[0] ? screenshot : null);
    ok = result.ok && ok;
    first = first || result.share;
    if (result.share.some((v, i) => Math.abs(v - first[i]) > 0.01)) {
      console.log(`${width}px: the area moved on the card: ${result.share} against ${first}`);
      ok = false;
    }
  }
  await context.close();
  if (!ok) process.exit(1);
  console.log(`ok, screenshot in ${screenshot}`);
}
main().catch((e) => { console.error(e); process.exit(1); });
