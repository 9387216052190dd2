// What the browser tests share: a fixture preferences suite, Debian's Chromium launched headless,
// and named checks reported one a line, ending the process with the verdict.
import { existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';

// A preferences suite (XML property list) whose keys hold JSON text as data, as the host
// application writes them.
export function preferences(values) {
  const entries = Object.entries(values)
    .map(([key, value]) => `<key>${key}</key><data>${Buffer.from(JSON.stringify(value)).toString('base64')}</data>`)
    .join('');
  return `<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>${entries}</dict></plist>
`;
}

function chromiumOnPath() {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      if (dir && existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (Debian package "chromium")');
}

// `chromium` is playwright-core's, from the test's own packages; `extraArgs` go on its command
// line after the usual ones.
export function launchChromium(chromium, extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumOnPath(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...extraArgs],
  });
}

const results = [];

export async function check(name, body) {
  try {
    await body();
    results.push(true);
    console.log(`ok - ${name}`);
  } catch (error) {
    fail(name, error);
  }
}

export function fail(name, error) {
  results.push(false);
  console.log(`not ok - ${name}\n  ${String(error?.stack ?? error?.message ?? error).split('\n').join('\n  ')}`);
}

// Equal as JSON says: values, arrays and objects alike.
export function expectEqual(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    throw new Error(`${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
  }
}

// Reports the count and exits: 0 when every check passed and there was at least one.
export function finish() {
  const passed = results.filter(Boolean).length;
  const failed = results.length - passed;
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}
