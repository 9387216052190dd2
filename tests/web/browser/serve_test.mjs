// The live page in a real browser: starts `orvane-widgets serve` on a fixture store, opens the
// page in headless Chromium (Debian's, found on PATH) through playwright-core, and uses it as a
// person would: the widgets load, a store write shows without a reload, a click taps, the gallery
// adds and the widget's own button removes; and a page of another local origin gets nowhere.
//
//   node serve_test.mjs path/to/orvane-widgets
import { createServer } from 'node:http';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { chromium } from 'playwright-core';

import { check, expectEqual, fail, finish, launchChromium } from '../../support/browser_checks.mjs';
import { endRun, feedItem, makeOpener, makeStore, pipelines, readText, runLink, startServe, until } from './serve_fixture.mjs';

// A second local server, of another origin, whose page tries to use the host.
function startOtherOrigin(target) {
  const page = `<!DOCTYPE html><html><body>
<iframe id="framed" src="${target}"></iframe>
<iframe name="sink"></iframe>
<form id="form" method="POST" action="${target}api/tap" enctype="text/plain" target="sink">
  <input name='{"id": "PipelineTriggerWidget-systemSmall", "x": 40, "y": 85, "pad": "' value='"}'>
</form>
<script>
window.results = (async () => {
  const results = {};
  async function attempt(name, request) {
    try { results[name] = 'read: ' + await request(); } catch { results[name] = 'blocked'; }
  }
  await attempt('readPage', async () => (await fetch('${target}')).text());
  await attempt('readWidgets', async () => (await fetch('${target}api/widgets')).text());
  await attempt('tapWithGuessedToken', async () => (await fetch('${target}api/tap', {
    method: 'POST', headers: { 'Content-Type': 'application/json', 'X-Orvane-Token': 'guess' },
    body: JSON.stringify({ id: 'PipelineTriggerWidget-systemSmall', x: 40, y: 85 }) })).text());
  await attempt('plainTap', async () => (await fetch('${target}api/tap', {
    method: 'POST', mode: 'no-cors', headers: { 'Content-Type': 'text/plain' },
    body: JSON.stringify({ id: 'PipelineTriggerWidget-systemSmall', x: 40, y: 85 }) })).type);
  await attempt('layout', async () => (await fetch('${target}api/layout', {
    method: 'PUT', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ widgets: [] }) })).text());
  await attempt('plainLayout', async () => (await fetch('${target}api/layout', {
    method: 'POST', mode: 'no-cors', headers: { 'Content-Type': 'text/plain' },
    body: JSON.stringify({ widgets: [] }) })).type);
  document.getElementById('form').submit();
  await new Promise((done) => setTimeout(done, 500));
  return results;
})();
</script></body></html>`;
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(page);
  });
  return new Promise((resolveServer) => {
    server.listen(0, '127.0.0.1', () => resolveServer(server));
  });
}

function layoutIds(file) {
  const text = readText(file);
  if (text === null) return null;
  return JSON.parse(text).widgets.map((w) => `${w.kind}-${w.family}`);
}

const root = mkdtempSync(join(tmpdir(), 'orvane-serve-browser-'));
const layout = join(root, 'config', 'layout.json');
let serve;
let browser;
let other;
try {
  const container = makeStore(root);
  const opener = makeOpener(root);
  serve = startServe(root, layout, opener.script);
  const address = await serve.address;
  browser = await launchChromium(chromium);
  const page = await browser.newPage({ viewport: { width: 1600, height: 1200 } });
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  await page.goto(address, { waitUntil: 'load' });
  const tile = (id) => page.locator(`li.tile[data-id="${id}"]`);

  await check('the widgets load at two pixels per point, in layout order', async () => {
    await until('six pictures', () => page.evaluate(() => {
      const images = [...document.querySelectorAll('li.tile img')];
      return images.length === 6 && images.every((i) => i.complete && i.naturalWidth > 0);
    }));
    const shown = await page.$$eval('li.tile', (items) => items.map((item) => {
      const image = item.querySelector('img');
      return { id: item.dataset.id, natural: image.naturalWidth, width: image.width };
    }));
    const placed = (await (await page.request.get(`${address}api/widgets`)).json()).widgets.map((w) => w.id);
    expectEqual(shown.map((s) => s.id), placed, 'tiles');
    for (const s of shown) expectEqual(s.natural, 2 * s.width, `${s.id} pixel width`);
  });

  await check('each picture is described by the widget\'s texts', async () => {
    const alt = await until('a described pipeline widget', async () => {
      const text = await tile('PipelineTriggerWidget-systemSmall').locator('img').getAttribute('alt');
      return text?.includes('Daily Summarizer') ? text : null;
    });
    for (const name of ['Pipelines']) {
      if (!alt.includes(name)) throw new Error(`"${name}" missing from ${JSON.stringify(alt)}`);
    }
  });

  await check('the gallery lists the bundle with a preview of each family', async () => {
    const names = await page.$$eval('#bundle article h3', (titles) => titles.map((t) => t.textContent));
    expectEqual(names, ['Agent Status', 'AI Feed', 'News Digest', 'Pipelines', 'ToDo Focus', 'Custom Widget'], 'gallery');
    await until('thirteen previews', () => page.evaluate(() => {
      const previews = [...document.querySelectorAll('#bundle img')];
      previews.forEach((p) => p.scrollIntoView());
      return previews.length === 13 && previews.every((p) => p.complete && p.naturalWidth > 0);
    }));
  });

  await check('a feed file written into the store changes the feed picture without a reload', async () => {
    await page.evaluate(() => { window.stillThisPage = true; });
    const picture = tile('FeedHighlightsWidget-systemMedium').locator('img');
    const before = await picture.getAttribute('src');
    const written = Date.now();
    writeFileSync(join(container, 'AIFeedWidgetSummaries', 'two.json'),
      feedItem(2, 'A brand new highlight', '2026-03-01T08:59:00Z'));
    await until('a new feed picture', async () => (await picture.getAttribute('src')) !== before);
    console.log(`  # the new picture showed ${Date.now() - written} ms after the write`);
    expectEqual(await page.evaluate(() => window.stillThisPage), true, 'the page was not reloaded');
    await until('the new title in the text alternative', async () =>
      (await picture.getAttribute('alt'))?.includes('A brand new highlight'));
  });

  await check('a click on the first pipeline card makes the opener receive its run link', async () => {
    const picture = tile('PipelineTriggerWidget-systemSmall').locator('img');
    await picture.scrollIntoViewIfNeeded();
    const box = await picture.boundingBox();
    await page.mouse.click(box.x + 40, box.y + 85);
    const opened = await until('the opener', () => readText(opener.log));
    expectEqual(opened, `1 ${runLink(pipelines[0].name)}\n`, 'the opener\'s arguments');
    const note = await until('the note of what opened', () =>
      tile('PipelineTriggerWidget-systemSmall').locator('.opened').textContent().catch(() => null));
    if (!note.includes(runLink(pipelines[0].name))) throw new Error(`note: ${note}`);
  });

  await check('removing a widget and adding one from the gallery change the layout file', async () => {
    const removed = 'AgentStatusWidget-systemSmall';
    await tile(removed).hover();
    await tile(removed).getByRole('button', { name: 'Remove Agent Status, small' }).click();
    const afterRemove = await until('the layout file without it', () => {
      const ids = layoutIds(layout);
      return ids && !ids.includes(removed) ? ids : null;
    });
    expectEqual(afterRemove.length, 5, 'placements after removing');
    await until('its tile gone', async () => (await tile(removed).count()) === 0);

    await page.getByRole('button', { name: 'Add Agent Status, small' }).click();
    const afterAdd = await until('the layout file with it again', () => {
      const ids = layoutIds(layout);
      return ids && ids.includes(removed) ? ids : null;
    });
    expectEqual(afterAdd, [...afterRemove, removed], 'placements after adding');
    await until('its tile back, drawn', () => tile(removed).locator('img').evaluate((i) => i.complete && i.naturalWidth > 0).catch(() => false));
  });

  await check('a page of another local origin can neither read, tap, change the layout nor frame the page', async () => {
    const openedBefore = readText(opener.log);
    const layoutBefore = readText(layout);
    other = await startOtherOrigin(address);
    const attacker = await browser.newPage();
    await attacker.goto(`http://127.0.0.1:${other.address().port}/`, { waitUntil: 'load' });
    const attempts = await attacker.evaluate(() => window.results);
    for (const name of ['readPage', 'readWidgets', 'tapWithGuessedToken', 'layout']) {
      expectEqual(attempts[name], 'blocked', name);
    }
    // The page refuses to be framed: the frame holds no page of the host.
    const framed = attacker.frames().find((f) => f !== attacker.mainFrame() && f.name() !== 'sink');
    const token = await framed.evaluate(() => document.querySelector('meta[name="orvane-token"]')?.content ?? null).catch(() => null);
    expectEqual(token, null, 'the token read through a frame');
    // Give anything that got through the time to show, then nothing may have happened.
    await new Promise((done) => setTimeout(done, 1000));
    expectEqual(readText(opener.log), openedBefore, 'the opener\'s log');
    expectEqual(readText(layout), layoutBefore, 'the layout file');
    await attacker.close();
  });

  await check('after the host restarts the page loads itself anew and taps again', async () => {
    await page.evaluate(() => { window.stillThisPage = true; });
    const { port } = new URL(address);
    const ended = new Promise((done) => serve.child.once('exit', done));
    serve.child.kill('SIGTERM');
    await ended;
    serve = startServe(root, layout, opener.script, Number(port));
    await serve.address;
    await until('the page loaded anew', () => page.evaluate(() => window.stillThisPage === undefined).catch(() => false));
    await until('its widgets drawn', () => page.evaluate(() => {
      const images = [...document.querySelectorAll('li.tile img')];
      return images.length === 6 && images.every((i) => i.complete && i.naturalWidth > 0);
    }).catch(() => false));
    const before = readText(opener.log);
    const picture = tile('AgentStatusWidget-systemSmall').locator('img');
    const box = await picture.boundingBox();
    await page.mouse.click(box.x + 100, box.y + 100);
    await until('the opener', () => readText(opener.log) !== before);
    expectEqual(readText(opener.log).slice(before.length), '1 orvane://agents\n', 'the tap after the restart');
  });

  await check('the page ran without script errors', async () => {
    expectEqual(pageErrors, [], 'errors');
  });
} catch (error) {
  fail('the live page could not be tested', error);
} finally {
  await endRun({ browser, others: [other], serve, root });
}

finish();
