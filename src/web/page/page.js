// The live page: shows the placed widgets and keeps them current from the host's event stream,
// taps a widget where it is clicked, and adds and removes placements from the gallery.
'use strict';

const token = document.querySelector('meta[name="orvane-token"]').content;
const familyNames = { systemSmall: 'small', systemMedium: 'medium', systemLarge: 'large' };

const widgetList = document.getElementById('widgets');
const emptyNote = document.getElementById('empty');
const statusLine = document.getElementById('status');

let placed = [];              // [{id, kind, family}] in layout order
const tiles = new Map();      // id -> {item, button, image, shown, wanted}
let bundle = [];              // what `list` prints
const displayNames = new Map(); // kind -> display name

function pictureUrl(id, version) {
  return `/widgets/${encodeURIComponent(id)}.png?v=${version}`;
}

function widgetLabel(kind, family) {
  return `${displayNames.get(kind) ?? kind}, ${familyNames[family] ?? family}`;
}

let statusTimer;
function say(text) {
  statusLine.textContent = text;
  clearTimeout(statusTimer);
  statusTimer = setTimeout(() => { statusLine.textContent = ''; }, 4000);
}

async function getJson(path) {
  const response = await fetch(path, { cache: 'no-store' });
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  return response.json();
}

// A change (tap or layout) carries the page's token; the answer's error text is shown as it is.
async function send(method, path, body) {
  const response = await fetch(path, {
    method,
    headers: { 'Content-Type': 'application/json', 'X-Orvane-Token': token },
    body: JSON.stringify(body),
  });
  const answer = await response.json().catch(() => ({}));
  if (response.status === 403) {
    throw new Error('The host refused the change; it may have restarted. Reload the page.');
  }
  if (!response.ok) throw new Error(answer.error ?? `the host answered ${response.status}`);
  return answer;
}

// --- the text alternative: the widget's texts, in the order its view tree holds them --------

function textsOf(node, out) {
  if (!node || typeof node !== 'object') return out;
  if (node.type === 'Text' && typeof node.text === 'string' && node.text.trim()) {
    out.push(node.text.trim());
  }
  for (const child of node.children ?? []) textsOf(child, out);
  return out;
}

async function describe(id, tile) {
  try {
    const view = await getJson(`/api/widgets/${encodeURIComponent(id)}/view`);
    const texts = textsOf(view, []);
    const name = tile.item.dataset.label;
    tile.image.alt = texts.length ? `${name}: ${texts.join(', ')}` : `${name}, empty`;
  } catch {
    // The widget went away meanwhile; its tile goes with the next layout.
  }
}

// --- the tiles --------------------------------------------------------------------------------

function makeTile(widget) {
  const item = document.createElement('li');
  item.className = `tile family-${widget.family}`;
  item.dataset.id = widget.id;
  item.dataset.label = widgetLabel(widget.kind, widget.family);

  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'widget';
  const image = document.createElement('img');
  image.alt = item.dataset.label;
  image.draggable = false;
  button.append(image);
  button.addEventListener('click', (event) => tapAt(widget.id, event));

  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'remove';
  remove.textContent = '×';
  remove.setAttribute('aria-label', `Remove ${item.dataset.label}`);
  remove.addEventListener('click', () => removePlacement(widget.id));

  item.append(button, remove);
  const tile = { item, button, image, shown: 0, wanted: 0 };
  tiles.set(widget.id, tile);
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
  describe(id, tile);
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
  for (const widget of widgets) {
    const tile = tiles.get(widget.id) ?? makeTile(widget);
    widgetList.append(tile.item);  // in layout order
    showVersion(widget.id, widget.version);
  }
  emptyNote.hidden = placed.length > 0;
  markPlaced();
}

async function reloadWidgets() {
  const { widgets } = await getJson('/api/widgets');
  render(widgets);
}

// --- taps -------------------------------------------------------------------------------------

function tapAt(id, event) {
  const tile = tiles.get(id);
  const box = tile.image.getBoundingClientRect();
  const width = tile.image.offsetWidth, height = tile.image.offsetHeight;
  // A click from the keyboard has no point: it taps the middle.
  let x = width / 2, y = height / 2;
  if (event.detail !== 0) {
    x = (event.clientX - box.left) * (width / box.width);
    y = (event.clientY - box.top) * (height / box.height);
  }
  x = Math.min(Math.max(x, 0), width);
  y = Math.min(Math.max(y, 0), height);
  send('POST', '/api/tap', { id, x, y })
    .then(({ url, opened, reason }) => {
      showOpened(tile, url === null ? 'Nothing to open here'
        : opened ? `Opened ${url}`
          : reason ? `Could not open ${url}: ${reason}` : `Could not open ${url}`);
    })
    .catch((error) => say(error.message));
}

function showOpened(tile, text) {
  tile.item.querySelector('.opened')?.remove();
  const note = document.createElement('p');
  note.className = 'opened';
  note.textContent = text;
  tile.item.append(note);
  say(text);
  setTimeout(() => note.remove(), 2500);
}

// --- the layout and the gallery ---------------------------------------------------------------

async function changeLayout(widgets, done) {
  try {
    const layout = await send('PUT', '/api/layout', { widgets });
    say(done);
    await reloadWidgets();
    return layout;
  } catch (error) {
    say(error.message);
    return null;
  }
}

function addPlacement(kind, family) {
  const widgets = placed.map(({ kind: k, family: f }) => ({ kind: k, family: f }));
  widgets.push({ kind, family });
  return changeLayout(widgets, `Added ${widgetLabel(kind, family)}`);
}

async function removePlacement(id) {
  const at = placed.findIndex((w) => w.id === id);
  const gone = placed[at];
  const widgets = placed.filter((w) => w.id !== id).map(({ kind, family }) => ({ kind, family }));
  const layout = await changeLayout(widgets, gone ? `Removed ${widgetLabel(gone.kind, gone.family)}` : 'Removed');
  if (!layout) return;
  // Focus goes on to the widget that took its place, else back to the top.
  const next = placed[Math.min(at, placed.length - 1)];
  (next ? tiles.get(next.id)?.button : document.getElementById('gallery-toggle'))?.focus();
}

function markPlaced() {
  const ids = new Set(placed.map((w) => w.id));
  for (const button of document.querySelectorAll('#bundle button[data-kind]')) {
    const id = `${button.dataset.kind}-${button.dataset.family}`;
    const here = ids.has(id);
    button.disabled = here;
    button.textContent = here ? 'Placed' : 'Add';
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
      preview.alt = `Preview of ${widgetLabel(widget.kind, family)}`;
      preview.loading = 'lazy';
      const caption = document.createElement('figcaption');
      caption.textContent = familyNames[family] ?? family;
      figure.append(preview, caption);
      const add = document.createElement('button');
      add.type = 'button';
      add.dataset.kind = widget.kind;
      add.dataset.family = family;
      add.setAttribute('aria-label', `Add ${widgetLabel(widget.kind, family)}`);
      add.addEventListener('click', () => addPlacement(widget.kind, family));
      item.append(figure, add);
      families.append(item);
    }
    article.append(title, description, families);
    panel.append(article);
  }
  markPlaced();
}

function setUpGalleryToggle() {
  const toggle = document.getElementById('gallery-toggle');
  const gallery = document.getElementById('gallery');
  toggle.addEventListener('click', () => {
    const open = gallery.hidden;
    gallery.hidden = !open;
    toggle.setAttribute('aria-expanded', String(open));
    toggle.textContent = open ? 'Hide gallery' : 'Show gallery';
  });
}

// --- events -----------------------------------------------------------------------------------

function listen() {
  const events = new EventSource('/events');
  events.addEventListener('widget', (event) => {
    const { id, version } = JSON.parse(event.data);
    showVersion(id, version);
  });
  // A layout event names the placements; their kinds, families and versions come with them.
  events.addEventListener('layout', () => {
    reloadWidgets().catch((error) => say(error.message));
  });
  let lost = false;
  events.addEventListener('error', () => { lost = true; });
  events.addEventListener('open', () => {
    if (!lost) return;
    lost = false;
    // The stream came back: a host that restarted has a new token and starts its versions
    // again, so the page is loaded anew; otherwise the placements may have changed meanwhile.
    hostRestarted().then((restarted) => {
      if (restarted) location.reload();
      else reloadWidgets().catch(() => {});
    }).catch(() => {});
  });
}

async function hostRestarted() {
  const response = await fetch('/', { cache: 'no-store' });
  const page = new DOMParser().parseFromString(await response.text(), 'text/html');
  return page.querySelector('meta[name="orvane-token"]')?.content !== token;
}

async function start() {
  setUpGalleryToggle();
  try {
    bundle = await getJson('/api/bundle');
    for (const widget of bundle) displayNames.set(widget.kind, widget.displayName);
    await reloadWidgets();
    renderBundle();
  } catch (error) {
    say(`The widgets could not be loaded: ${error.message}`);
  }
  listen();
}

start();
