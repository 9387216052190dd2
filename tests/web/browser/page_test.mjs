// The live page as a person without a mouse, with a narrow window or with a host that goes away
// uses it, in headless Chromium through playwright-core, against the real `orvane-widgets serve`:
// the keyboard goes through the places a widget opens and taps them; the page says what a tap did,
// what the host says and what is wrong with the store; arranging (adding, dragging,
// Alt and the arrows, removing and Undo) is saved to the layout file with every entry as the host
// gave it; the page says when it is behind, fits a 600 pixel window, and shows the host's
// translations.
//
//   node page_test.mjs path/to/orvane-widgets
import { chmodSync, mkdirSync, mkdtempSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { chromium } from 'playwright-core';

import { check, expectEqual, fail, finish, launchChromium } from '../../support/browser_checks.mjs';
import { endRun, makeOpener, makeStore, pipelines, readText, runLink, startServe, until } from './serve_fixture.mjs';

const startLayout = [
  ['AgentStatusWidget', 'systemSmall'],
  ['PipelineTriggerWidget', 'systemMedium'],
  ['ToDoFocusWidget', 'systemSmall'],
  ['FeedHighlightsWidget', 'systemMedium'],
  ['CustomizableWidget', 'systemSmall'],
];
const pipelinesId = 'PipelineTriggerWidget-systemMedium';

function layoutIds(file) {
  const text = readText(file);
  return text === null ? null : JSON.parse(text).widgets.map((w) => `${w.kind}-${w.family}`);
}
function waitForLayout(file, what, expected) {
  return until(what, () => {
    const ids = layoutIds(file);
    return ids && JSON.stringify(ids) === JSON.stringify(expected) ? ids : null;
  });
}
const lines = (text) => (text ?? '').split('\n').filter(Boolean);

const root = mkdtempSync(join(tmpdir(), 'orvane-page-browser-'));
const layout = join(root, 'config', 'layout.json');
let serve;
let others = [];  // the servers with another opener
let browser;
try {
  const container = makeStore(root);
  const opener = makeOpener(root);
  mkdirSync(join(root, 'config'));
  writeFileSync(layout, JSON.stringify({ widgets: startLayout.map(([kind, family]) => ({ kind, family })) }));
  serve = startServe(root, layout, opener.script);
  const address = await serve.address;
  browser = await launchChromium(chromium);
  const context = await browser.newContext({ viewport: { width: 1280, height: 700 } });
  const page = await context.newPage();
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  await page.goto(address, { waitUntil: 'load' });
  const tile = (id) => page.locator(`li.tile[data-id="${id}"]`);
  const ids = () => page.$$eval('li.tile', (items) => items.map((item) => item.dataset.id));
  const regionCount = (id) => tile(id).locator('.region').count();
  await until('every tile drawn with its places', async () => (await ids()).length === startLayout.length &&
    (await regionCount(pipelinesId)) === pipelines.length);

  await check('tiles and the places they open are named for assistive technology', async () => {
    const snapshot = await page.locator('#widgets').ariaSnapshot();
    for (const expected of ['group "Pipelines, medium"', 'group "Agent Status, small"',
      `button "Open ${decodeURI(runLink(pipelines[0].name))}"`,
      `button "Open ${decodeURI(runLink(pipelines[2].name))}"`, 'button "Remove Pipelines, medium"']) {
      if (!snapshot.includes(expected)) throw new Error(`${expected} is not in\n${snapshot}`);
    }
  });

  await check('the arrow keys go through the rows of the pipelines widget and Enter opens each', async () => {
    await tile(pipelinesId).locator('.widget').focus();
    const before = lines(readText(opener.log));
    for (const [n, pipeline] of pipelines.entries()) {
      await page.keyboard.press('ArrowDown');
      const focused = await page.evaluate(() => {
        const region = document.activeElement;
        const style = getComputedStyle(region);
        const box = region.getBoundingClientRect(), tileBox = region.closest('.widget').getBoundingClientRect();
        return { url: region.dataset.url, ring: style.outlineStyle, width: style.outlineWidth,
          inside: box.left >= tileBox.left && box.right <= tileBox.right && box.top >= tileBox.top && box.bottom <= tileBox.bottom };
      });
      expectEqual(focused, { url: runLink(pipeline.name), ring: 'solid', width: '3px', inside: true }, `row ${n + 1} in focus`);
      await page.keyboard.press('Enter');
      await until(`the opener given row ${n + 1}`, () => lines(readText(opener.log)).length === before.length + n + 1);
    }
    expectEqual(lines(readText(opener.log)).slice(before.length), pipelines.map((p) => `1 ${runLink(p.name)}`), 'opened');
    await until('the note of what opened', async () =>
      (await tile(pipelinesId).locator('.opened').textContent().catch(() => '')) === `Opened ${runLink(pipelines[2].name)}`);
    // Past the last place the focus stays; back up past the first it is on the widget again.
    await page.keyboard.press('ArrowDown');
    for (let i = 0; i <= pipelines.length; ++i) await page.keyboard.press('ArrowUp');
    expectEqual(await page.evaluate(() => document.activeElement.className), 'widget', 'focus after going back up');
  });

  await check('an added widget is scrolled into view and marked', async () => {
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.getByRole('button', { name: 'Add News Digest, large' }).click();
    const added = tile('NewsDigestWidget-systemLarge');
    await until('its tile, in view', async () => (await added.count()) === 1 && (await added.evaluate((item) => {
      const box = item.getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight;
    })));
    expectEqual(await added.evaluate((item) => item.classList.contains('added')), true, 'marked');
    expectEqual(await page.getByRole('button', { name: 'News Digest, large is placed' }).isDisabled(), true, 'its gallery button');
    await waitForLayout(layout, 'the layout file with it', [...startLayout.map(([k, f]) => `${k}-${f}`), 'NewsDigestWidget-systemLarge']);
    await page.evaluate(() => window.scrollTo(0, 0));
  });

  await check('dragging a tile onto the first one saves that order', async () => {
    const expected = ['ToDoFocusWidget-systemSmall', ...(await ids()).filter((id) => id !== 'ToDoFocusWidget-systemSmall')];
    const from = await tile('ToDoFocusWidget-systemSmall').locator('img').boundingBox();
    const to = await tile('AgentStatusWidget-systemSmall').locator('img').boundingBox();
    const openedBefore = readText(opener.log);
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(to.x + to.width / 3, to.y + to.height / 2, { steps: 12 });
    await page.mouse.up();
    await waitForLayout(layout, 'the dragged order saved', expected);
    expectEqual(await ids(), expected, 'tiles');
    await new Promise((done) => setTimeout(done, 300));
    expectEqual(readText(opener.log), openedBefore, 'the opener\'s log (a drag is no tap)');
  });

  await check('Alt and the arrow keys move a tile, saved, with the focus kept on it', async () => {
    const start = await ids();
    await tile(pipelinesId).locator('.widget').focus();
    await page.keyboard.press('Alt+ArrowLeft');
    const at = start.indexOf(pipelinesId);
    const expected = [...start];
    expected.splice(at, 1);
    expected.splice(at - 1, 0, pipelinesId);
    await waitForLayout(layout, 'the moved order saved', expected);
    expectEqual(await page.evaluate(() => document.activeElement.closest('li')?.dataset.id), pipelinesId, 'focus');
    await page.keyboard.press('Alt+ArrowRight');
    await waitForLayout(layout, 'moved back', start);
  });

  await check('every layout sent keeps each entry\'s position, output and other keys as the host gave them', async () => {
    const extra = { x: 120, y: -40, output: 'HDMI-A-1', tint: 'blue' };
    await page.route('**/api/layout', async (route) => {
      if (route.request().method() !== 'GET') return route.fallback();
      const response = await route.fetch();
      const body = await response.json();
      body.widgets = body.widgets.map((entry) => ({ ...entry, ...extra }));
      body.note = 'kept';
      await route.fulfill({ response, json: body });
    });
    const sent = [];
    page.on('request', (request) => {
      if (request.method() === 'PUT' && request.url().endsWith('/api/layout')) sent.push(request.postDataJSON());
    });
    const start = await ids();
    await tile(pipelinesId).locator('.widget').focus();
    await page.keyboard.press('Alt+ArrowRight');  // its answer, read again, brings the keys
    await until('the first change saved', async () => JSON.stringify(layoutIds(layout)) !== JSON.stringify(start));
    await new Promise((done) => setTimeout(done, 300));
    await page.keyboard.press('Alt+ArrowLeft');
    await waitForLayout(layout, 'the second change saved', start);
    const last = sent.at(-1);
    expectEqual(last.note, 'kept', 'a key of the layout');
    expectEqual(last.widgets.map((entry) => `${entry.kind}-${entry.family}`), start, 'order sent');
    for (const entry of last.widgets) expectEqual({ ...entry, kind: undefined, family: undefined }, extra, 'an entry sent');
    await page.unrouteAll({ behavior: 'wait' });  // the reads under way are answered first
  });

  await check('Delete removes the widget in focus, and Undo puts the layout back', async () => {
    const start = await ids();
    const gone = 'ToDoFocusWidget-systemSmall';
    await tile(gone).locator('.widget').focus();
    await page.keyboard.press('Delete');
    await waitForLayout(layout, 'the layout file without it', start.filter((id) => id !== gone));
    await until('its tile gone', async () => (await tile(gone).count()) === 0);
    const undo = page.getByRole('button', { name: 'Undo' });
    await until('the Undo of it', async () => (await undo.isVisible()) &&
      (await page.locator('#undo').textContent()).includes('Removed ToDo Focus, small'));
    await undo.click();
    await waitForLayout(layout, 'the layout file as it was', start);
    await until('its tile back', async () => (await tile(gone).count()) === 1);
    expectEqual(await ids(), start, 'tiles');
    expectEqual(await undo.isVisible(), false, 'Undo after use');
  });

  await check('at 600 by 800 nothing scrolls sideways and the gallery is below the board; hiding it is remembered', async () => {
    const narrow = await context.newPage();
    await narrow.setViewportSize({ width: 600, height: 800 });
    await narrow.goto(address, { waitUntil: 'load' });
    await until('its tiles', () => narrow.evaluate(() => document.querySelectorAll('li.tile img[src]').length > 0));
    const fit = await narrow.evaluate(() => {
      const scroller = document.scrollingElement;
      const board = document.getElementById('desktop').getBoundingClientRect();
      const gallery = document.getElementById('gallery').getBoundingClientRect();
      return { sideways: scroller.scrollWidth > scroller.clientWidth, below: gallery.top >= board.bottom };
    });
    expectEqual(fit, { sideways: false, below: true }, 'layout at 600 px');
    await narrow.getByRole('button', { name: 'Hide gallery' }).click();
    await narrow.reload({ waitUntil: 'load' });
    const toggle = narrow.locator('#gallery-toggle');
    await until('the toggle set up', async () => (await toggle.textContent()) === 'Show gallery');
    expectEqual([await narrow.locator('#gallery').isVisible(), await toggle.getAttribute('aria-expanded')],
      [false, 'false'], 'the gallery after a reload');
    await toggle.click();
    await narrow.close();
  });

  await check('the page shows the host\'s translations of its texts', async () => {
    const translated = await context.newPage();
    await translated.route(address, async (route) => {
      const response = await route.fetch();
      const messages = JSON.stringify({ 'Hide gallery': 'Galerie ausblenden', '{0}, {1}': '{1}: {0}', medium: 'mittel', 'Remove {0}': '{0} entfernen' });
      const body = (await response.text()).replace(/(<script type="application\/json" id="orvane-messages">)[^<]*(<\/script>)/, `$1${messages}$2`);
      await route.fulfill({ response, body });
    });
    await translated.goto(address, { waitUntil: 'load' });
    await until('the translated toggle', async () => (await translated.locator('#gallery-toggle').textContent()) === 'Galerie ausblenden');
    await until('a translated tile', async () => (await translated.getByRole('button', { name: 'mittel: Pipelines entfernen' }).count()) === 1);
    await translated.close();
  });

  // A second host on the same store whose opener records its call and fails, and a third that
  // opens with xdg-open where no application takes orvane:// links (HOME is the test's folder).
  const failingOpener = join(root, 'failing-opener.sh');
  writeFileSync(failingOpener, `#!/bin/sh\necho "$# $1" >> '${join(root, 'failed.log')}'\nexit 3\n`);
  chmodSync(failingOpener, 0o755);
  const smallLayout = (name) => {
    const file = join(root, 'config', `${name}.json`);
    writeFileSync(file, JSON.stringify({ widgets: [{ kind: 'AgentStatusWidget', family: 'systemSmall' }] }));
    return file;
  };
  const failing = startServe(root, smallLayout('failing'), failingOpener);
  others.push(failing);
  const unhandled = startServe(root, smallLayout('unhandled'), 'xdg-open');
  others.push(unhandled);

  await check('a tap whose opener fails says why, and taps coming too fast say so', async () => {
    const other = await context.newPage();
    other.on('pageerror', (error) => pageErrors.push(String(error)));
    await other.goto(await failing.address, { waitUntil: 'load' });
    const agent = other.locator('li.tile[data-id="AgentStatusWidget-systemSmall"]');
    await until('its tile', async () => (await agent.locator('img[src]').count()) === 1);
    await agent.locator('.widget').click();
    const note = await until('the note', () => agent.locator('.opened').textContent().catch(() => null));
    if (!/^Could not open orvane:\/\/agents: \S/.test(note)) throw new Error(`note: ${note}`);
    await new Promise((done) => setTimeout(done, 1100));
    await agent.locator('.widget').focus();
    for (let i = 0; i < 12; ++i) await other.keyboard.press('Enter');
    await until('the too-fast note', async () => (await agent.locator('.opened').textContent().catch(() => null)) ===
      'Taps are coming too fast: nothing was opened. Wait a moment and tap again.');
    await other.close();
  });

  await check('the host\'s notices are shown', async () => {
    const other = await context.newPage();
    other.on('pageerror', (error) => pageErrors.push(String(error)));
    await other.goto(await unhandled.address, { waitUntil: 'load' });
    await until('the notice of no application for the links', async () => (await other.locator('#notices').isVisible()) &&
      (await other.locator('#notices li').allTextContents()).some((text) => text.startsWith('No application opens orvane:// links')));
    await other.close();
  });

  await check('a broken record puts the skipped count in a notice that points at check, and fixing it clears it', async () => {
    const notices = page.locator('#notices');
    // A project and a broken record come together: the widget changes, and the page reads the
    // report again; the broken one going changes no widget, and the page finds it all the same.
    const bad = join(container, 'ToDo', 'broken.json');
    mkdirSync(join(container, 'ToDo'), { recursive: true });
    writeFileSync(join(container, 'ToDo', 'home.json'), JSON.stringify({ name: 'Home', items: [
      { id: 'C08CAE4F-7B9D-4FB0-9E5C-0D2F4B6EC033', title: 'Renew passport', priority: 'Urgent', status: 'Active' }] }));
    writeFileSync(bad, '{"name": "half a record"');
    await until('the store notice', async () => (await notices.isVisible()) &&
      (await notices.textContent()).includes('Skipped in the store: 1.'));
    if (!(await notices.textContent()).includes('orvane-widgets check')) throw new Error('no pointer at check');
    rmSync(bad);
    await until('the notice gone', async () => !(await notices.isVisible()));
  });

  await check('the store report is asked for with the tag last read, and a 304 leaves the notices as they are', async () => {
    const answers = [];
    const seen = (response) => {
      if (new URL(response.url()).pathname !== '/api/store') return;
      answers.push({ status: response.status(), asked: response.request().headers()['if-none-match'] ?? null });
    };
    page.on('response', seen);
    await until('a store report answered 304', async () => answers.some((a) => a.status === 304), 15000);
    page.off('response', seen);
    if (!answers.find((a) => a.status === 304).asked) throw new Error('a 304 that was not asked for with a tag');
    if (await page.locator('#notices').isVisible()) throw new Error('a notice after an unchanged report');
  });

  await check('while a store report is slow to come, the page asks for no other one, and asks once more after it', async () => {
    let open = 0;
    let most = 0;
    let asked = 0;
    await page.route('**/api/store', async (route) => {
      asked += 1;
      open += 1;
      most = Math.max(most, open);
      await new Promise((resolve) => setTimeout(resolve, 2500));
      // A read still held when the route is taken away has been let through already.
      await route.continue().catch(() => {});
      open -= 1;
    });
    // Each change of the shown to-do is a widget event, after which the page reads the report.
    const home = join(container, 'ToDo', 'home.json');
    const renamed = async (title) => {
      const before = (await page.locator('img').evaluateAll((images) => images.map((i) => i.src))).join();
      writeFileSync(home, JSON.stringify({ name: 'Home', items: [
        { id: 'C08CAE4F-7B9D-4FB0-9E5C-0D2F4B6EC033', title, priority: 'Urgent', status: 'Active' }] }));
      await until('a new picture', async () =>
        (await page.locator('img').evaluateAll((images) => images.map((i) => i.src))).join() !== before);
    };
    await renamed('Renew the passport');
    await until('the first read', async () => asked >= 1);
    await renamed('Renew the passport today');
    await until('the read made after the slow one', async () => asked >= 2, 15000);
    await until('the reads answered', async () => open === 0, 15000);
    await page.unroute('**/api/store');
    if (most !== 1) throw new Error(`${most} store reports were asked for at once`);
  });

  await check('a store without its container is said so, with the folder looked for', async () => {
    const empty = join(root, 'empty');
    mkdirSync(join(empty, 'containers'), { recursive: true });
    const bare = startServe(empty, join(root, 'config', 'bare.json'), opener.script);
    others.push(bare);
    const other = await context.newPage();
    other.on('pageerror', (error) => pageErrors.push(String(error)));
    await other.goto(await bare.address, { waitUntil: 'load' });
    const text = await until('the store notice', async () => (await other.locator('#notices').isVisible()) &&
      (await other.locator('#notices').textContent()));
    for (const part of [`The store has no container at ${join(empty, 'containers', 'group.test.serve')}`, 'orvane-widgets check']) {
      if (!text.includes(part)) throw new Error(`"${part}" is not in ${JSON.stringify(text)}`);
    }
    await other.close();
  });

  await check('a layout file edited by hand is applied', async () => {
    const now = await ids();
    const reversed = [...now].reverse();
    writeFileSync(`${layout}.part`, JSON.stringify({ widgets: reversed.map((id) => {
      const [kind, family] = id.split('-');
      return { kind, family };
    }) }));
    renameSync(`${layout}.part`, layout);
    await until('the tiles in its order', async () => JSON.stringify(await ids()) === JSON.stringify(reversed));
    writeFileSync(`${layout}.part`, JSON.stringify({ widgets: now.map((id) => {
      const [kind, family] = id.split('-');
      return { kind, family };
    }) }));
    renameSync(`${layout}.part`, layout);
    await until('the tiles back', async () => JSON.stringify(await ids()) === JSON.stringify(now));
  });


  await check('when the host goes away the board says since when it is behind, and it clears once the host is back', async () => {
    const { port } = new URL(address);
    const ended = new Promise((done) => serve.child.once('exit', done));
    serve.child.kill('SIGTERM');
    await ended;
    const mark = page.locator('#connection');
    await until('the mark', async () => await mark.isVisible());
    const text = await mark.textContent();
    if (!/^Disconnected — last updated \d\d:\d\d:\d\d$/.test(text)) throw new Error(`mark: ${text}`);
    expectEqual(await page.locator('#desktop').evaluate((board) => board.classList.contains('behind')), true, 'board marked');
    // It keeps trying: some seconds later, the host back on its port, the mark goes.
    await new Promise((done) => setTimeout(done, 3000));
    serve = startServe(root, layout, opener.script, Number(port));
    await serve.address;
    await until('the mark cleared', async () => !(await mark.isVisible().catch(() => true)), 30000);
    await until('the board current', () => page.evaluate(() => !document.getElementById('desktop').classList.contains('behind')
      && document.querySelectorAll('li.tile img[src]').length > 0).catch(() => false));
  });

  await check('the page ran without script errors', async () => {
    expectEqual(pageErrors, [], 'errors');
  });
} catch (error) {
  fail('the live page could not be tested', error);
} finally {
  for (const other of others) {
    if (other.child.exitCode !== null) continue;
    const ended = new Promise((done) => other.child.once('exit', done));
    other.child.kill('SIGTERM');
    await ended;
  }
  await endRun({ browser, serve, root });
}

finish();
