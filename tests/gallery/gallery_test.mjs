// The widget gallery in a real browser: builds a gallery from a fixture store with the host
// program, opens it in headless Chromium (Debian's, found on PATH) and checks that every picture
// loads and that clicking a widget follows the link a tap there opens.
//
//   node gallery_test.mjs path/to/orvane-widgets
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

import { check, expectEqual, fail, finish, launchChromium, preferences } from '../support/browser_checks.mjs';

const host = resolve(process.argv[2] ?? process.env.ORVANE_WIDGETS ?? 'orvane-widgets');
const appGroup = 'group.test.gallery';
const pipelines = [
  { id: 'F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366', name: 'Daily Summarizer' },
  { id: '04C0E283-BFD1-43F4-9C90-4B6D8FA20477', name: 'Inbox Zero' },
  { id: '15D1F394-C0E2-4405-8DA1-5C7E90B31588', name: 'Research & Report' },
];
const runLink = (name) => `orvane://run-pipeline?name=${encodeURIComponent(name)}`;

function makeGallery(root) {
  const container = join(root, 'containers', appGroup);
  mkdirSync(join(container, 'Library', 'Preferences'), { recursive: true });
  writeFileSync(join(container, 'Library', 'Preferences', `${appGroup}.plist`), preferences({
    favoritePipelines: pipelines,
    agentSessionHistory: [{ id: 's1', phase: 'running', goal: 'Research Agent' }],
  }));
  const gallery = join(root, 'gallery');
  execFileSync(host, [
    '--store', join(root, 'containers'), '--app-group', appGroup,
    '--standard-defaults', join(root, 'none.plist'), '--now', '2026-03-01T08:15:00Z',
    'gallery', '--out', gallery,
  ], { stdio: ['ignore', 'inherit', 'inherit'], env: { ...process.env, HOME: root } });
  return join(gallery, 'index.html');
}

// Clicks the picture of a widget at a point in points from its top-left corner and gives the
// link the click followed, or null when it followed none. The navigation itself is stopped:
// orvane:// is for the host application, not the browser.
async function follow(page, kind, family, x, y) {
  const picture = page.locator(`img[usemap="#${kind}-${family}"]`);
  await picture.scrollIntoViewIfNeeded();
  const box = await picture.boundingBox();
  if (!box) throw new Error(`no picture of ${kind} ${family}`);
  await page.evaluate(() => { window.followed = null; });
  await page.mouse.click(box.x + x, box.y + y);
  return page.evaluate(() => window.followed);
}

const root = mkdtempSync(join(tmpdir(), 'orvane-gallery-'));
let browser;
try {
  const index = makeGallery(root);
  browser = await launchChromium(chromium);
  const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
  await page.goto(pathToFileURL(index).href, { waitUntil: 'load' });
  await page.evaluate(() => {
    document.addEventListener('click', (event) => {
      const area = event.target.closest?.('area');
      window.followed = area ? area.getAttribute('href') : null;
      event.preventDefault();
    }, true);
  });

  await check('every picture loads, at two pixels per point', async () => {
    const pictures = await page.$$eval('img', (images) => images.map((i) => ({
      src: i.getAttribute('src'), complete: i.complete, natural: i.naturalWidth, shown: i.width,
    })));
    if (pictures.length < 10) throw new Error(`only ${pictures.length} pictures`);
    for (const p of pictures) {
      if (!p.complete || p.natural <= 0) throw new Error(`${p.src} did not load`);
      expectEqual(p.natural, 2 * p.shown, `${p.src} pixel width`);
    }
  });

  await check('every picture is captioned with its kind and family', async () => {
    const captions = await page.$$eval('figure', (figures) => figures.map((f) => f.querySelector('figcaption').textContent));
    for (const wanted of ['PipelineTriggerWidget · systemMedium', 'AgentStatusWidget · systemSmall', 'FeedHighlightsWidget · systemLarge']) {
      if (!captions.includes(wanted)) throw new Error(`no caption "${wanted}" in ${JSON.stringify(captions)}`);
    }
  });

  // The medium widget's rows: 30 points high, 4 apart, the first from y = 43.
  const rows = [58, 92, 126];
  for (const [i, y] of rows.entries()) {
    await check(`clicking pipeline row ${i + 1} follows its run link`, async () => {
      expectEqual(await follow(page, 'PipelineTriggerWidget', 'systemMedium', 100, y), runLink(pipelines[i].name), 'followed');
    });
  }

  await check('the small pipeline card follows the first pipeline\'s run link', async () => {
    expectEqual(await follow(page, 'PipelineTriggerWidget', 'systemSmall', 40, 85), runLink(pipelines[0].name), 'followed');
  });

  await check('between pipeline rows and on the header a click follows nothing', async () => {
    expectEqual(await follow(page, 'PipelineTriggerWidget', 'systemMedium', 100, 75), null, 'between rows');
    expectEqual(await follow(page, 'PipelineTriggerWidget', 'systemMedium', 40, 22), null, 'header');
  });

  await check('anywhere on the agent widget follows orvane://agents', async () => {
    for (const [family, x, y] of [['systemSmall', 5, 5], ['systemSmall', 85, 85], ['systemMedium', 300, 70], ['systemMedium', 360, 165]]) {
      expectEqual(await follow(page, 'AgentStatusWidget', family, x, y), 'orvane://agents', `${family} at ${x},${y}`);
    }
  });

  await check('the page matches what the tap command says', async () => {
    for (const [x, y] of [[100, 58], [100, 75], [345, 126]]) {
      const tapped = execFileSync(host, [
        '--store', join(root, 'containers'), '--app-group', appGroup,
        '--standard-defaults', join(root, 'none.plist'), '--now', '2026-03-01T08:15:00Z',
        'tap', 'PipelineTriggerWidget', '--family', 'systemMedium', '--at', `${x},${y}`,
      ], { env: { ...process.env, HOME: root } }).toString().trim();
      expectEqual(await follow(page, 'PipelineTriggerWidget', 'systemMedium', x, y), tapped || null, `at ${x},${y}`);
    }
  });
} catch (error) {
  fail('the gallery could not be opened', error);
} finally {
  await browser?.close();
  rmSync(root, { recursive: true, force: true });
}

finish();
