#!/usr/bin/env node
// The browser page in headless Chromium: from the end of the page's load event to the first
// screen of an example drawn at 1512 x 936, and the time of one re-analysis and redraw after
// an edit (the module call alone). Prints the median of RUNS page loads per example.
//
// Then a network file of 10 MB (made here, in a temporary folder): from choosing it in the
// file picker until its screen and the view of its text are painted, the same for a
// re-analysis (the examples' database folder chosen with its picker), and the longest stretch in
// which the page could not respond (its longest task) during each. Median of LARGE_RUNS.
//
//   scripts/web build
//   NODE_PATH=web/test/node_modules node bench/web_first_screen.js [RUNS] [LARGE_RUNS]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { serve } = require(path.join(__dirname, "..", "web", "test", "static-server"));

const EXAMPLES = ["amplifier", "common-emitter", "rc-lowpass", "rl-highpass"];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// An RC low-pass whose load is a million resistors of 1000 megohm in parallel: 10 MB of
// resistor lines, about as many lines as a generated netlist of that size has.
function writeLargeNetwork(directory) {
  const file = path.join(directory, "large-lowpass.txt");
  const head = "/Schaltungsbezeichnung\nRC low-pass with a million loads\n/Amplitude\n1\n" +
               "/Frequenz\n159.155\n/Anfangsfrequenz\n1\n/Endfrequenz\n10k\n/Anzahl_Stuetzwerte\n400\n" +
               "/Interpolation\n1\n/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1k\n";
  const tail = "NULL\n/Kapazitaeten\n2 0 1u\nNULL\n/Darstellungsmodus\n0\n";
  fs.writeFileSync(file, head + "2 0 1000M\n".repeat(1000000) + tail, "latin1");
  return file;
}

// Waits until the page has analysed (renders above `before`) and painted the frame after it.
async function painted(page, before) {
  await page.waitForFunction((n) => window.vizerad.renders > n, { timeout: 300000, polling: 50 }, before);
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now())))));
}

// Chooses files with one of the page's pickers and measures until the screen is painted: the
// milliseconds from the picker's change event and the longest task meanwhile.
async function timedPick(page, selector, files) {
  await page.evaluate((sel) => {
    window.benchLongest = 0;
    document.querySelector(sel).addEventListener("change", () => { window.benchStart = performance.now(); },
                                                 { capture: true, once: true });
  }, selector);
  const before = await page.evaluate(() => window.vizerad.renders);
  const input = await page.$(selector);
  await input.uploadFile(...files);
  const end = await painted(page, before);
  // Long tasks are reported after they end; a frame later all of them are in.
  await new Promise((r) => setTimeout(r, 100));
  return page.evaluate((t) => ({ ms: t - window.benchStart, longest: window.benchLongest }), end);
}

async function largeFile(browser, base, runs) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "vizerad-bench-"));
  try {
    const network = writeLargeNetwork(work);
    const database = path.join(__dirname, "..", "examples", "database");
    const opened = [], reanalysed = [];
    for (let i = 0; i < runs; ++i) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1600, height: 1000 });
      await page.evaluateOnNewDocument(() => {
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) window.benchLongest = Math.max(window.benchLongest || 0, entry.duration);
        }).observe({ type: "longtask", buffered: true });
      });
      await page.goto(base + "/index.html?size=1512x936");
      await page.waitForFunction("window.vizerad && window.vizerad.ready", { timeout: 30000 });
      opened.push(await timedPick(page, "#files", [network]));
      reanalysed.push(await timedPick(page, "#database", [database]));
      await page.close();
    }
    const line = (label, results) => console.log(
        label.padEnd(34) + median(results.map((r) => r.ms)).toFixed(0) + " ms, longest task " +
        median(results.map((r) => r.longest)).toFixed(0) + " ms (median of " + runs + ")");
    const size = (fs.statSync(network).size / 1e6).toFixed(1);
    line("a " + size + " MB file: open to painted", opened);
    line("a " + size + " MB file: re-analysis", reanalysed);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function main() {
  const runs = Number(process.argv[2] || 7);
  const largeRuns = Number(process.argv[3] || 3);
  const server = await serve(path.join(__dirname, "..", "build", "web"));
  const base = "http://127.0.0.1:" + server.address().port;
  const args = ["--disable-gpu", "--force-device-scale-factor=1"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                           headless: "new", args, protocolTimeout: 600000 });
  try {
    for (const name of EXAMPLES) {
      const first = [], edits = [];
      for (let i = 0; i < runs; ++i) {
        const page = await browser.newPage();
        await page.goto(base + "/index.html?example=" + name + "&size=1512x936");
        await page.waitForFunction("window.vizerad && window.vizerad.ready", { timeout: 30000 });
        const t = await page.evaluate(() => {
          const loaded = performance.getEntriesByType("navigation")[0].loadEventEnd;
          return window.vizerad.firstScreen - loaded;
        });
        first.push(t);
        const before = await page.evaluate(() => window.vizerad.renders);
        await page.evaluate(() => {
          const editor = document.getElementById("editor");
          editor.value += "\n";
          editor.dispatchEvent(new Event("input", { bubbles: true }));
        });
        await page.waitForFunction((n) => window.vizerad.renders > n, {}, before);
        edits.push(await page.evaluate(() => window.vizerad.lastRenderMs));
        await page.close();
      }
      console.log(name.padEnd(16) + " first screen after load " + median(first).toFixed(1) +
                  " ms, re-analysis + redraw " + median(edits).toFixed(1) + " ms (median of " + runs + ")");
    }
    if (largeRuns > 0) await largeFile(browser, base, largeRuns);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
