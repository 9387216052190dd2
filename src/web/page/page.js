// The live page: shows the placed widgets and keeps them current from the host's event stream,
// taps a widget where it is clicked (or, from the keyboard, in the place in focus), says what a
// tap opened and what the host and the store have to say, and arranges the placements: added
// from the gallery, moved by dragging or with Alt and the arrow keys, removed with an Undo.
'use strict';

const token = document.querySelector('meta[name="orvane-token"]').content;

// --- texts: every text a person reads goes through t(), translated by the host's messages -----

const messages = (() => {
  try {
    const parsed = JSON.parse(document.getElementById('orvane-messages')?.textContent ?? '');
    return parsed && typeof parsed === 'object' ? parsed : {};
  } catch {
    return {};
  }
})();
if (document.documentElement.lang.startsWith('@')) document.documentElement.lang = 'en';

function t(english, ...args) {
  const text = typeof messages[english] === 'string' ? messages[english] : english;
  return text.replace(/\{(\d+)\}/g, (whole, n) => (n < args.length ? String(args[n]) : whole));
}

function translateStatic() {
  for (const element of document.querySelectorAll('[data-t]')) {
    element.textContent = t(element.textContent.trim());
  }
  for (const element of document.querySelectorAll('[data-t-label]')) {
    element.setAttribute('aria-label', t(element.dataset.tLabel));
  }
}

function familyName(family) {
  switch (family) {
    case 'systemSmall': return t("small");
    case 'systemMedium': return t("medium");
    case 'systemLarge': return t("large");
    default: return family;
  }
}

const clockTime = new Intl.DateTimeFormat(document.documentElement.lang || undefined, {
  hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23',
});

// --- state ------------------------------------------------------------------------------------

const widgetList = document.getElementById('widgets');
const emptyNote = document.getElementById('empty');
const statusLine = document.getElementById('status');

let placed = [];                // [{id, kind, family}] in layout order
let layoutDocument = { widgets: [] };  // GET /api/layout as it came, unknown keys and all
const tiles = new Map();        // id -> {item, widget, image, remove, shown, wanted, regions}
let bundle = [];                // what `list` prints
const displayNames = new Map(); // kind -> display name
const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

const idOf = (entry) => `${entry.kind}-${entry.family}`;

function pictureUrl(id, version) {
  return `/widgets/${encodeURIComponent(id)}.png?v=${version}`;
}

function widgetLabel(kind, family) {
  return t("{0}, {1}", displayNames.get(kind) ?? kind, familyName(family));
}

let statusTimer;
function say(text) {
  statusLine.textContent = text;
  clearTimeout(statusTimer);
  statusTimer = setTimeout(() => { statusLine.textContent = ''; }, 5000);
}

async function getJson(path) {
  const response = await fetch(path, { cache: 'no-store' });
  if (!response.ok) {
    const error = new Error(t("{0}: the host answered {1}", path, response.status));
    error.status = response.status;
    throw error;
  }
  return response.json();
}

// A JSON document the host may not offer: none when it answers 404.
async function getOptionalJson(path) {
  try {
    return await getJson(path);
  } catch (error) {
    if (error.status === 404) return null;
    throw error;
  }
}

// A change (tap or layout) carries the page's token; the answer's error text is shown as it is.
async function send(method, path, body) {
  const response = await fetch(path, {
    method,
    headers: { 'Content-Type': 'application/json', 'X-Orvane-Token': token },
    body: JSON.stringify(body),
  }).catch(() => {
    throw new Error(t("The host cannot be reached."));
  });
  const answer = await response.json().catch(() => ({}));
  let error = null;
  if (response.status === 403) {
    error = new Error(t("The host refused the change; it may have restarted. Reload the page."));
  } else if (!response.ok) {
    error = new Error(answer.error ?? t("the host answered {0}", response.status));
  }
  if (error) {
    error.status = response.status;
    throw error;
  }
  return answer;
}

// --- notices: the host's, and the store's trouble ---------------------------------------------

const noticesBox = document.getElementById('notices');
const noticeList = document.getElementById('notice-list');
let hostNotices = [];   // [{key, text}] as the host says them
let storeNotices = [];  // [{key, text}] made from GET /api/store

function showNotices() {
  const all = [...storeNotices, ...hostNotices];
  const have = new Map([...noticeList.children].map((item) => [item.dataset.key, item]));
  const keep = new Set();
  for (const { key, text } of all) {
    let item = have.get(key);
    if (!item) {
      item = document.createElement('li');
      item.dataset.key = key;
    }
    if (item.textContent !== text) item.textContent = text;
    noticeList.append(item);  // in order: the store first, then the host's
    keep.add(key);
  }
  for (const [key, item] of have) if (!keep.has(key)) item.remove();
  noticesBox.hidden = all.length === 0;
}

function setHostNotices(list) {
  hostNotices = (Array.isArray(list) ? list : [])
    .filter((n) => n && typeof n.key === 'string' && typeof n.text === 'string')
    .map((n) => ({ key: `host:${n.key}`, text: n.text }));
  showNotices();
}

async function reloadNotices() {
  const answer = await getOptionalJson('/api/notices');
  setHostNotices(answer?.notices ?? []);
}

// What `check --json` says, in one or two sentences that point at the command that says why.
function storeTrouble(report) {
  const found = [];
  if (report?.container && report.container.exists === false) {
    found.push({
      key: 'store:container',
      text: t("The store has no container at {0}, so the widgets show no records. Run “orvane-widgets check” to see why.",
        report.container.path ?? ''),
    });
  } else if (Number(report?.skipped) > 0) {
    found.push({
      key: 'store:skipped',
      text: t("Skipped in the store: {0}. Run “orvane-widgets check” to see why.", Number(report.skipped)),
    });
  }
  return found;
}

// The report is large for a large store: asked for with the tag of the one last read, it is
// read and parsed again only when the host says it changed (a 304 leaves everything as it is).
let storeTag = null;
async function readStore() {
  const headers = storeTag ? { 'If-None-Match': storeTag } : {};
  const response = await fetch('/api/store', { cache: 'no-store', headers });
  if (response.status === 304) return;
  if (response.status === 404) {
    storeTag = null;
    storeNotices = [];
    showNotices();
    return;
  }
  if (!response.ok) {
    const error = new Error(t("{0}: the host answered {1}", '/api/store', response.status));
    error.status = response.status;
    throw error;
  }
  const report = await response.json();
  storeTag = response.headers.get('ETag');
  storeNotices = storeTrouble(report);
  showNotices();
}

// One read at a time: the first answer on a large store can take seconds while the host judges
// it, and reads piling up meanwhile would hold every connection the browser gives one host, so
// that no picture could be fetched. A read asked for during one is made once, after it.
let storeReading = null;
let storeAgain = false;
function reloadStore() {
  if (storeReading) {
    storeAgain = true;
    return storeReading;
  }
  storeReading = (async () => {
    try {
      do {
        storeAgain = false;
        await readStore();
      } while (storeAgain);
    } finally {
      storeReading = null;
    }
  })();
  return storeReading;
}

let storeTimer;
function reloadStoreSoon() {
  clearTimeout(storeTimer);
  storeTimer = setTimeout(() => reloadStore().catch(() => {}), 300);
}

// A record skipped where one was skipped before changes no widget and so sends no event: the
// report, which the host keeps ready, is also read again every few seconds while it is seen.
setInterval(() => {
  if (document.visibilityState === 'visible' && !behind) reloadStore().catch(() => {});
}, 5000);

// --- the text alternative: the widget's texts, in the order its view tree holds them --------

function textsOf(node, out) {
  if (!node || typeof node !== 'object') return out;
  if (node.type === 'Text' && typeof node.text === 'string' && node.text.trim()) {
    out.push(node.text.trim());
  }
  for (const child of node.children ?? []) textsOf(child, out);
  return out;
}

async function describe(id, tile, version) {
  try {
    const view = await getJson(`/api/widgets/${encodeURIComponent(id)}/view`);
    if (tile.wanted !== version) return;
    const texts = textsOf(view, []);
    const name = tile.item.dataset.label;
    tile.image.alt = texts.length ? t("{0}: {1}", name, texts.join(', ')) : t("{0}, empty", name);
  } catch {
    // The widget went away meanwhile; its tile goes with the next layout.
  }
}

// --- tap regions: the places a tap opens, for the keyboard ------------------------------------

function regionName(url) {
  let shown = url;
  try { shown = decodeURI(url); } catch { /* shown as it is */ }
  return t("Open {0}", shown);
}

async function loadRegions(id, tile, version) {
  let answer;
  try {
    answer = await getOptionalJson(`/api/widgets/${encodeURIComponent(id)}/taps`);
  } catch {
    return;
  }
  if (tile.wanted !== version || !answer) return;
  const focused = tile.regions.indexOf(document.activeElement);
  for (const region of tile.regions) region.remove();
  // The keyboard goes through them as they are read: top to bottom, then left to right, a place
  // before the places within it.
  const areas = [...(answer.taps ?? [])].sort((a, b) => a.y - b.y || a.x - b.x ||
    b.width * b.height - a.width * a.height);
  tile.regions = areas.map((area) => {
    const region = document.createElement('button');
    region.type = 'button';
    region.className = 'region';
    region.tabIndex = -1;
    region.style.left = `${area.x}px`;
    region.style.top = `${area.y}px`;
    region.style.width = `${area.width}px`;
    region.style.height = `${area.height}px`;
    region.dataset.x = String(area.x + area.width / 2);
    region.dataset.y = String(area.y + area.height / 2);
    region.dataset.url = area.url;
    region.setAttribute('aria-label', regionName(area.url));
    tile.widget.append(region);
    return region;
  });
  // The place in focus stays in focus across a new version, as near as the new places allow.
  if (focused >= 0) {
    (tile.regions[Math.min(focused, tile.regions.length - 1)] ?? tile.widget).focus();
  }
}

// --- the tiles --------------------------------------------------------------------------------

function makeTile(entry) {
  const item = document.createElement('li');
  item.className = `tile family-${entry.family}`;
  item.dataset.id = entry.id;
  item.dataset.label = widgetLabel(entry.kind, entry.family);

  const widget = document.createElement('div');
  widget.className = 'widget';
  widget.tabIndex = 0;
  widget.setAttribute('role', 'group');
  widget.setAttribute('aria-roledescription', t("widget"));
  widget.setAttribute('aria-label', item.dataset.label);
  widget.setAttribute('aria-describedby', 'widget-keys');
  widget.setAttribute('aria-keyshortcuts', 'Alt+ArrowLeft Alt+ArrowRight Delete');
  const image = document.createElement('img');
  image.alt = item.dataset.label;
  image.draggable = false;
  widget.append(image);
  widget.addEventListener('click', (event) => tapFrom(entry.id, event));
  widget.addEventListener('keydown', (event) => widgetKey(entry.id, event));

  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'remove';
  remove.textContent = '×';
  remove.setAttribute('aria-label', t("Remove {0}", item.dataset.label));
  remove.addEventListener('click', () => removePlacement(entry.id));

  const grip = document.createElement('button');
  grip.type = 'button';
  grip.className = 'grip';
  grip.textContent = '⠿';
  grip.setAttribute('aria-label', t("Move {0}", item.dataset.label));
  grip.setAttribute('aria-keyshortcuts', 'Alt+ArrowLeft Alt+ArrowRight');
  grip.tabIndex = -1;  // the keyboard moves the widget itself
  grip.addEventListener('keydown', (event) => widgetKey(entry.id, event));

  item.append(widget, remove, grip);
  startDragging(item, widget, grip);
  const tile = { item, widget, image, shown: 0, wanted: 0, regions: [] };
  tiles.set(entry.id, tile);
  return tile;
}

// Shows a version: the new picture is loaded and decoded aside, then put in place at once, so
// the old one stays until the new one can be drawn.
function showVersion(id, version) {
  const tile = tiles.get(id);
  if (!tile || version <= tile.wanted) return;
  tile.wanted = version;
  const url = pictureUrl(id, version);
  const next = new Image();
  next.src = url;
  next.decode().catch(() => {}).then(() => {
    if (tile.wanted !== version) return;  // a newer one came meanwhile
    tile.image.src = url;
    tile.shown = version;
    tile.item.dataset.version = String(version);
  });
  describe(id, tile, version);
  loadRegions(id, tile, version);
}

// Puts the tiles in the order of `placed`. A tile that moves loses focus: it gets it back.
// While a tile is dragged, the order is the drag's until it is let go.
function arrange() {
  if (dragging) return;
  const active = document.activeElement;
  placed.forEach((widget, at) => {
    const item = tiles.get(widget.id)?.item;
    if (item && widgetList.children[at] !== item) {
      widgetList.insertBefore(item, widgetList.children[at] ?? null);
    }
  });
  if (active && active !== document.activeElement && widgetList.contains(active)) {
    active.focus({ preventScroll: true });
  }
}

function render(widgets) {
  placed = widgets.map(({ id, kind, family }) => ({ id, kind, family }));
  const keep = new Set(placed.map((w) => w.id));
  for (const [id, tile] of tiles) {
    if (!keep.has(id)) {
      tile.item.remove();
      tiles.delete(id);
    }
  }
  for (const widget of placed) if (!tiles.has(widget.id)) makeTile(widget);
  arrange();
  for (const widget of widgets) showVersion(widget.id, widget.version);
  emptyNote.hidden = placed.length > 0;
  markPlaced();
}

let readsStarted = 0, lastReadShown = 0;

async function reloadWidgets() {
  const read = ++readsStarted;
  const changesBefore = changesMade;
  const [{ widgets }, layout] = await Promise.all([getJson('/api/widgets'), getJson('/api/layout')]);
  // While changes of this page's are on their way, the tiles show them already: what was read
  // before or meanwhile is older, and the last change reads again once it is answered. Reads
  // may also be answered out of order: one older than what is shown is dropped.
  if (pendingChanges > 0 || changesMade !== changesBefore || read < lastReadShown) return;
  lastReadShown = read;
  layoutDocument = layout;
  render(widgets);
}

// --- taps -------------------------------------------------------------------------------------

// A click taps where it is; one from the keyboard (no point) taps the middle of the place in
// focus, else the middle of the widget.
function tapFrom(id, event) {
  if (suppressClick) return;
  const tile = tiles.get(id);
  const box = tile.image.getBoundingClientRect();
  const width = tile.image.offsetWidth, height = tile.image.offsetHeight;
  let x = width / 2, y = height / 2;
  const region = event.target.closest('.region');
  if (event.detail === 0 && region) {
    x = Number(region.dataset.x);
    y = Number(region.dataset.y);
  } else if (event.detail !== 0) {
    x = (event.clientX - box.left) * (width / box.width);
    y = (event.clientY - box.top) * (height / box.height);
  }
  tapAt(id, Math.min(Math.max(x, 0), width), Math.min(Math.max(y, 0), height));
}

function tapAt(id, x, y) {
  const tile = tiles.get(id);
  send('POST', '/api/tap', { id, x, y })
    .then((answer) => showOpened(tile, tapOutcome(answer)))
    .catch((error) => {
      if (error.status === 429) showOpened(tile, t("Taps are coming too fast: nothing was opened. Wait a moment and tap again."));
      else say(error.message);
    });
}

function tapOutcome({ url, opened, reason }) {
  if (url === null || url === undefined) return t("Nothing to open here");
  if (opened) return t("Opened {0}", url);
  if (typeof reason === 'string' && reason) return t("Could not open {0}: {1}", url, reason);
  return t("Could not open {0}", url);
}

function showOpened(tile, text) {
  tile.item.querySelector('.opened')?.remove();
  const note = document.createElement('p');
  note.className = 'opened';
  note.textContent = text;
  tile.item.append(note);
  say(text);
  setTimeout(() => note.remove(), 4000);
}

// --- the keyboard on a widget -----------------------------------------------------------------

function widgetKey(id, event) {
  const tile = tiles.get(id);
  if (!tile) return;
  const forward = event.key === 'ArrowRight' || event.key === 'ArrowDown';
  const backward = event.key === 'ArrowLeft' || event.key === 'ArrowUp';
  if (event.altKey && (forward || backward)) {
    event.preventDefault();
    moveBy(id, forward ? 1 : -1);
    return;
  }
  if (event.currentTarget !== tile.widget) return;
  if (event.key === 'Delete' || event.key === 'Backspace') {
    event.preventDefault();
    removePlacement(id);
    return;
  }
  if ((event.key === 'Enter' || event.key === ' ') && event.target === tile.widget) {
    event.preventDefault();
    tapAt(id, tile.image.offsetWidth / 2, tile.image.offsetHeight / 2);
    return;
  }
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  // The widget itself stands before its first place; the arrows go through the places in order.
  const at = tile.regions.indexOf(document.activeElement);
  let next = null;
  if (forward) next = at + 1 < tile.regions.length ? at + 1 : at;
  else if (backward) next = at - 1;
  else if (event.key === 'Home') next = -1;
  else if (event.key === 'End') next = tile.regions.length - 1;
  if (next === null) return;
  event.preventDefault();
  (next >= 0 ? tile.regions[next] : tile.widget).focus();
}

// --- the layout -------------------------------------------------------------------------------

// The layout's entries as GET /api/layout gave them, each with whatever keys it has, in the
// order of `ids`; a new one for an id the layout does not hold yet.
function layoutWith(ids) {
  const entries = new Map((layoutDocument.widgets ?? []).map((entry) => [idOf(entry), entry]));
  const widgets = ids.map((id) => {
    if (entries.has(id)) return entries.get(id);
    const placement = bundlePlacement(id);
    return { kind: placement.kind, family: placement.family };
  });
  return { ...layoutDocument, widgets };
}

function bundlePlacement(id) {
  for (const widget of bundle) {
    for (const family of widget.supportedFamilies) {
      if (`${widget.kind}-${family}` === id) return { kind: widget.kind, family };
    }
  }
  return null;
}

let changes = Promise.resolve();
let pendingChanges = 0;
let changesMade = 0;
// Sends a layout; changes go one after the other, in the order they were made, and the last
// one reads the widgets again.
function changeLayout(layout, done) {
  ++pendingChanges;
  ++changesMade;
  const change = changes.then(async () => {
    let ok = true;
    try {
      layoutDocument = await send('PUT', '/api/layout', layout);
      if (done) say(done);
    } catch (error) {
      say(error.message);
      ok = false;
    }
    if (--pendingChanges === 0) await reloadWidgets().catch((error) => say(error.message));
    return ok;
  });
  changes = change;
  return change;
}

async function addPlacement(kind, family) {
  const id = `${kind}-${family}`;
  const ok = await changeLayout(layoutWith([...placed.map((w) => w.id), id]), t("Added {0}", widgetLabel(kind, family)));
  const tile = tiles.get(id);
  if (!ok || !tile) return;
  tile.item.scrollIntoView({ block: 'nearest', behavior: reducedMotion.matches ? 'auto' : 'smooth' });
  tile.widget.focus({ preventScroll: true });
  tile.item.classList.add('added');
  setTimeout(() => tile.item.classList.remove('added'), 2500);
}

// --- removing, with an Undo -------------------------------------------------------------------

const undoBox = document.getElementById('undo');
const undoText = document.getElementById('undo-text');
let undoLayout = null;  // the layout before the last removal
let undoId = null;      // the placement it removed
let undoTimer;

function offerUndo(text, previous, id) {
  undoLayout = previous;
  undoId = id;
  undoText.textContent = text;
  undoBox.hidden = false;
  clearTimeout(undoTimer);
  undoTimer = setTimeout(dropUndo, 10000);
}

function dropUndo() {
  undoLayout = null;
  undoBox.hidden = true;
}

async function undo() {
  const previous = undoLayout, id = undoId;
  if (!previous) return;
  dropUndo();
  if (await changeLayout(previous, t("Put back as it was"))) tiles.get(id)?.widget.focus();
}

async function removePlacement(id) {
  const at = placed.findIndex((w) => w.id === id);
  if (at < 0) return;
  const gone = placed[at];
  const previous = { ...layoutDocument, widgets: [...(layoutDocument.widgets ?? [])] };
  const label = widgetLabel(gone.kind, gone.family);
  const ok = await changeLayout(layoutWith(placed.filter((w) => w.id !== id).map((w) => w.id)));
  if (!ok) return;
  say(t("Removed {0}", label));
  offerUndo(t("Removed {0}", label), previous, id);
  // Focus goes on to the widget that took its place, else to the Undo.
  const next = placed[Math.min(at, placed.length - 1)];
  (next ? tiles.get(next.id)?.widget : document.getElementById('undo-button'))?.focus();
}

// --- moving: Alt and the arrow keys, or dragging ----------------------------------------------

function moveBy(id, step) {
  const ids = placed.map((w) => w.id);
  const at = ids.indexOf(id);
  const to = at + step;
  if (at < 0 || to < 0 || to >= ids.length) return;
  ids.splice(at, 1);
  ids.splice(to, 0, id);
  moveTo(id, ids);
}

function moveTo(id, ids) {
  const label = tiles.get(id)?.item.dataset.label ?? id;
  // The tiles move at once; the host's answer confirms it (or puts them back).
  placed = ids.map((i) => placed.find((w) => w.id === i));
  arrange();
  changeLayout(layoutWith(ids), t("Moved {0} to place {1} of {2}", label, ids.indexOf(id) + 1, ids.length));
}

let suppressClick = false;
let dragging = null;  // the tile being dragged

// A mouse drags a tile from anywhere on it, a finger from its grip; the others make room as it
// passes over them, and the order it is let go in is saved.
function startDragging(item, widget, grip) {
  item.addEventListener('pointerdown', (down) => {
    if (down.button !== 0) return;
    const fromGrip = down.target === grip;
    if (!fromGrip && (down.pointerType === 'touch' || down.target.closest('.remove'))) return;
    const id = item.dataset.id;
    const start = { x: down.clientX, y: down.clientY };
    let lastOver = null;  // the tile it last took the place of
    const before = placed.map((w) => w.id);

    const move = (event) => {
      if (dragging !== item) {
        if (dragging || Math.hypot(event.clientX - start.x, event.clientY - start.y) < 8) return;
        dragging = item;
        item.classList.add('dragging');
        item.setPointerCapture(down.pointerId);
      }
      event.preventDefault();
      item.style.translate = `${event.clientX - start.x}px ${event.clientY - start.y}px`;
      const over = tileAt(event.clientX, event.clientY, item);
      if (!over || over === lastOver) return;
      lastOver = over;
      const here = item.getBoundingClientRect();
      shiftTo(item, over);
      // The dragged tile stays under the pointer where the list put it.
      const there = item.getBoundingClientRect();
      start.x += there.left - here.left;
      start.y += there.top - here.top;
      item.style.translate = `${event.clientX - start.x}px ${event.clientY - start.y}px`;
    };
    const end = (event) => {
      item.removeEventListener('pointermove', move);
      item.removeEventListener('pointerup', end);
      item.removeEventListener('pointercancel', end);
      if (dragging !== item) return;
      dragging = null;
      item.classList.remove('dragging');
      item.style.translate = '';
      suppressClick = true;
      setTimeout(() => { suppressClick = false; }, 0);
      const ids = [...widgetList.children].map((child) => child.dataset.id);
      if (event.type === 'pointercancel') {
        arrange();
      } else if (ids.join() !== before.join()) {
        moveTo(id, ids);
      }
    };
    item.addEventListener('pointermove', move);
    item.addEventListener('pointerup', end);
    item.addEventListener('pointercancel', end);
  });
}

// Puts `item` where `other` is, moving the tiles between them by one, and never `item` itself:
// a node taken out of the document, even for a moment, ends its pointer capture.
function shiftTo(item, other) {
  const follows = (node) => item.compareDocumentPosition(node) & Node.DOCUMENT_POSITION_FOLLOWING;
  if (follows(other)) {
    while (follows(other)) widgetList.insertBefore(item.nextElementSibling, item);
  } else {
    while (!follows(other)) widgetList.insertBefore(item.previousElementSibling, item.nextElementSibling);
  }
}

function tileAt(x, y, dragged) {
  for (const other of widgetList.children) {
    if (other === dragged) continue;
    const box = other.getBoundingClientRect();
    if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) return other;
  }
  return null;
}

// --- the gallery ------------------------------------------------------------------------------

function markPlaced() {
  const ids = new Set(placed.map((w) => w.id));
  for (const button of document.querySelectorAll('#bundle button[data-kind]')) {
    const { kind, family } = button.dataset;
    const here = ids.has(`${kind}-${family}`);
    const label = widgetLabel(kind, family);
    button.disabled = here;
    button.classList.toggle('placed', here);
    button.textContent = here ? t("✓ Placed") : t("Add");
    button.setAttribute('aria-label', here ? t("{0} is placed", label) : t("Add {0}", label));
  }
}

function renderBundle() {
  const panel = document.getElementById('bundle');
  panel.replaceChildren();
  for (const widget of bundle) {
    const article = document.createElement('article');
    article.className = 'bundle-widget';
    const title = document.createElement('h3');
    title.textContent = widget.displayName;
    const description = document.createElement('p');
    description.textContent = widget.description;
    const families = document.createElement('ul');
    families.className = 'families';
    for (const family of widget.supportedFamilies) {
      const item = document.createElement('li');
      item.className = `family-${family}`;
      const figure = document.createElement('figure');
      const preview = document.createElement('img');
      preview.src = `/previews/${encodeURIComponent(`${widget.kind}-${family}`)}.png`;
      preview.alt = t("Preview of {0}", widgetLabel(widget.kind, family));
      preview.loading = 'lazy';
      const caption = document.createElement('figcaption');
      caption.textContent = familyName(family);
      figure.append(preview, caption);
      const add = document.createElement('button');
      add.type = 'button';
      add.dataset.kind = widget.kind;
      add.dataset.family = family;
      add.addEventListener('click', () => addPlacement(widget.kind, family));
      item.append(figure, add);
      families.append(item);
    }
    article.append(title, description, families);
    panel.append(article);
  }
  markPlaced();
}

const galleryKey = 'orvane-widgets.gallery';

function setUpGalleryToggle() {
  const toggle = document.getElementById('gallery-toggle');
  const gallery = document.getElementById('gallery');
  const show = (open) => {
    gallery.hidden = !open;
    toggle.setAttribute('aria-expanded', String(open));
    toggle.textContent = open ? t("Hide gallery") : t("Show gallery");
  };
  let remembered = null;
  try { remembered = localStorage.getItem(galleryKey); } catch { /* not kept */ }
  show(remembered !== 'hidden');
  toggle.addEventListener('click', () => {
    const open = gallery.hidden;
    show(open);
    try { localStorage.setItem(galleryKey, open ? 'shown' : 'hidden'); } catch { /* not kept */ }
  });
}

// --- events, and saying when the page is behind -----------------------------------------------

const connectionMark = document.getElementById('connection');
const desktop = document.getElementById('desktop');
let lastCurrent = new Date();
let behind = false;

function markBehind() {
  if (behind) return;
  behind = true;
  desktop.classList.add('behind');
  desktop.setAttribute('aria-busy', 'true');
  connectionMark.textContent = t("Disconnected — last updated {0}", clockTime.format(lastCurrent));
  connectionMark.hidden = false;
}

function markCurrent() {
  behind = false;
  lastCurrent = new Date();
  desktop.classList.remove('behind');
  desktop.removeAttribute('aria-busy');
  connectionMark.hidden = true;
  connectionMark.textContent = '';
}

let retryDelay = 1000;

function listen() {
  const events = new EventSource('/events');
  let opened = false;
  events.addEventListener('widget', (event) => {
    const { id, version } = JSON.parse(event.data);
    showVersion(id, version);
    if (!behind) lastCurrent = new Date();
    reloadStoreSoon();
  });
  // A layout event names the placements; their kinds, families and versions come with them.
  events.addEventListener('layout', () => {
    if (!behind) lastCurrent = new Date();
    reloadWidgets().catch((error) => say(error.message));
    reloadStoreSoon();
  });
  events.addEventListener('notice', (event) => {
    try { setHostNotices(JSON.parse(event.data).notices); } catch { /* not a notice */ }
  });
  events.addEventListener('error', () => {
    if (opened) lastCurrent = new Date();  // current until the moment it broke
    opened = false;
    markBehind();
    // The browser tries again by itself unless the stream ended for good; then the page does.
    if (events.readyState === EventSource.CLOSED) {
      setTimeout(listen, retryDelay);
      retryDelay = Math.min(retryDelay * 2, 10000);
    }
  });
  events.addEventListener('open', () => {
    opened = true;
    retryDelay = 1000;
    if (!behind) {
      reloadNotices().catch(() => {});
      reloadStore().catch(() => {});
      return;
    }
    // The stream came back: a host that restarted has a new token and starts its versions
    // again, so the page is loaded anew; otherwise what changed meanwhile is read again.
    hostRestarted().then(async (restarted) => {
      if (restarted) {
        location.reload();
        return;
      }
      await Promise.all([reloadWidgets(), reloadNotices(), reloadStore()]);
      if (events.readyState === EventSource.OPEN) markCurrent();
    }).catch(() => {});
  });
}

async function hostRestarted() {
  const response = await fetch('/', { cache: 'no-store' });
  const page = new DOMParser().parseFromString(await response.text(), 'text/html');
  return page.querySelector('meta[name="orvane-token"]')?.content !== token;
}

async function start() {
  translateStatic();
  setUpGalleryToggle();
  document.getElementById('undo-button').addEventListener('click', undo);
  try {
    bundle = await getJson('/api/bundle');
    for (const widget of bundle) displayNames.set(widget.kind, widget.displayName);
    await reloadWidgets();
    renderBundle();
    lastCurrent = new Date();
  } catch (error) {
    say(t("The widgets could not be loaded: {0}", error.message));
  }
  listen();
}

start();
