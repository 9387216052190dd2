// What the browser tests of the live host share: a fixture store (three favourite pipelines, a
// running agent, a feed item), an opener that records what it is asked to open, `serve` started
// on them with the test build's orvane-widgets (the first argument), and patient waits.
import { spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';

import { fail, preferences } from '../../support/browser_checks.mjs';

export const host = resolve(process.argv[2] ?? process.env.ORVANE_WIDGETS ?? 'orvane-widgets');
export const appGroup = 'group.test.serve';
export const pipelines = [
  { id: 'F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366', name: 'Daily Summarizer' },
  { id: '04C0E283-BFD1-43F4-9C90-4B6D8FA20477', name: 'Inbox Zero' },
  { id: '15D1F394-C0E2-4405-8DA1-5C7E90B31588', name: 'Research & Report' },
];
export const runLink = (name) => `orvane://run-pipeline?name=${encodeURIComponent(name)}`;
export const patience = 20000;  // how long anything may take before the test gives up on it

export function feedItem(n, title, createdAt) {
  return JSON.stringify({
    id: `00000000-0000-4000-8000-00000000000${n}`, title, isFavorite: false, createdAt,
  });
}

export function makeStore(root) {
  const container = join(root, 'containers', appGroup);
  mkdirSync(join(container, 'Library', 'Preferences'), { recursive: true });
  writeFileSync(join(container, 'Library', 'Preferences', `${appGroup}.plist`), preferences({
    favoritePipelines: pipelines,
    agentSessionHistory: [{ id: 's1', phase: 'running', goal: 'Research Agent' }],
  }));
  mkdirSync(join(container, 'AIFeedWidgetSummaries'));
  writeFileSync(join(container, 'AIFeedWidgetSummaries', 'one.json'),
    feedItem(1, 'Diffusion models, explained', '2026-03-01T08:40:00Z'));
  return container;
}

// Records every URL it is asked to open, with the number of arguments it got.
export function makeOpener(root) {
  const log = join(root, 'opened.log');
  const script = join(root, 'opener.sh');
  writeFileSync(script, `#!/bin/sh\necho "$# $1" >> '${log}'\n`);
  chmodSync(script, 0o755);
  return { script, log };
}

// Starts serve and resolves with its address once it prints the serving line.
export function startServe(root, layout, opener, port = 0) {
  const child = spawn(host, [
    '--store', join(root, 'containers'), '--app-group', appGroup,
    '--standard-defaults', join(root, 'none.plist'), '--now', '2026-03-01T09:00:00Z',
    'serve', '--port', String(port), '--layout', layout, '--open-with', opener,
  ], { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, HOME: root } });
  const address = new Promise((resolveAddress, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once('line', (line) => {
      const match = /^serving (http:\/\/127\.0\.0\.1:\d+\/)$/.exec(line);
      if (match) resolveAddress(match[1]); else reject(new Error(`unexpected first line: ${line}`));
    });
    child.once('exit', (code) => reject(new Error(`serve ended with status ${code} before serving`)));
  });
  return { child, address };
}

export function readText(file) {
  return existsSync(file) ? readFileSync(file, 'utf8') : null;
}
export async function until(what, condition, timeout = patience) {
  const start = Date.now();
  while (Date.now() - start < timeout) {
    const value = await condition();
    if (value) return value;
    await new Promise((done) => setTimeout(done, 25));
  }
  throw new Error(`timed out waiting for ${what}`);
}
// The end of a run: closes the browser and the other servers, ends serve with SIGTERM (a check
// fails unless it ends with status 0) and removes the test's folder.
export async function endRun({ browser, others = [], serve, root }) {
  await browser?.close();
  for (const server of others) server?.close();
  if (serve) {
    serve.child.kill('SIGTERM');
    const status = await new Promise((done) => {
      if (serve.child.exitCode !== null) done(serve.child.exitCode);
      else serve.child.once('exit', (code, signal) => done(code ?? signal));
    });
    if (status !== 0) fail('serve ends with status 0 on SIGTERM', `it ended with ${status}`);
  }
  rmSync(root, { recursive: true, force: true });
}
