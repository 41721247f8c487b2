// SPDX-License-Identifier: GPL-2.0-or-later
// The web page in headless chromium: load, stop the ticker, select a cell, set a pixel,
// save; the downloaded 0001.scr must equal the scripted run's byte for byte and the canvas
// the scripted framebuffer pixel for pixel. Then the page's CPU with the ticker running and
// stopped, from chromium's own process accounting.
//   node smoke.mjs PAGE_FOLDER SCRIPTED_RUN TICKER_SOURCE
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [pageFolder, scriptedRun, tickerSource] = process.argv.slice(2).map((given) => path.resolve(given));
const Width = 640;
const Height = 480;
const Palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const Harmless = [520, 300];
// Each step: a click at a screen pixel, or a key typed with the pointer out of the way.
const Steps = [
  { click: [100, 440] }, // stop the ticker before it starts
  { click: [40, 40] },   // select cell (2, 1)
  { click: [512, 16] },  // set pixel (0, 0)
  { key: "s" },          // save 0001.scr
];

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  console.log(`${condition ? "ok  " : "FAIL"} ${message}`);
}

function serve(folder) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = http.createServer((request, response) => {
    const name = path.join(folder, path.normalize(decodeURIComponent(request.url.split("?")[0])));
    const file = name.endsWith("/") ? path.join(name, "index.html") : name;
    fs.readFile(file, (error, data) => {
      if (error) { response.writeHead(404); response.end(); return; }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function scriptedPasses(steps) {
  const passes = [];
  for (const step of steps) {
    if (step.click) passes.push(`${step.click},1`, `${step.click},0`);
    else passes.push(`${Harmless},0,${step.key.charCodeAt(0)}`);
  }
  return passes.flatMap((pass) => ["--pass", pass]);
}

// The scripted run of the same steps in a folder with the ticker's source, as the page has it.
function scriptedFrame(steps, folder) {
  fs.copyFileSync(tickerSource, path.join(folder, "tapix.cpp"));
  const output = path.join(folder, "frame.raw");
  execFileSync(scriptedRun, [output, ...scriptedPasses(steps)], { cwd: folder });
  return fs.readFileSync(output);
}

async function canvasFrame(page) {
  const rgba = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    return Array.from(data);
  });
  const frame = new Array(Width * Height);
  for (let i = 0; i < Width * Height; ++i) {
    const rgb = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    frame[i] = Palette.indexOf(rgb);
  }
  return frame;
}

function differences(real, expected, pointer) {
  const found = [];
  for (let y = 0; y < Height; ++y) {
    for (let x = 0; x < Width; ++x) {
      if (x >= pointer[0] && x < pointer[0] + 16 && y >= pointer[1] && y < pointer[1] + 16) continue;
      if (real[y * Width + x] !== expected[y * Width + x]) found.push([x, y, real[y * Width + x], expected[y * Width + x]]);
    }
  }
  return found;
}

async function waitFor(condition, timeout = 5000) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    if (await condition()) return true;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return condition();
}

// CPU seconds of chromium's processes over the given time, as shares of one core: all of
// them, and the page's renderer alone.
async function cpuShare(browserSession, seconds) {
  const sample = async () => {
    const processes = (await browserSession.send("SystemInfo.getProcessInfo")).processInfo;
    const sum = (list) => list.reduce((total, process) => total + process.cpuTime, 0);
    return { all: sum(processes), renderer: sum(processes.filter((process) => process.type === "renderer")) };
  };
  const before = await sample();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await sample();
  return { all: (after.all - before.all) / seconds, renderer: (after.renderer - before.renderer) / seconds };
}
const percent = (share) => `${(100 * share.all).toFixed(1)}% (renderer ${(100 * share.renderer).toFixed(1)}%)`;

const server = await serve(pageFolder);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tapix-chromium-"));
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "tapix-downloads-"));
const scripted = fs.mkdtempSync(path.join(os.tmpdir(), "tapix-scripted-"));
const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
  "--window-size=1400,1100"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
  defaultViewport: { width: 1400, height: 1100 } });
try {
  const page = await browser.newPage();
  const browserSession = await browser.target().createCDPSession();
  await browserSession.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);

  const ready = await waitFor(() => page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return canvas.width === 640 && canvas.style.width !== "";
  }), 15000);
  check(ready, "the page starts the program and scales its 640x480 canvas");
  const box = await page.evaluate(() => {
    const rect = document.getElementById("canvas").getBoundingClientRect();
    return { x: rect.left, y: rect.top, width: rect.width };
  });
  const factor = box.width / Width;
  check(Number.isInteger(factor) && factor >= 2, `the canvas is shown at a whole factor (${factor})`);
  const at = ([x, y]) => [box.x + x * factor + factor / 2, box.y + y * factor + factor / 2];

  // Idle before any input: the ticker waits for the first click.
  const idle = await cpuShare(browserSession, 5);

  let pointer = Harmless;
  for (let done = 1; done <= Steps.length; ++done) {
    const step = Steps[done - 1];
    if (step.click) {
      await page.mouse.move(...at(step.click));
      await page.mouse.down();
      await new Promise((resolve) => setTimeout(resolve, 60));
      await page.mouse.up();
      pointer = step.click;
    } else {
      await page.mouse.move(...at(Harmless));
      pointer = Harmless;
      await new Promise((resolve) => setTimeout(resolve, 100));
      await page.keyboard.press(step.key);
    }
    await new Promise((resolve) => setTimeout(resolve, 500));
    for (const stale of fs.readdirSync(scripted)) if (stale.endsWith(".scr")) fs.rmSync(path.join(scripted, stale));
    const expected = scriptedFrame(Steps.slice(0, done), scripted);
    let found = [];
    const same = await waitFor(async () => {
      found = differences(await canvasFrame(page), expected, pointer);
      return found.length === 0;
    }, 3000);
    check(same, `step ${done}: the canvas equals the scripted framebuffer` +
      (same ? "" : ` (${found.length} pixels differ, first ${JSON.stringify(found.slice(0, 3))})`));
  }

  // The function keys reach the program, not the browser: F5 reloads nothing, and the
  // page is still the same session afterwards.
  await page.evaluate(() => {
    window.tapixSameSession = true;
    window.tapixKeysLeftToBrowser = [];
    document.addEventListener("keydown", (event) => {
      if (!event.defaultPrevented) window.tapixKeysLeftToBrowser.push(event.key);
    });
  });
  await page.mouse.move(...at(Harmless));
  for (const key of ["F3", "F5", "F1", "F10", "F12"]) {
    await page.keyboard.press(key);
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
  const sameSession = await page.evaluate(() => window.tapixSameSession === true);
  check(sameSession, "F3 and F5 choose tools and leave the page as it was (no reload)");
  const leftToBrowser = await page.evaluate(() => window.tapixKeysLeftToBrowser);
  check(leftToBrowser.length === 0,
    `the function keys do no browser action (${JSON.stringify(leftToBrowser)} were left to it)`);

  const saved = path.join(downloads, "0001.scr");
  await waitFor(() => fs.existsSync(saved), 5000);
  check(fs.existsSync(saved) && fs.readFileSync(saved).equals(fs.readFileSync(path.join(scripted, "0001.scr"))),
    "the downloaded 0001.scr equals the scripted run's byte for byte");
  const kept = await page.evaluate(() => Module.savedFiles["0001.scr"].length);
  check(kept === 6912, "the page keeps a copy of 0001.scr in its memory");

  const stopped = await cpuShare(browserSession, 5);
  await page.mouse.click(...at([100, 440]));
  await new Promise((resolve) => setTimeout(resolve, 500));
  const running = await cpuShare(browserSession, 10);
  console.log(`cpu, share of one core, all of chromium: first 5 s after loading, start-up included, ${percent(idle)}, ` +
    `ticker stopped ${percent(stopped)}, ticker running ${percent(running)}`);

  const origin = `http://127.0.0.1:${server.address().port}/`;
  check(requests.every((url) => url.startsWith(origin) || url.startsWith("blob:")),
    "the page reaches nothing beyond its own folder");
  check(errors.length === 0, `no errors in the page ${JSON.stringify(errors)}`);
} finally {
  await browser.close();
  server.close();
  for (const folder of [profile, downloads, scripted]) fs.rmSync(folder, { recursive: true, force: true });
}
if (failures.length > 0) {
  console.error(`${failures.length} checks failed`);
  process.exit(1);
}
