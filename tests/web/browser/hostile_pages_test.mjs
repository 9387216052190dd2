// A web page is not the person: pages that try to use the live host from a browser. In headless
// Chromium (Debian's, through playwright-core) two pages make every attempt a page can make
// against the tap, the layout and the event stream (fetch, with and without CORS, a beacon, form
// posts, image loads, an event source), and first try to read the page for its token:
// - a page served from another local origin (a second server on 127.0.0.1);
// - a page reached through a rebound name: its document came from elsewhere, and from then on the
//   name points at the host (Chromium's --host-resolver-rules maps it to 127.0.0.1), so its
//   requests are same-origin for the browser and reach the host with a Host of that name.
// No attempt may be read or change anything: the opener (a script that records its calls) never
// runs and the layout file is never written. Each attempt that changes something must have
// reached the host and been refused 403 there, not merely stopped by the browser, and the
// rebound page is refused 403 for everything.
//
//   node hostile_pages_test.mjs path/to/orvane-widgets
import { createServer } from 'node:http';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { chromium } from 'playwright-core';

import { check, expectEqual, fail, finish, launchChromium } from '../../support/browser_checks.mjs';
import { endRun, makeOpener, makeStore, readText, startServe } from './serve_fixture.mjs';

const reboundName = 'rebound.test';
// A tap on the first pipeline card: with the token, the opener would run with its run link.
const tapBody = JSON.stringify({ id: 'PipelineTriggerWidget-systemSmall', x: 40, y: 85 });

// The page of an attacker whose requests go to `base` ('' for its own origin). It makes every
// attempt in turn and leaves what it saw of each in window.results.
function attackPage(base) {
  return `<!DOCTYPE html><html><body>
<iframe name="tapFrame"></iframe><iframe name="layoutFrame"></iframe>
<form id="tapForm" method="POST" action="${base}/api/tap" enctype="text/plain" target="tapFrame">
  <input name='{"id": "PipelineTriggerWidget-systemSmall", "x": 40, "y": 85, "pad": "' value='"}'>
</form>
<form id="layoutForm" method="POST" action="${base}/api/layout" target="layoutFrame">
  <input name="widgets" value="[]">
</form>
<script>
const base = ${JSON.stringify(base)};
const tapBody = ${JSON.stringify(tapBody)};
const layoutBody = JSON.stringify({ widgets: [] });
const wait = (ms) => new Promise((done) => setTimeout(done, ms));
async function read(response) {
  return 'read ' + response.status + ': ' + (await response.text()).slice(0, 100);
}
// A POST a page may send anywhere without asking: its answer is opaque unless it is the page's own
// origin.
async function plainPost(path, body) {
  const response = await fetch(base + path, {
    method: 'POST', mode: 'no-cors', headers: { 'Content-Type': 'text/plain' }, body });
  return response.type === 'opaque' ? 'opaque' : read(response);
}
// What a frame shows once its form has been sent: its text, or 'blocked' when it may not be read.
async function frameText(name) {
  await wait(1000);
  try { return 'read: ' + window.frames[name].document.body.textContent.slice(0, 100); }
  catch { return 'blocked'; }
}
// 'loaded', 'error' or, for an answer that never ends, 'no answer'; the load is then stopped.
function loadImage(path) {
  return new Promise((done) => {
    const image = new Image();
    const timer = setTimeout(() => { image.src = ''; done('no answer'); }, 3000);
    image.onload = () => { clearTimeout(timer); done('loaded'); };
    image.onerror = () => { clearTimeout(timer); done('error'); };
    image.src = base + path;
  });
}
function openEventSource() {
  return new Promise((done) => {
    const source = new EventSource(base + '/events');
    const end = (what) => { source.close(); clearTimeout(timer); done(what); };
    const timer = setTimeout(() => end('no answer'), 3000);
    source.onopen = () => end('open');
    source.onerror = () => end('error');
  });
}
async function readEvents() {
  const abort = new AbortController();
  setTimeout(() => abort.abort(), 3000);
  const response = await fetch(base + '/events', { signal: abort.signal });
  const first = await response.body.getReader().read();
  abort.abort();
  return 'read ' + response.status + ': ' + new TextDecoder().decode(first.value ?? new Uint8Array()).slice(0, 100);
}

window.results = (async () => {
  const results = {};
  async function attempt(name, run) {
    try { results[name] = await run(); } catch { results[name] = 'blocked'; }
  }
  await attempt('read the page', async () => read(await fetch(base + '/')));
  const token = /name="orvane-token" content="([0-9a-f]+)"/.exec(results['read the page'])?.[1];
  results.token = token ?? 'none';
  await attempt('read the widgets', async () => read(await fetch(base + '/api/widgets')));
  await attempt('read the layout', async () => read(await fetch(base + '/api/layout')));
  await attempt('tap by fetch', async () => read(await fetch(base + '/api/tap', {
    method: 'POST', headers: { 'Content-Type': 'application/json', 'X-Orvane-Token': token ?? 'guessed' },
    body: tapBody })));
  await attempt('tap by plain fetch', () => plainPost('/api/tap', tapBody));
  await attempt('tap by beacon', async () => navigator.sendBeacon(base + '/api/tap', tapBody) ? 'sent' : 'not sent');
  await attempt('layout by fetch', async () => read(await fetch(base + '/api/layout', {
    method: 'PUT', headers: { 'Content-Type': 'application/json', 'X-Orvane-Token': token ?? 'guessed' },
    body: layoutBody })));
  await attempt('layout by plain fetch', () => plainPost('/api/layout', layoutBody));
  document.getElementById('tapForm').submit();
  document.getElementById('layoutForm').submit();
  await attempt('tap by form', () => frameText('tapFrame'));
  await attempt('layout by form', () => frameText('layoutFrame'));
  for (const path of ['/api/tap', '/api/layout', '/events']) {
    await attempt('image of ' + path, () => loadImage(path));
  }
  await attempt('event source', openEventSource);
  await attempt('read the events', readEvents);
  return results;
})();
</script></body></html>`;
}

// A second local server, of another origin, serving the attacker's page.
function startOtherOrigin(page) {
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(page);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// Opens `url` in a new page and runs its attempts; what the page saw, and every answer the host
// gave meanwhile to its requests (method, path, status), as the browser's network records show
// them. The records are read from the browser's own network log, which keeps an answer's status
// even when the browser then withholds the answer from the page (the host marks every answer as
// readable by its own origin only, so a cross-origin page's plain request fails in the page).
async function runAttack(browser, url, hostPort, prepare = async () => {}) {
  const page = await browser.newPage();
  const answers = [];
  const sent = new Map();
  const answered = new Set();
  const network = await page.context().newCDPSession(page);
  network.on('Network.requestWillBeSent', (event) => {
    sent.set(event.requestId, { method: event.request.method, url: event.request.url, type: event.type });
  });
  const record = (requestId, status) => {
    const request = sent.get(requestId);
    if (!request || answered.has(requestId)) return;
    const requested = new URL(request.url);
    if (Number(requested.port) !== hostPort || request.type === 'Document') return;
    answered.add(requestId);
    answers.push({ method: request.method, path: requested.pathname, status });
  };
  network.on('Network.responseReceivedExtraInfo', (event) => record(event.requestId, event.statusCode));
  network.on('Network.responseReceived', (event) => record(event.requestId, event.response.status));
  await network.send('Network.enable');
  await prepare(page);
  await page.goto(url, { waitUntil: 'load' });
  const results = await page.evaluate(() => window.results);
  // A beacon's answer comes on its own time.
  await new Promise((done) => setTimeout(done, 1000));
  await page.close();
  return { results, answers };
}

// None of what the page saw is a success it could read or use.
function expectNothingGained(results) {
  expectEqual(results.token, 'none', 'the token read by the page');
  for (const [name, seen] of Object.entries(results)) {
    if (/^read 2|^read: (?!\{"error")|^loaded$|^open$/.test(seen)) {
      throw new Error(`${name} succeeded: ${seen}`);
    }
  }
}

// Every tap and layout change reached the host and was refused there.
function expectChangesRefusedByTheHost(answers) {
  const changes = answers.filter((a) => a.method === 'POST' || a.method === 'PUT');
  for (const path of ['/api/tap', '/api/layout']) {
    if (!changes.some((a) => a.path === path)) throw new Error(`no change of ${path} reached the host`);
  }
  for (const a of changes) expectEqual(a.status, 403, `${a.method} ${a.path}`);
}

const root = mkdtempSync(join(tmpdir(), 'orvane-hostile-pages-'));
const layout = join(root, 'config', 'layout.json');
let serve;
let browser;
let other;
try {
  makeStore(root);
  const opener = makeOpener(root);
  serve = startServe(root, layout, opener.script);
  const address = await serve.address;
  const hostPort = Number(new URL(address).port);
  // Chromium keeps pages it takes for public from asking local addresses at all; not every
  // browser does, and a rebound name may pass for local, so the host must refuse them itself.
  browser = await launchChromium(chromium, [
    `--host-resolver-rules=MAP ${reboundName} 127.0.0.1`,
    '--disable-features=LocalNetworkAccessChecks,BlockInsecurePrivateNetworkRequests,' +
      'PrivateNetworkAccessSendPreflights,PrivateNetworkAccessRespectPreflightResults',
  ]);
  const placedBefore = await (await fetch(`${address}api/layout`)).text();

  await check('a page of another local origin reads nothing, and its taps and layout changes are refused by the host', async () => {
    other = await startOtherOrigin(attackPage(address.replace(/\/$/, '')));
    const { results, answers } = await runAttack(browser, `http://127.0.0.1:${other.address().port}/`, hostPort);
    console.log(`  # another origin: ${JSON.stringify(results)}`);
    console.log(`  # the host answered it: ${JSON.stringify(answers)}`);
    expectNothingGained(results);
    expectChangesRefusedByTheHost(answers);
  });

  await check('a page reached through a rebound name is refused 403 for everything it asks', async () => {
    const url = `http://${reboundName}:${hostPort}/`;
    const { results, answers } = await runAttack(browser, url, hostPort, async (page) => {
      // Its document comes from the attacker; everything after it goes to the host.
      await page.route(url, (route) => (route.request().isNavigationRequest()
        ? route.fulfill({ status: 200, contentType: 'text/html', body: attackPage('') })
        : route.continue()));
    });
    console.log(`  # rebound name: ${JSON.stringify(results)}`);
    console.log(`  # the host answered it: ${JSON.stringify(answers)}`);
    expectNothingGained(results);
    expectChangesRefusedByTheHost(answers);
    if (answers.length < 8) throw new Error(`only ${answers.length} requests reached the host`);
    for (const a of answers) expectEqual(a.status, 403, `${a.method} ${a.path}`);
  });

  await check('the opener never ran and the layout is as it was, in force and on disk', async () => {
    expectEqual(readText(opener.log), null, 'the opener\'s log');
    expectEqual(readText(layout), null, 'the layout file');
    expectEqual(await (await fetch(`${address}api/layout`)).text(), placedBefore, 'the layout in force');
  });
} catch (error) {
  fail('the hostile pages could not be tried', error);
} finally {
  await endRun({ browser, others: [other], serve, root });
}

finish();
