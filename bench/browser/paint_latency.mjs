// Measures, in headless Chromium, how long after one feed file is written the live page shows the
// new picture: the page's image of the medium feed placement is swapped for the new version's
// (once it is decoded) and the next animation frame after that swap is stamped. The time runs
// from just before the write (a temporary file renamed over `bench-paint.json`, as the host
// application writes) to that stamp, both on the machine's wall clock at sub-millisecond
// resolution (performance.timeOrigin + performance.now()).
//
//   node bench/browser/paint_latency.mjs --host PROGRAM --store ROOT [--app-group ID]
//                                        [--changes N] [--pause MS]
//
// playwright-core is the browser tests' own (tests/web/browser: `npm ci` there first); Chromium
// is Debian's. Prints one line of name=value pairs: changes, p50_ms, p95_ms, max_ms.
import { spawn } from 'node:child_process';
import { mkdtempSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';

const here = dirname(fileURLToPath(import.meta.url));
const source = resolve(here, '..', '..');
const require = createRequire(join(source, 'tests', 'web', 'browser', 'package.json'));
const { chromium } = require('playwright-core');
const { launchChromium } = await import(join(source, 'tests', 'support', 'browser_checks.mjs'));

const options = { host: null, store: null, appGroup: 'group.app.orvane', changes: 60, pause: 300 };
for (let i = 2; i < process.argv.length; i += 2) {
  const [name, value] = [process.argv[i], process.argv[i + 1]];
  if (name === '--host') options.host = value;
  else if (name === '--store') options.store = value;
  else if (name === '--app-group') options.appGroup = value;
  else if (name === '--changes') options.changes = Number(value);
  else if (name === '--pause') options.pause = Number(value);
  else {
    console.error(`paint_latency: unknown option ${name}`);
    process.exit(2);
  }
}
if (!options.host || !options.store) {
  console.error('paint_latency: --host and --store are required');
  process.exit(2);
}

const id = 'FeedHighlightsWidget-systemMedium';
const folder = join(options.store, options.appGroup, 'AIFeedWidgetSummaries');
const file = join(folder, 'bench-paint.json');
const work = mkdtempSync(join(tmpdir(), 'orvane-bench-paint-'));
const now = () => performance.timeOrigin + performance.now();
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A feed item newer than every generated one, at the size of a real summary.
function feedItem(round) {
  let excerpt = '';
  while (excerpt.length < 900) excerpt += "summary of the agent's weekly research findings. ";
  const createdAt = new Date((1772323200 + 100000000 + round) * 1000).toISOString()
    .replace(/\.\d{3}Z$/, 'Z');
  return JSON.stringify({
    id: '3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B12', title: `Paint ${round}`, isFavorite: false,
    createdAt, excerpt,
  });
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] ?? 0;
}

const serve = spawn(options.host, [
  '--store', options.store, '--app-group', options.appGroup, '--now', '2026-03-01T00:00:00Z',
  'serve', '--port', '0', '--layout', join(work, 'layout.json'), '--open-with', '/bin/true',
], { stdio: ['ignore', 'pipe', 'inherit'] });
let browser;
let status = 0;
try {
  const address = await new Promise((resolveAddress, reject) => {
    createInterface({ input: serve.stdout }).once('line', (line) => {
      const match = /^serving (http:\/\/127\.0\.0\.1:\d+\/)$/.exec(line);
      if (match) resolveAddress(match[1]); else reject(new Error(`unexpected line: ${line}`));
    });
    serve.once('exit', (code) => reject(new Error(`serve ended with status ${code}`)));
  });
  browser = await launchChromium(chromium);
  const page = await browser.newPage({ viewport: { width: 1600, height: 1200 } });
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction((tile) => {
    const image = document.querySelector(`li.tile[data-id="${tile}"] img`);
    return image && image.complete && image.naturalWidth > 0 && /[?&]v=\d+/.test(image.src);
  }, id, { timeout: 600000 });
  // Each swap of the picture is stamped at the animation frame that follows it.
  await page.evaluate((tile) => {
    window.paints = [];
    const image = document.querySelector(`li.tile[data-id="${tile}"] img`);
    new MutationObserver(() => {
      const version = Number(/[?&]v=(\d+)/.exec(image.src)?.[1] ?? 0);
      requestAnimationFrame(() => {
        window.paints.push({ version, at: performance.timeOrigin + performance.now() });
      });
    }).observe(image, { attributes: true, attributeFilter: ['src'] });
  }, id);
  const shownVersion = () => page.evaluate((tile) => {
    const image = document.querySelector(`li.tile[data-id="${tile}"] img`);
    return Number(/[?&]v=(\d+)/.exec(image.src)?.[1] ?? 0);
  }, id);

  const latencies = [];
  for (let round = 1; round <= options.changes; ++round) {
    const before = await shownVersion();
    await page.evaluate(() => { window.paints = []; });
    const t0 = now();
    writeFileSync(join(folder, '.bench-paint.json.tmp'), feedItem(round));
    renameSync(join(folder, '.bench-paint.json.tmp'), file);
    const paint = await page.waitForFunction(
      (version) => window.paints.find((p) => p.version > version) ?? null, before,
      { timeout: 30000, polling: 5 });
    latencies.push((await paint.jsonValue()).at - t0);
    await sleep(options.pause);
  }
  console.log(`changes=${latencies.length} p50_ms=${percentile(latencies, 0.5).toFixed(1)} ` +
    `p95_ms=${percentile(latencies, 0.95).toFixed(1)} max_ms=${percentile(latencies, 1).toFixed(1)}`);
} catch (error) {
  console.error(`paint_latency: ${error.message}`);
  status = 1;
} finally {
  await browser?.close();
  serve.kill('SIGTERM');
  await new Promise((done) => (serve.exitCode !== null ? done() : serve.once('exit', done)));
  rmSync(file, { force: true });
  rmSync(work, { recursive: true, force: true });
}
process.exit(status);
