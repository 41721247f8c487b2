// SPDX-License-Identifier: GPL-2.0-or-later
// The running ticker in the web page against its floor, tests/web/ticker_floor.html, which
// puts the same seven rows with putImageData: the renderers' CPU in headless chromium, the
// page and the floor page running in turns (tests/web/page_cost.mjs). Ends with status 1
// when the page costs more than its budget times the floor: the median over the turns of
// the page's turn against the floor's turn beside it.
//   node bench/page_cost.mjs PAGE_FOLDER [TURNS]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { RunningPasses, countWakeUps, launchChromium, median, programReady, serve, tickerAgainstFloor }
  from "../tests/web/page_cost.mjs";

const Budget = 1.1;
const TurnSeconds = 3;
const [pageFolder, turnsGiven] = process.argv.slice(2);
const turns = Number(turnsGiven) || 11;

const server = await serve(path.resolve(pageFolder));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tapix-chromium-"));
const browser = await launchChromium(profile);
let met = false;
try {
  const browserSession = await browser.target().createCDPSession();
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(countWakeUps);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  await page.goto(`${origin}index.html`);
  if (!(await programReady(page))) throw new Error("the page did not start the program");
  const { program, least, passes, ratio } = await tickerAgainstFloor({ browser, browserSession, page, origin,
    turns, turnSeconds: TurnSeconds });
  const shares = (list) => list.map((share) => (100 * share).toFixed(1)).join(" ");
  met = ratio <= Budget && Math.min(...passes) >= RunningPasses;
  console.log(`The running ticker in the page, renderer CPU as a share of one core (${turns} turns of ` +
    `${TurnSeconds} s):\n  page ${shares(program)} (median ${(100 * median(program)).toFixed(1)}%)\n` +
    `  putImageData floor ${shares(least)} (median ${(100 * median(least)).toFixed(1)}%)\n` +
    `  ${ratio.toFixed(2)}x the floor turn by turn (${(median(program) / median(least)).toFixed(2)}x by ` +
    `medians), ${Math.round(median(passes))} passes a second; budget ${Budget}x: ${met ? "met" : "MISSED"}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(met ? 0 : 1);
