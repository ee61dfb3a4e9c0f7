#!/usr/bin/env node
// The browser page in headless Chromium: from the end of the page's load event to the first
// screen of an example drawn at 1512 x 936, and the time of one re-analysis and redraw after
// an edit (the module call alone). Prints the median of RUNS page loads per example.
//
//   scripts/web build
//   NODE_PATH=web/test/node_modules node bench/web_first_screen.js [RUNS]
"use strict";

const path = require("path");
const puppeteer = require("puppeteer-core");
const { serve } = require(path.join(__dirname, "..", "web", "test", "static-server"));

const EXAMPLES = ["amplifier", "common-emitter", "rc-lowpass", "rl-highpass"];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const runs = Number(process.argv[2] || 7);
  const server = await serve(path.join(__dirname, "..", "build", "web"));
  const base = "http://127.0.0.1:" + server.address().port;
  const args = ["--disable-gpu", "--force-device-scale-factor=1"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                           headless: "new", args });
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
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
