// SPDX-License-Identifier: GPL-2.0-or-later
// The web page in headless chromium, and the cost of its running ticker against the floor
// page (ticker_floor.html), which puts the same seven rows with putImageData: the renderers'
// CPU from the kernel's run time of their threads, in turns of one page running while the
// other is stopped. The smoke test and bench/page_cost.mjs measure with it.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const testFolder = path.dirname(fileURLToPath(import.meta.url));
export const Width = 640;
export const Height = 480;
// Where a click starts or stops the ticker, and a screen pixel where the pointer changes
// nothing.
export const TickerPoint = [100, 440];
export const Harmless = [520, 300];
// The least of the running ticker's passes a second in a turn that counts: fewer, and it
// did not run.
export const RunningPasses = 50;
// Until the logo has scrolled out and only the dot rows change, as on the floor page.
const LogoSeconds = 6;

export const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

export async function waitFor(condition, timeout = 5000) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    if (await condition()) return true;
    await sleep(100);
  }
  return condition();
}

// The page's folder, and the floor pages of this one under /floor/.
export function serve(folder) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = http.createServer((request, response) => {
    const asked = path.normalize(decodeURIComponent(request.url.split("?")[0]));
    const name = asked.startsWith("/floor/") ? path.join(testFolder, asked.slice("/floor/".length))
      : path.join(folder, asked);
    const file = name.endsWith("/") ? path.join(name, "index.html") : name;
    fs.readFile(file, (error, data) => {
      if (error) { response.writeHead(404); response.end(); return; }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Debian's chromium, headless, with a profile of its own.
export function launchChromium(profile) {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--window-size=1400,1100"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
    defaultViewport: { width: 1400, height: 1100 } });
}

// Injected before the page's own scripts: every timer, interval and animation frame
// callback and every message posted to the page counts as a wake-up as it runs.
export function countWakeUps() {
  window.tapixWakeUps = 0;
  const counted = (callback) => function (...given) {
    ++window.tapixWakeUps;
    return typeof callback === "function" ? callback.apply(this, given) : undefined;
  };
  const [timeout, interval, frame] = [window.setTimeout, window.setInterval, window.requestAnimationFrame];
  window.setTimeout = (callback, ...rest) => timeout(counted(callback), ...rest);
  window.setInterval = (callback, ...rest) => interval(counted(callback), ...rest);
  window.requestAnimationFrame = (callback) => frame(counted(callback));
  window.addEventListener("message", () => ++window.tapixWakeUps, true);
}

export async function wakeUpsPerSecond(page, seconds) {
  const before = await page.evaluate(() => window.tapixWakeUps);
  await sleep(seconds * 1000);
  return ((await page.evaluate(() => window.tapixWakeUps)) - before) / seconds;
}

// The program has started and the page has scaled its canvas.
export function programReady(page) {
  return waitFor(() => page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return canvas.width === 640 && canvas.style.width !== "";
  }), 15000);
}

// The canvas's factor, and where on the page a screen pixel's centre lies.
export async function canvasLayout(page) {
  const box = await page.evaluate(() => {
    const rect = document.getElementById("canvas").getBoundingClientRect();
    return { x: rect.left, y: rect.top, width: rect.width };
  });
  const factor = box.width / Width;
  const at = ([x, y]) => [box.x + x * factor + factor / 2, box.y + y * factor + factor / 2];
  return { factor, at };
}

// The renderers' CPU over the given time as a share of one core, to the nanosecond: the
// kernel's run time of each of their threads (/proc/PID/task/*/schedstat).
export async function rendererShare(browserSession, seconds) {
  const sample = async () => {
    const processes = (await browserSession.send("SystemInfo.getProcessInfo")).processInfo;
    let total = 0;
    for (const { id } of processes.filter((process) => process.type === "renderer")) {
      for (const thread of fs.readdirSync(`/proc/${id}/task`, { withFileTypes: false })) {
        try {
          total += Number(fs.readFileSync(`/proc/${id}/task/${thread}/schedstat`, "utf8").split(" ")[0]);
        } catch { /* a thread that has just ended */ }
      }
    }
    return total;
  };
  const before = await sample();
  await sleep(seconds * 1000);
  return (await sample() - before) / (seconds * 1e9);
}

// The program's running ticker (page, with the pointer parked where it is harmless between
// clicks) against a fresh floor page at the same factor, one of them running at a
// time, in turns whose order alternates: the program's shares, the floor's, the program's
// passes a second, and the median over the turns of the program's turn against the floor's
// beside it, under the same load. Past the budget, the turns are taken again (up to
// attempts in all) and the last ones decide.
export async function tickerAgainstFloor({ browser, browserSession, page, origin,
  turns, turnSeconds, budget = Infinity, attempts = 1 }) {
  const { factor, at } = await canvasLayout(page);
  const floor = await browser.newPage();
  // The floor page counts its wake-ups as the program's page does, at the same cost.
  await floor.evaluateOnNewDocument(countWakeUps);
  await floor.goto(`${origin}floor/ticker_floor.html?factor=${factor}`);
  // A click on the ticker starts or stops it; whether it runs shows in the wake-ups.
  const runTicker = async (run) => {
    for (let tries = 0; tries < 3; ++tries) {
      if ((await wakeUpsPerSecond(page, 0.3) > 20) === run) return;
      await page.mouse.move(...at(TickerPoint));
      await page.mouse.down();
      await sleep(60);
      await page.mouse.up();
      await page.mouse.move(...at(Harmless));
      await sleep(300);
    }
  };
  const program = [];
  const least = [];
  const passes = [];
  const measureProgram = async () => {
    await page.bringToFront();
    await runTicker(true);
    await sleep(700);
    const woken = await page.evaluate(() => window.tapixWakeUps);
    program.push(await rendererShare(browserSession, turnSeconds));
    passes.push(((await page.evaluate(() => window.tapixWakeUps)) - woken) / turnSeconds);
    await runTicker(false);
  };
  const measureFloor = async () => {
    await floor.bringToFront();
    await floor.evaluate(() => window.floorRuns(true));
    await sleep(1000);
    least.push(await rendererShare(browserSession, turnSeconds));
    await floor.evaluate(() => window.floorRuns(false));
  };
  // The floor shows dots only: the program's strip is first let run until its logo is gone.
  await page.bringToFront();
  await runTicker(true);
  await sleep(LogoSeconds * 1000);
  await runTicker(false);
  let ratio = Infinity;
  for (let attempt = 0; attempt < attempts && (attempt === 0 || ratio > budget); ++attempt) {
    for (const list of [program, least, passes]) list.length = 0;
    for (let turn = 0; turn < turns; ++turn) {
      for (const measure of turn % 2 === 0 ? [measureProgram, measureFloor] : [measureFloor, measureProgram]) {
        await measure();
      }
    }
    ratio = median(program.map((share, turn) => share / least[turn]));
  }
  await floor.close();
  await page.bringToFront();
  return { program, least, passes, ratio };
}
