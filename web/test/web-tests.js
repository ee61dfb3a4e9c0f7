#!/usr/bin/env node
// The browser page in headless Chromium over the DevTools protocol (puppeteer-core):
//  - every example in every display mode at 1512 x 936 has vizerad-cli's pixels outside the
//    text boxes, and the same texts;
//  - an edit changes the screen, a bad edit shows the error with its line and keeps the last
//    good screen greyed, fixing it shows results again;
//  - the bare view (view=bare) shows the screen at the page's top left corner in a screenshot,
//    with and without a size;
//  - the README's sample address in a 1600 x 1000 window, and the bare view at a size larger
//    than the window: dragging the scroll bars to their ends shows the screen's bottom right
//    corner in a screenshot;
//  - the reader's warnings are listed under the editor and their lines marked in amber (in a
//    screenshot), and an edit that removes the cause takes them away;
//  - the CSV and JSON downloads equal `vizerad-cli analyse` byte for byte;
//  - the log and dB boxes (and axis=log&magnitude=db in the address) give the screens of
//    `vizerad-cli render --frequency-axis log --magnitude-scale db`; the mouse over a chart
//    draws the readout cursor over the screen and its text in the status line, leaving takes
//    both away; a click moves the source frequency and Escape gives the file's screen back;
//    ArrowRight gives the screen of `render --source-frequency` at the next sweep point, a
//    range dragged with the right button that of `render --range`;
//  - R over a chart (and the page's button, at the clicked source frequency) sets the reference
//    cursor: its dotted green line on both Bode charts in a screenshot and the differences from
//    it in the status line, until Escape;
//  - the input box (and input=own) gives the screen of `render --input-own-scale`, in a
//    screenshot too, and stays when another example is opened;
//  - the measurements box (and measurements=on) gives the screen of `render --measurements`,
//    and stays when another example is opened;
//  - the tolerances form (and tolerance= in the address) gives the screen of `render
//    --monte-carlo`, in a screenshot too; a list the file cannot take is refused beside it, and
//    Clear gives the one curve back;
//  - the poles and zeros box (and poles=on) gives the screen of `render --poles-zeros`, and
//    stays when another example is opened;
//  - the sensitivities box (and sensitivities=on) gives the screen of `render --sensitivity`, in
//    a screenshot too, the table follows the readout over a Bode chart, and stays when another
//    example is opened;
//  - a size the page cannot hold is refused with a notice (in a screenshot), and the screen
//    takes the pane's size; a script error while the module draws shows in the error line;
//  - a 10 MB file is shown read-only by the lines in sight, with a notice (in a screenshot), its
//    screen vizerad-cli's, its error's line brought into sight and marked; an 87 MB file is read
//    and analysed there.
//
//   node web-tests.js --site DIR --cli VIZERAD_CLI --texts VIZERAD_SCREEN_TEXTS --examples DIR
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { serve } = require("./static-server");

const WIDTH = 1512;
const HEIGHT = 936;
// Glyphs may reach a little beyond their cell; both rasterisers' boxes are widened by this.
const TEXT_BOX_MARGIN = 2;

function options() {
  const result = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) result[argv[i].replace(/^--/, "")] = argv[i + 1];
  for (const key of ["site", "cli", "texts", "examples"]) {
    if (!result[key]) throw new Error("missing --" + key);
  }
  return result;
}

function run(program, args) {
  const result = childProcess.spawnSync(program, args, { encoding: "buffer" });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr.toString() };
}

const failures = [];
let checks = 0;
function check(condition, label) {
  checks += 1;
  if (!condition) {
    failures.push(label);
    console.log("  FAIL " + label);
  }
}

async function openPage(browser, base, query, viewport) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  page.on("pageerror", (error) => console.log("  page error: " + error.message));
  await page.goto(base + "/index.html?" + query);
  await page.waitForFunction("window.vizerad && (window.vizerad.ready || window.vizerad.failed)",
                             { timeout: 30000 });
  const failed = await page.evaluate(() => window.vizerad.failed || null);
  if (failed) throw new Error("page failed: " + failed);
  return page;
}

// Compares the page's canvas with a PNG, outside the page's and the desktop's text boxes.
async function compareWithPng(page, pngBase64, desktopBoxes) {
  return page.evaluate(async (png, desktop, margin) => {
    const canvas = document.getElementById("screen");
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
                                           { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const other = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
    other.drawImage(bitmap, 0, 0);
    const w = canvas.width, h = canvas.height;
    if (bitmap.width !== w || bitmap.height !== h) return { sizeMismatch: [bitmap.width, bitmap.height, w, h] };
    const theirs = other.getImageData(0, 0, w, h).data;
    const mine = canvas.getContext("2d").getImageData(0, 0, w, h).data;
    const mask = new Uint8Array(w * h);
    const boxes = window.vizerad.textLog.map((t) => [t.x, t.y, t.width, t.height]).concat(
        desktop.map((t) => [t.x, t.y, t.width, t.height]));
    for (const [x, y, bw, bh] of boxes) {
      for (let row = Math.max(0, y - margin); row < Math.min(h, y + bh + margin); ++row) {
        for (let col = Math.max(0, x - margin); col < Math.min(w, x + bw + margin); ++col) mask[row * w + col] = 1;
      }
    }
    let differing = 0, masked = 0, first = null;
    for (let i = 0; i < w * h; ++i) {
      if (mask[i]) { ++masked; continue; }
      const o = i * 4;
      if (mine[o] !== theirs[o] || mine[o + 1] !== theirs[o + 1] || mine[o + 2] !== theirs[o + 2]) {
        if (differing++ === 0) first = { x: i % w, y: Math.floor(i / w), mine: [mine[o], mine[o + 1], mine[o + 2]], theirs: [theirs[o], theirs[o + 1], theirs[o + 2]] };
      }
    }
    return { differing, first, maskedShare: masked / (w * h), texts: window.vizerad.textLog.map((t) => t.text),
             widths: window.vizerad.textLog.map((t) => t.width) };
  }, pngBase64, desktopBoxes, TEXT_BOX_MARGIN);
}

// What the user sees: a screenshot of the page's viewport (PNG, base64). The canvas' own
// pixels tell nothing of it: a pane of 0 px height clips a fully drawn canvas.
async function screenshot(page) {
  return page.screenshot({ encoding: "base64" });
}

// Compares the w x h pixels of a screenshot at (sx, sy) with those of vizerad-cli's PNG at
// (px, py), outside the text boxes (the page's and the desktop's, in the PNG's pixels, widened
// by TEXT_BOX_MARGIN). The page only decodes the two pictures.
async function compareShotWithPng(page, shot, png, region, desktopBoxes) {
  return page.evaluate(async (shotPng, cliPng, r, desktop, margin) => {
    const decode = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
                                             { colorSpaceConversion: "none", premultiplyAlpha: "none" });
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const seen = await decode(shotPng), theirs = await decode(cliPng);
    if (r.sx < 0 || r.sy < 0 || r.sx + r.w > seen.w || r.sy + r.h > seen.h ||
        r.px < 0 || r.py < 0 || r.px + r.w > theirs.w || r.py + r.h > theirs.h) {
      return { outside: [seen.w, seen.h, theirs.w, theirs.h] };
    }
    const mask = new Uint8Array(theirs.w * theirs.h);
    const boxes = window.vizerad.textLog.map((t) => [t.x, t.y, t.width, t.height]).concat(
        desktop.map((t) => [t.x, t.y, t.width, t.height]));
    for (const [x, y, bw, bh] of boxes) {
      for (let row = Math.max(0, y - margin); row < Math.min(theirs.h, y + bh + margin); ++row) {
        for (let col = Math.max(0, x - margin); col < Math.min(theirs.w, x + bw + margin); ++col) mask[row * theirs.w + col] = 1;
      }
    }
    let compared = 0, differing = 0, first = null;
    for (let row = 0; row < r.h; ++row) {
      for (let col = 0; col < r.w; ++col) {
        const p = (r.py + row) * theirs.w + r.px + col;
        if (mask[p]) continue;
        ++compared;
        const o = p * 4, q = ((r.sy + row) * seen.w + r.sx + col) * 4;
        if (seen.data[q] !== theirs.data[o] || seen.data[q + 1] !== theirs.data[o + 1] || seen.data[q + 2] !== theirs.data[o + 2]) {
          if (differing++ === 0) first = { x: r.sx + col, y: r.sy + row, seen: Array.from(seen.data.slice(q, q + 3)), theirs: Array.from(theirs.data.slice(o, o + 3)) };
        }
      }
    }
    return { compared, differing, first };
  }, shot, png, region, desktopBoxes, TEXT_BOX_MARGIN);
}

// The share of a screenshot's pixels in a rectangle (viewport pixels, rounded inwards) that
// have the colour rgb, each channel within tolerance; null for an empty rectangle.
async function shotShare(page, shot, rect, rgb, tolerance = 0) {
  return page.evaluate(async (shotPng, r, colour, near) => {
    const bytes = Uint8Array.from(atob(shotPng), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
                                           { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const x0 = Math.max(0, Math.ceil(r.x)), y0 = Math.max(0, Math.ceil(r.y));
    const x1 = Math.min(bitmap.width, Math.floor(r.x + r.w)), y1 = Math.min(bitmap.height, Math.floor(r.y + r.h));
    if (x1 <= x0 || y1 <= y0) return null;
    const data = context.getImageData(x0, y0, x1 - x0, y1 - y0).data;
    let same = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (Math.abs(data[i] - colour[0]) <= near && Math.abs(data[i + 1] - colour[1]) <= near &&
          Math.abs(data[i + 2] - colour[2]) <= near) ++same;
    }
    return same / (data.length / 4);
  }, shot, rect, rgb, tolerance);
}

async function screenPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    // A digest of every pixel is enough to tell screens apart and to find them equal.
    let a = 1, b = 0;
    for (let i = 0; i < data.length; ++i) { a = (a + data[i]) % 65521; b = (b + a) % 65521; }
    return { digest: b * 65536 + a, width: canvas.width, height: canvas.height };
  });
}

// Replaces the editor's text as typing would and waits for the re-analysis.
async function edit(page, from, to) {
  const before = await page.evaluate(() => window.vizerad.renders);
  const found = await page.evaluate((a, b) => {
    const editor = document.getElementById("editor");
    if (!editor.value.includes(a)) return false;
    editor.value = editor.value.replace(a, b);
    editor.dispatchEvent(new Event("input", { bubbles: true }));
    return true;
  }, from, to);
  if (!found) throw new Error("the editor holds no '" + from + "'");
  await page.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, before);
}

// The desktop's picture and text boxes of a file with vizerad-cli's options, for compareWithPng.
function desktopScreen(opts, work, source, mode, options, tag, size = { w: WIDTH, h: HEIGHT }) {
  const png = path.join(work, tag + ".png");
  const rendered = run(opts.cli, ["render", source, "-o", png, "--size", size.w + "x" + size.h, "--mode", String(mode), ...options]);
  const listed = run(opts.texts, [source, String(mode), String(size.w), String(size.h), ...options]);
  const boxes = listed.stdout.toString().split("\n").filter((l) => l).map((l) => JSON.parse(l));
  return { ok: rendered.status === 0 && listed.status === 0, stderr: rendered.stderr + listed.stderr,
           png: rendered.status === 0 ? fs.readFileSync(png).toString("base64") : "", boxes };
}

// The desktop's texts of a screen the page drew without a run: the run count, which only a
// run writes (first, at the top left, where the screen then covers it), left out.
function textsWithoutRunCount(boxes) {
  const texts = boxes.map((t) => t.text);
  return boxes.length > 0 && boxes[0].x === 0 && boxes[0].y === 0 && /^\d+$/.test(boxes[0].text) ? texts.slice(1) : texts;
}

// Compares the page's canvas with `vizerad-cli render` and the given options, outside the text
// boxes, allowing `allowed` pixels to differ; the texts must be the same.
async function checkAgainstCli(page, opts, work, source, options, allowed, label) {
  const desktop = desktopScreen(opts, work, source, 0, options, label.replace(/[^a-z0-9]+/gi, "-"));
  check(desktop.ok, label + ": vizerad-cli render and the text listing exit 0 (" + desktop.stderr + ")");
  if (!desktop.ok) return;
  const result = await compareWithPng(page, desktop.png, desktop.boxes);
  check(!result.sizeMismatch, label + ": same size " + JSON.stringify(result.sizeMismatch));
  check(result.differing <= allowed, label + ": " + result.differing + " pixels differ outside the text boxes (at most " + allowed + "), first " + JSON.stringify(result.first));
  check(result.maskedShare < 0.25, label + ": the text boxes cover " + (100 * result.maskedShare).toFixed(1) + "% (at most 25%)");
  const expected = textsWithoutRunCount(desktop.boxes);
  check(JSON.stringify(result.texts) === JSON.stringify(expected),
        label + ": same texts\n    page:    " + JSON.stringify(result.texts) + "\n    desktop: " + JSON.stringify(expected));
}

async function canvasOrigin(page) {
  return page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
}

async function canvasPixel(page, x, y) {
  return page.evaluate((px, py) => Array.from(document.getElementById("screen").getContext("2d").getImageData(px, py, 1, 1).data.slice(0, 3)), x, y);
}

async function statusText(page) {
  return page.$eval("#status", (e) => e.textContent.trim());
}

// The significant digits of each number after " = " in a readout's text: "300.00", "0.078901"
// and "-45.000" have five.
function significantDigits(text) {
  return Array.from(text.matchAll(/ = (-?[0-9.]+)/g), (m) => m[1].replace(/[-.]/g, "").replace(/^0+/, "").length);
}

async function pageState(page) {
  return page.evaluate(() => ({
    error: document.getElementById("error").textContent,
    marked: Array.from(document.querySelectorAll("#gutter .bad")).map((e) => e.textContent),
    stale: document.getElementById("screen").classList.contains("stale"),
  }));
}

async function download(browser, page, button, directory, name) {
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: directory });
  const file = path.join(directory, name);
  if (fs.existsSync(file)) fs.unlinkSync(file);
  await page.click(button);
  for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
  await new Promise((r) => setTimeout(r, 100));
  return fs.existsSync(file) ? fs.readFileSync(file) : null;
}

// When the downloads differ, how: glibc's atan is not correctly rounded for about one
// argument in two thousand, and the page's is; turned into degrees (and moved by pi) such a
// difference is a few units in the last place of the phase.
const PHASE_ULPS = 4;
function closePhases(a, b) {
  if (a === b) return true;
  const view = new DataView(new ArrayBuffer(16));
  view.setFloat64(0, a);
  view.setFloat64(8, b);
  const ia = view.getBigInt64(0), ib = view.getBigInt64(8);
  const gap = ia > ib ? ia - ib : ib - ia;
  return (ia < 0n) === (ib < 0n) && gap <= BigInt(PHASE_ULPS);
}

// Every byte the same except the phase column, which may differ by PHASE_ULPS units in the
// last place; returns the number of such phases, or a text saying what else differs.
function compareCsv(got, expected) {
  const a = got.split("\n"), b = expected.split("\n");
  if (a.length !== b.length) return "line counts " + a.length + " and " + b.length;
  let phases = 0;
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === b[i]) continue;
    const x = a[i].split(","), y = b[i].split(",");
    // The Bode columns (dB, unwrapped phase, group delay) come from log10 and the phase, which
    // the browser's C library may round one unit in the last place away from glibc's.
    const columns = x.length;
    if (columns !== y.length || (columns !== 4 && columns !== 7) ||
        x.slice(0, 3).join() !== y.slice(0, 3).join() ||
        !x.slice(3).every((v, c) => v === y[3 + c] || closePhases(Number(v), Number(y[3 + c])))) {
      return "line " + (i + 1) + ": " + a[i] + " instead of " + b[i];
    }
    ++phases;
  }
  return phases;
}

function compareJson(got, expected) {
  const a = JSON.parse(got), b = JSON.parse(expected);
  if (JSON.stringify(Object.keys(a)) !== JSON.stringify(Object.keys(b))) return "other members";
  let phases = 0;
  for (const key of Object.keys(b)) {
    if (key === "points") continue;
    if (JSON.stringify(a[key]) !== JSON.stringify(b[key])) return key + " differs";
  }
  if (a.points.length !== b.points.length) return "point counts differ";
  for (let i = 0; i < b.points.length; ++i) {
    const p = a.points[i], q = b.points[i];
    if (p.k !== q.k || p.frequency_hz !== q.frequency_hz || p.magnitude !== q.magnitude) return "point " + i + " differs";
    let near = false;
    for (const key of ["phase_deg", "magnitude_db", "phase_unwrapped_deg", "group_delay_s"]) {
      if (p[key] === q[key]) continue;
      if (typeof p[key] !== "number" || !closePhases(p[key], q[key])) return key + " of point " + i + " differs";
      near = true;
    }
    if (near) ++phases;
  }
  // With equal numbers the text must be the same too: the same shortest digits, the same layout.
  if (phases === 0 && got !== expected) return "same numbers, other text";
  return phases;
}

function checkNumbers(label, got, expected, compare) {
  check(expected.status === 0, label + ": vizerad-cli analyse exits 0");
  check(got !== null, label + " is downloaded");
  if (got === null) return;
  const outcome = compare(got.toString("utf8"), expected.stdout.toString("utf8"));
  const text = typeof outcome === "number"
                   ? (outcome === 0 ? "byte for byte equal" : outcome + " phases at most " + PHASE_ULPS + " units in the last place away")
                   : outcome;
  // Every row or point whose last-place digits differ is one counted above; the rest are equal
  // byte for byte.
  check(typeof outcome === "number", label + " equals vizerad-cli analyse (last-place phase and Bode digits aside): " + text);
}

async function main() {
  const opts = options();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "vizerad-web-"));
  const server = await serve(opts.site);
  const base = "http://127.0.0.1:" + server.address().port;
  const args = ["--disable-gpu", "--force-device-scale-factor=1", "--hide-scrollbars",
                "--window-size=" + (WIDTH + 100) + "," + (HEIGHT + 100)];
  // Chromium's sandbox does not start for root; everyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: "new", args });
  try {
    const examples = fs.readdirSync(opts.examples).filter((f) => f.endsWith(".txt")).sort();
    check(examples.length > 0, "examples found");
    for (const file of examples) {
      const name = file.replace(/\.txt$/, "");
      for (const mode of [0, 1, 2]) {
        const label = name + " mode " + mode;
        console.log(label);
        const source = path.join(opts.examples, file);
        const png = path.join(work, name + "-" + mode + ".png");
        const rendered = run(opts.cli, ["render", source, "-o", png, "--size", WIDTH + "x" + HEIGHT, "--mode", String(mode)]);
        check(rendered.status === 0, label + ": vizerad-cli render exits 0 (" + rendered.stderr + ")");
        const listed = run(opts.texts, [source, String(mode), String(WIDTH), String(HEIGHT)]);
        check(listed.status === 0, label + ": texts listed");
        const desktop = listed.stdout.toString().split("\n").filter((l) => l).map((l) => JSON.parse(l));
        const page = await openPage(browser, base, "example=" + name + "&mode=" + mode + "&size=" + WIDTH + "x" + HEIGHT + "&view=bare");
        const result = await compareWithPng(page, fs.readFileSync(png).toString("base64"), desktop);
        check(!result.sizeMismatch, label + ": same size " + JSON.stringify(result.sizeMismatch));
        // On a logarithmic axis a curve point's column comes from log10, which the browser's C
        // library rounds differently from glibc's in the last place now and then: a point may
        // land one pixel over. Those screens are held to a few such pixels.
        const logAxis = /^\/Frequenzachse\s*\n\s*log\s*$/mi.test(fs.readFileSync(source, "latin1"));
        const allowed = logAxis ? 16 : 0;
        check(result.differing <= allowed, label + ": " + result.differing + " pixels differ outside the text boxes (at most " + allowed + "), first " + JSON.stringify(result.first));
        check(result.maskedShare < 0.25, label + ": the text boxes cover " + (100 * result.maskedShare).toFixed(1) + "% (at most 25%)");
        check(JSON.stringify(result.texts) === JSON.stringify(desktop.map((t) => t.text)),
              label + ": same texts\n    page:    " + JSON.stringify(result.texts) + "\n    desktop: " + JSON.stringify(desktop.map((t) => t.text)));
        // The same faces at the same sizes: each text as wide as the desktop's within the
        // glyphs' rounding, so that no label runs into its neighbour on one side only.
        const wider = desktop.map((t, i) => ({ text: t.text, page: result.widths[i], desktop: t.width }))
            .filter((t) => t.text.length > 0 && Math.abs(t.page - t.desktop) > Math.max(3, 0.06 * t.desktop));
        check(wider.length === 0, label + ": texts as wide as the desktop's: " + JSON.stringify(wider.slice(0, 5)));
        await page.close();
      }
    }

    console.log("bare view");
    // The README's view for embedding, as a user sees it in a 1600 x 1000 window: the screen of
    // `vizerad-cli render` at the page's top left corner, the page's white beside it. (Its pane
    // was 0 px high and clipped the canvas away: the page was white.)
    const WINDOW = { width: 1600, height: 1000 };
    const amplifierSource = path.join(opts.examples, "amplifier.txt");
    const bareDesktop = desktopScreen(opts, work, amplifierSource, 1, [], "bare-amplifier");
    check(bareDesktop.ok, "amplifier mode 1: vizerad-cli render exits 0 (" + bareDesktop.stderr + ")");
    const bare = await openPage(browser, base, "example=amplifier&mode=1&size=" + WIDTH + "x" + HEIGHT + "&view=bare", WINDOW);
    let bareShot = await screenshot(bare);
    const bareSeen = await compareShotWithPng(bare, bareShot, bareDesktop.png, { sx: 0, sy: 0, px: 0, py: 0, w: WIDTH, h: HEIGHT }, bareDesktop.boxes);
    check(bareSeen.compared > 0.75 * WIDTH * HEIGHT && bareSeen.differing === 0,
          "the bare view's screenshot shows the screen at the top left: " + JSON.stringify(bareSeen));
    const besideShare = await shotShare(bare, bareShot, { x: WIDTH, y: 0, w: WINDOW.width - WIDTH, h: WINDOW.height }, [255, 255, 255]);
    const belowShare = await shotShare(bare, bareShot, { x: 0, y: HEIGHT, w: WIDTH, h: WINDOW.height - HEIGHT }, [255, 255, 255]);
    check(besideShare === 1 && belowShare === 1, "beside and below the screen the bare page is white: " + JSON.stringify([besideShare, belowShare]));
    await bare.close();
    // Without a size the bare canvas fills the window, and follows it when only its height changes.
    const filling = await openPage(browser, base, "example=amplifier&mode=1&view=bare", WINDOW);
    for (const size of [{ w: WINDOW.width, h: WINDOW.height }, { w: WINDOW.width, h: 800 }]) {
      const label = "the bare view without a size in a " + size.w + " x " + size.h + " window";
      if (size.h !== WINDOW.height) {
        await filling.setViewport({ width: size.w, height: size.h });
        await filling.waitForFunction((h) => document.getElementById("screen").height === h, { timeout: 5000 }, size.h).catch(() => {});
      }
      const desktop = desktopScreen(opts, work, amplifierSource, 1, [], "bare-filling-" + size.h, size);
      check(desktop.ok, label + ": vizerad-cli render exits 0 (" + desktop.stderr + ")");
      const seen = await compareShotWithPng(filling, await screenshot(filling), desktop.png, { sx: 0, sy: 0, px: 0, py: 0, w: size.w, h: size.h }, desktop.boxes);
      check(seen.compared > 0.75 * size.w * size.h && seen.differing === 0, label + ": the screenshot is vizerad-cli's screen at that size: " + JSON.stringify(seen));
    }
    await filling.close();

    console.log("editor");
    const page = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT);
    const first = await screenPixels(page);
    await edit(page, "2 0 1u", "2 0 2u");
    const edited = await screenPixels(page);
    check(edited.digest !== first.digest, "an edit changes the screen");
    let state = await pageState(page);
    check(state.error === "" && !state.stale && state.marked.length === 0, "a good edit shows no error: " + JSON.stringify(state));

    await edit(page, "1 2 1k", "1 2");
    state = await pageState(page);
    check(/^Errorcode: \d+ /.test(state.error), "a bad edit shows the error line: " + JSON.stringify(state.error));
    check(state.error.includes("rc-lowpass.txt:21: error: '1 2' (R1) has no resistor value"), "the error names line 21 and what is wrong: " + JSON.stringify(state.error));
    check(JSON.stringify(state.marked) === JSON.stringify(["21"]), "line 21 is marked: " + JSON.stringify(state.marked));
    check(state.stale, "the last good screen is greyed");
    const kept = await screenPixels(page);
    check(kept.digest === edited.digest, "the last good screen is kept");

    await edit(page, "1 2\n", "1 2 1k\n");
    state = await pageState(page);
    check(state.error === "" && !state.stale && state.marked.length === 0, "fixing the line clears the error: " + JSON.stringify(state));
    const fixed = await screenPixels(page);
    check(fixed.digest === edited.digest, "fixing the line shows the results again");
    // The error quotes the line as the editor shows it. (Its detail came in the file's
    // Windows-1252 bytes, and the page showed the replacement character for the letter.)
    await edit(page, "1 2 1k\n", "1 2 \u00e4\n");
    state = await pageState(page);
    check(state.error.includes("rc-lowpass.txt:21: error: '1 2 \u00e4' (R1) has no resistor value"),
          "the error quotes the line with its letter: " + JSON.stringify(state.error));
    await edit(page, "1 2 \u00e4\n", "1 2 1k\n");
    state = await pageState(page);
    check(state.error === "" && !state.stale, "mending the line clears that error: " + JSON.stringify(state));

    console.log("warnings");
    // The reader's warnings are listed under the editor and their lines marked in the gutter,
    // in amber beside the error's red; an edit that removes the cause takes both away.
    const AMBER = [255, 187, 0], RED = [255, 51, 51], WARNING_TEXT = [136, 85, 0];
    const warned = await openPage(browser, base, "example=rc-lowpass", { width: 1600, height: 1000 });
    const warningState = async () => warned.evaluate(() => {
      const rectOf = (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; };
      const marks = (kind) => Array.from(document.querySelectorAll("#gutter ." + kind));
      const list = document.getElementById("warnings");
      return { warnings: list ? list.textContent : null, error: document.getElementById("error").textContent,
               warned: marks("warned").map((e) => e.textContent), marked: marks("bad").map((e) => e.textContent),
               warnedRects: marks("warned").map(rectOf), markedRects: marks("bad").map(rectOf),
               box: list ? rectOf(list) : { x: 0, y: 0, w: 0, h: 0 } };
    });
    const guess = "rc-lowpass.txt:21: warning: resistor value '2K' reads as 2: 'K' is no unit letter; did you mean k?";
    let warnings = await warningState();
    check(warnings.warnings === "" && warnings.warned.length === 0 && warnings.box.h === 0,
          "the example has no warnings and shows no list: " + JSON.stringify(warnings));
    await edit(warned, "1 2 1k", "1 2 2K");
    warnings = await warningState();
    check(warnings.warnings === guess, "'1 2 2K' lists the reader's warning under the editor: " + JSON.stringify(warnings.warnings));
    check(JSON.stringify(warnings.warned) === JSON.stringify(["21"]) && warnings.marked.length === 0,
          "line 21 is marked as warned, none as wrong: " + JSON.stringify([warnings.warned, warnings.marked]));
    let shot = await screenshot(warned);
    const line21 = warnings.warnedRects[0];
    const amberShare = line21 ? await shotShare(warned, shot, line21, AMBER) : null;
    check(amberShare !== null && amberShare > 0.5, "the screenshot shows line 21's number on amber: " + amberShare);
    const box = warnings.box;
    check(box.h > 0 && box.y >= 0 && box.y + box.h <= 1000 && box.x >= 0 && box.x + box.w <= 1600,
          "the warnings' list stands in the window: " + JSON.stringify(box));
    // Glyphs' edges blend into the white; their cores have the text's colour.
    const textShare = box.h > 0 ? await shotShare(warned, shot, box, WARNING_TEXT, 48) : null;
    check(textShare !== null && textShare > 0.01, "the screenshot shows the warning's text in its colour: " + textShare);

    // An error after it: both lines marked, each in its colour, and the warning still listed.
    await edit(warned, "1 2 2K\n", "1 2 2K\n1 2\n");
    warnings = await warningState();
    check(warnings.warnings === guess && /rc-lowpass\.txt:22: error: /.test(warnings.error),
          "an error on line 22 lists the warning before it beside the error: " + JSON.stringify([warnings.warnings, warnings.error]));
    check(JSON.stringify([warnings.warned, warnings.marked]) === JSON.stringify([["21"], ["22"]]),
          "line 21 marked as warned, line 22 as wrong: " + JSON.stringify([warnings.warned, warnings.marked]));
    shot = await screenshot(warned);
    const shares = warnings.markedRects.length === 1 && warnings.warnedRects.length === 1
        ? [await shotShare(warned, shot, warnings.warnedRects[0], AMBER), await shotShare(warned, shot, warnings.markedRects[0], RED),
           await shotShare(warned, shot, warnings.markedRects[0], AMBER)]
        : null;
    check(shares !== null && shares[0] > 0.5 && shares[1] > 0.5 && shares[2] === 0,
          "the screenshot shows line 21 on amber and line 22 on red: " + JSON.stringify(shares));

    // The edit that removes both causes.
    await edit(warned, "1 2 2K\n1 2\n", "1 2 1k\n");
    warnings = await warningState();
    check(warnings.warnings === "" && warnings.error === "" && warnings.warned.length === 0 && warnings.marked.length === 0 && warnings.box.h === 0,
          "mending the line takes the warning and its mark away: " + JSON.stringify(warnings));
    shot = await screenshot(warned);
    const cleared = line21 ? await shotShare(warned, shot, line21, AMBER) : null;
    check(cleared === 0, "the screenshot shows line 21's number without amber: " + cleared);
    await warned.close();

    console.log("downloads");
    await edit(page, "2 0 2u", "2 0 1u");
    const source = path.join(opts.examples, "rc-lowpass.txt");
    const csv = await download(browser, page, "#csv", work, "rc-lowpass.csv");
    checkNumbers("rc-lowpass.csv", csv, run(opts.cli, ["analyse", source]), compareCsv);
    const json = await download(browser, page, "#json", work, "rc-lowpass.json");
    checkNumbers("rc-lowpass.json", json, run(opts.cli, ["analyse", source, "--format", "json"]), compareJson);
    // The PNG download holds the canvas' pixels.
    const pictured = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT);
    const pngFile = await download(browser, pictured, "#png", work, "rc-lowpass.png");
    check(pngFile !== null, "rc-lowpass.png is downloaded");
    if (pngFile !== null) {
      const same = await compareWithPng(pictured, pngFile.toString("base64"), []);
      check(same.differing === 0 && !same.sizeMismatch, "the PNG download has the canvas' pixels: " + JSON.stringify(same.first || same.sizeMismatch));
    }
    const amplifier = await openPage(browser, base, "example=amplifier&size=" + WIDTH + "x" + HEIGHT);
    const amplifierCsv = await download(browser, amplifier, "#csv", work, "amplifier.csv");
    checkNumbers("amplifier.csv (with a model file)", amplifierCsv,
                 run(opts.cli, ["analyse", path.join(opts.examples, "amplifier.txt")]), compareCsv);
    // The JSON of a page on the log axis with the magnitude in dB names those scales, as the
    // CLI's with the same options does (it named the file's "lin" and "linear").
    const scaledAmplifier = await openPage(browser, base, "example=amplifier&size=" + WIDTH + "x" + HEIGHT + "&axis=log&magnitude=db");
    const scaledJson = await download(browser, scaledAmplifier, "#json", work, "amplifier.json");
    checkNumbers("amplifier.json with axis=log&magnitude=db", scaledJson,
                 run(opts.cli, ["analyse", path.join(opts.examples, "amplifier.txt"), "--frequency-axis", "log", "--magnitude-scale", "db", "--format", "json"]), compareJson);

    console.log("scales");
    // A page with its controls, large enough for the whole canvas beside the editor.
    const viewport = { width: 2400, height: 1200 };
    const lowpass = path.join(opts.examples, "rc-lowpass.txt");
    // On a logarithmic axis (and on a dB axis, whose values come from log10 as well) a point
    // may land one pixel over, as for the examples with those keywords above.
    const LOG_ALLOWED = 16;
    const scaled = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT, viewport);
    const fileScreen = await screenPixels(scaled);
    const boxes = async () => scaled.evaluate(() => [document.getElementById("logAxis").checked, document.getElementById("dbScale").checked]);
    check(JSON.stringify(await boxes()) === "[false,false]", "the scale boxes start from the file's linear axes: " + JSON.stringify(await boxes()));
    await scaled.click("#logAxis");
    const logScreen = await screenPixels(scaled);
    check(logScreen.digest !== fileScreen.digest, "the logarithmic frequency axis changes the screen");
    await checkAgainstCli(scaled, opts, work, lowpass, ["--frequency-axis", "log"], LOG_ALLOWED, "rc-lowpass with the log box");
    await scaled.click("#logAxis");
    check((await screenPixels(scaled)).digest === fileScreen.digest, "the log box off again gives the file's screen back");
    await scaled.click("#dbScale");
    await checkAgainstCli(scaled, opts, work, lowpass, ["--magnitude-scale", "db"], LOG_ALLOWED, "rc-lowpass with the dB box");
    // An edit keeps the scales chosen.
    await edit(scaled, "2 0 1u", "2 0 2u");
    check(JSON.stringify(await boxes()) === "[false,true]", "an edit keeps the dB box: " + JSON.stringify(await boxes()));
    await scaled.close();
    const addressed = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT + "&axis=log&magnitude=db", viewport);
    check(JSON.stringify(await addressed.evaluate(() => [document.getElementById("logAxis").checked, document.getElementById("dbScale").checked])) === "[true,true]",
          "axis=log&magnitude=db tick both boxes");
    // The example is analysed with a run here, so its run count is on the page too.
    const both = desktopScreen(opts, work, lowpass, 0, ["--frequency-axis", "log", "--magnitude-scale", "db"], "log-db");
    check(both.ok, "rc-lowpass log and dB: vizerad-cli render exits 0");
    if (both.ok) {
      const result = await compareWithPng(addressed, both.png, both.boxes);
      check(result.differing <= LOG_ALLOWED, "rc-lowpass with axis=log&magnitude=db: " + result.differing + " pixels differ outside the text boxes (at most " + LOG_ALLOWED + "), first " + JSON.stringify(result.first));
      check(JSON.stringify(result.texts) === JSON.stringify(both.boxes.map((t) => t.text)), "rc-lowpass with axis=log&magnitude=db: same texts");
    }
    await addressed.close();

    console.log("readout and source frequency");
    const explored = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT, viewport);
    const origin = await canvasOrigin(explored);
    // The middle of the magnitude chart of mode 0, and a point beside the canvas.
    const px = 400, py = 240;
    const plain = await screenPixels(explored);
    await explored.mouse.move(origin.x + px, origin.y + py);
    const hovered = await screenPixels(explored);
    check(hovered.digest !== plain.digest, "a mouse move over the magnitude chart draws over the screen");
    const cursor = await canvasPixel(explored, px, py);
    check(JSON.stringify(cursor) === "[0,0,200]", "the cursor line runs through the pointer: " + JSON.stringify(cursor));
    const readout = await statusText(explored);
    check(/^f = [0-9.]+ k?Hz {4}\|H\| = \S+ {4}phi = -?[0-9.]+ °$/.test(readout), "the status line holds the readout: " + JSON.stringify(readout));
    check(JSON.stringify(significantDigits(readout)) === "[5,5,5]", "the readout's f, |H| and phi have five significant digits: " + JSON.stringify(readout));
    const labelled = await explored.evaluate(() => window.vizerad.textLog.map((t) => t.text));
    check(labelled.includes(readout.split("    ")[0]), "the label beside the cursor shows the frequency of the status line");
    check(await explored.evaluate(() => window.vizerad.sourceFrequency()) === null, "moving the mouse moves no source frequency");
    await explored.mouse.move(origin.x - 40, origin.y + py);
    check((await screenPixels(explored)).digest === plain.digest, "leaving the canvas takes the cursor away");
    check(await statusText(explored) === "", "leaving the canvas empties the status line: " + JSON.stringify(await statusText(explored)));

    await explored.mouse.move(origin.x + px, origin.y + py);
    await explored.mouse.click(origin.x + px, origin.y + py);
    const clicked = await screenPixels(explored);
    const clickedAt = await explored.evaluate(() => window.vizerad.sourceFrequency());
    check(clickedAt !== null && Math.abs(clickedAt - Number(readout.match(/^f = ([0-9.]+)/)[1]) * (/kHz/.test(readout) ? 1000 : 1)) < 0.001 * clickedAt,
          "a click moves the source to the frequency under the mouse: " + clickedAt + " for " + JSON.stringify(readout));
    check(clicked.digest !== hovered.digest, "the click changes the screen");
    await explored.keyboard.press("Escape");
    check(await explored.evaluate(() => window.vizerad.sourceFrequency()) === null, "Escape returns to the file's frequency");
    check((await screenPixels(explored)).digest === hovered.digest, "after Escape the screen is the file's again, the cursor over it");

    await explored.mouse.move(origin.x - 40, origin.y + py);
    await explored.keyboard.press("ArrowRight");
    const stepped = await explored.evaluate(() => window.vizerad.sourceFrequency());
    const rows = run(opts.cli, ["analyse", lowpass]).stdout.toString().trim().split("\n").slice(1).map((l) => Number(l.split(",")[1]));
    const next = rows.slice(0, -1).find((f) => f > rows[rows.length - 1]);
    check(stepped !== null && stepped === next, "ArrowRight moves the source to the sweep point above the file's frequency: " + stepped + " and " + next);
    check((await screenPixels(explored)).digest !== plain.digest, "ArrowRight changes the screen");
    if (stepped !== null) {
      await checkAgainstCli(explored, opts, work, lowpass, ["--source-frequency", String(stepped)], 0, "rc-lowpass after ArrowRight");
      // The downloads hold the numbers shown, as the window's exports do.
      const steppedCsv = await download(browser, explored, "#csv", work, "rc-lowpass.csv");
      checkNumbers("rc-lowpass.csv after ArrowRight", steppedCsv, run(opts.cli, ["analyse", lowpass, "--source-frequency", String(stepped)]), compareCsv);
      // The button took the focus; a click on the information panel gives it back to the canvas
      // and moves nothing.
      await explored.mouse.click(origin.x + 1100, origin.y + 700);
      check(await explored.evaluate(() => window.vizerad.sourceFrequency()) === stepped, "a click off the Bode charts leaves the source where it is");
      // An edit reads the file again and keeps the source where the user moved it, as the
      // window's live reload does; an edit of "Frequenz" returns to the file's.
      await edit(explored, "1 2 1k", "1 2 1.2k");
      check(await explored.evaluate(() => window.vizerad.sourceFrequency()) === stepped, "an edit keeps the moved source frequency");
      await edit(explored, "1 2 1.2k", "1 2 1k");
      check(await explored.evaluate(() => window.vizerad.sourceFrequency()) === stepped, "an edit back keeps it too");
      await explored.mouse.move(origin.x - 40, origin.y + py);
    }
    await explored.keyboard.press("Escape");
    check((await screenPixels(explored)).digest === plain.digest, "Escape after ArrowRight gives the file's screen back");

    // The wheel zooms around the mouse; "Reset zoom" returns to the file's range.
    await explored.mouse.move(origin.x + px, origin.y + py);
    await explored.mouse.wheel({ deltaY: -100 });
    check(await explored.evaluate(() => !document.getElementById("resetZoom").disabled), "a wheel notch zooms in");
    await explored.mouse.move(origin.x - 40, origin.y + py);
    check((await screenPixels(explored)).digest !== plain.digest, "the zoomed range changes the screen");
    await explored.click("#resetZoom");
    check((await screenPixels(explored)).digest === plain.digest, "Reset zoom gives the file's screen back");
    // A range dragged with the right button: the screen of `render --range LO:HI`.
    await explored.mouse.move(origin.x + 300, origin.y + py);
    await explored.mouse.down({ button: "right" });
    await explored.mouse.move(origin.x + 600, origin.y + py, { steps: 4 });
    const banded = await screenPixels(explored);
    check(banded.digest !== plain.digest && await explored.evaluate(() => window.vizerad.zoomRange()) === null,
          "dragging a range draws its band and zooms nothing yet");
    await explored.mouse.up({ button: "right" });
    const range = await explored.evaluate(() => window.vizerad.zoomRange());
    check(range !== null && range[0] < range[1], "releasing the right button zooms to the dragged range: " + JSON.stringify(range));
    await explored.mouse.move(origin.x - 40, origin.y + py);
    if (range !== null) {
      await checkAgainstCli(explored, opts, work, lowpass, ["--range", range[0] + ":" + range[1]], 0, "rc-lowpass zoomed by a dragged range");
    }
    await explored.click("#resetZoom");
    check((await screenPixels(explored)).digest === plain.digest, "Reset zoom after the dragged range gives the file's screen back");
    // Loading an example returns to the file's frequency.
    await explored.mouse.click(origin.x + px, origin.y + py);
    await explored.mouse.move(origin.x - 40, origin.y + py);
    const renders = await explored.evaluate(() => window.vizerad.renders);
    await explored.evaluate(() => Array.from(document.querySelectorAll("#examples button")).find((b) => b.textContent === "rc-lowpass").click());
    await explored.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, renders);
    check(await explored.evaluate(() => window.vizerad.sourceFrequency()) === null, "loading an example returns to the file's frequency");
    check((await screenPixels(explored)).digest === plain.digest, "the loaded example shows the file's screen");
    await explored.close();

    console.log("reference cursor");
    const referenced = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT, viewport);
    const at = await canvasOrigin(referenced);
    // A frequency of the status line in hertz.
    const hertz = (text, name) => {
      const m = text.match(new RegExp("(?:^| {4})" + name + " = (-?[0-9.]+) (k?)Hz"));
      return m ? Number(m[1]) * (m[2] === "k" ? 1000 : 1) : null;
    };
    // The share of dotted green pixels down the column x of the magnitude and the phase chart's
    // plots in a screenshot (about a half on the dotted line).
    const greenShares = async (x) => {
      const shot = await screenshot(referenced);
      const plot = (top, bottom) => ({ x: at.x + x, y: at.y + top, w: 1, h: bottom - top });
      return [await shotShare(referenced, shot, plot(100, 378), [0, 150, 0]),
              await shotShare(referenced, shot, plot(558, 836), [0, 150, 0])];
    };
    // A click on the information panel gives the canvas the keys and moves nothing.
    await referenced.mouse.click(at.x + 1100, at.y + 700);
    await referenced.mouse.move(at.x + 400, at.y + 240);
    const underMouse = await statusText(referenced);
    await referenced.keyboard.press("r");
    const reference = await referenced.evaluate(() => window.vizerad.referenceFrequency());
    check(reference !== null && Math.abs(reference - hertz(underMouse, "f")) <= 1e-4 * reference,
          "R puts the reference at the readout's frequency: " + reference + " for " + JSON.stringify(underMouse));
    check((await statusText(referenced)).endsWith("    delta f = 0.0000 Hz    delta |H| = 0.0000 dB    delta phi = 0.0000 °"),
          "at the reference the differences are zero: " + JSON.stringify(await statusText(referenced)));
    await referenced.mouse.move(at.x + 600, at.y + 240);
    const further = await statusText(referenced);
    const deltas = further.match(/ {4}delta \|H\| = (-?[0-9.]+) dB {4}delta phi = (-?[0-9.]+) °$/);
    const deltaF = hertz(further, "delta f");
    check(deltas !== null && deltaF !== null && Math.abs(deltaF - (hertz(further, "f") - hertz(underMouse, "f"))) <= 1e-3 * deltaF &&
          Number(deltas[1]) < 0 && Number(deltas[2]) < 0,
          "further up the slope the status line gives the differences from the reference: " + JSON.stringify(further));
    check(JSON.stringify(significantDigits(further)) === "[5,5,5,5,5,5]", "the differences have five significant digits: " + JSON.stringify(further));
    let referenceShares = await greenShares(400);
    check(referenceShares[0] > 0.4 && referenceShares[1] > 0.4, "the reference's dotted green line stands on both Bode charts in a screenshot: " + JSON.stringify(referenceShares));
    const beside = await greenShares(403);
    check(beside[0] === 0 && beside[1] === 0, "beside its column nothing is green: " + JSON.stringify(beside));
    await referenced.mouse.move(at.x - 40, at.y + 240);
    referenceShares = await greenShares(400);
    check(referenceShares[0] > 0.4 && await statusText(referenced) === "", "with the pointer away the line stays and the status line empties: " + JSON.stringify(referenceShares));
    await referenced.keyboard.press("Escape");
    referenceShares = await greenShares(400);
    check(await referenced.evaluate(() => window.vizerad.referenceFrequency()) === null && referenceShares[0] === 0 && referenceShares[1] === 0,
          "Escape takes the reference and its line away: " + JSON.stringify(referenceShares));
    await referenced.mouse.move(at.x + 600, at.y + 240);
    check(!(await statusText(referenced)).includes("delta"), "after Escape the readout has no differences: " + JSON.stringify(await statusText(referenced)));
    // The button puts the reference at the source frequency, where a click on a chart moved it.
    await referenced.mouse.click(at.x + 500, at.y + 240);
    const clickedSource = await referenced.evaluate(() => window.vizerad.sourceFrequency());
    await referenced.click("#reference");
    check(clickedSource !== null && await referenced.evaluate(() => window.vizerad.referenceFrequency()) === clickedSource,
          "the button puts the reference at the clicked source frequency " + clickedSource);
    referenceShares = await greenShares(500);
    check(referenceShares[0] > 0.4 && referenceShares[1] > 0.4, "the button's reference shows its line at the clicked column: " + JSON.stringify(referenceShares));
    // An edit keeps it, as it keeps the moved source; loading an example takes it away.
    await edit(referenced, "1 2 1k", "1 2 1.2k");
    check(await referenced.evaluate(() => window.vizerad.referenceFrequency()) === clickedSource, "an edit keeps the reference");
    const rendersBefore = await referenced.evaluate(() => window.vizerad.renders);
    await referenced.evaluate(() => Array.from(document.querySelectorAll("#examples button")).find((b) => b.textContent === "rc-lowpass").click());
    await referenced.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, rendersBefore);
    check(await referenced.evaluate(() => window.vizerad.referenceFrequency()) === null, "loading an example takes the reference away");
    await referenced.close();

    console.log("element step");
    // The form steps R1 of the low-pass: the screen is vizerad-cli render --step's; a value
    // the reader refuses is said beside the form and changes nothing; "One curve" returns.
    const stepPage = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT, viewport);
    const plainStepScreen = await screenPixels(stepPage);
    const names = await stepPage.evaluate(() => Array.from(document.querySelectorAll("#stepNames option")).map((o) => o.value));
    check(JSON.stringify(names) === JSON.stringify(["R1", "C1"]), "the step form offers the file's names: " + JSON.stringify(names));
    const stepWith = async (element, values) => {
      const before = await stepPage.evaluate(() => window.vizerad.renders);
      await stepPage.evaluate((e, v) => {
        document.getElementById("stepElement").value = e;
        document.getElementById("stepValues").value = v;
      }, element, values);
      await stepPage.click("#stepApply");
      return before;
    };
    let stepRenders = await stepWith("R1", "470,2.2k");
    await stepPage.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, stepRenders);
    check((await stepPage.$eval("#stepError", (e) => e.textContent)) === "", "a good step says nothing");
    check((await stepPage.evaluate(() => window.vizerad.textLog.map((t) => t.text))).includes("R1 (file: 1k)"),
          "the stepped screen has the legend");
    await checkAgainstCli(stepPage, opts, work, lowpass, ["--step", "R1=470,2.2k"], 0, "rc-lowpass with R1 stepped");
    const steppedScreen = await screenPixels(stepPage);
    stepRenders = await stepWith("R1", "1k,0");
    check((await stepPage.$eval("#stepError", (e) => e.textContent)) ===
          "'R1' cannot be 0: a resistor value greater than 0 is needed, not 0 ohm", "a refused value is said beside the form");
    check(await stepPage.evaluate((n) => window.vizerad.renders === n, stepRenders), "a refused step draws nothing");
    check((await screenPixels(stepPage)).digest === steppedScreen.digest, "a refused step leaves the stepped screen");
    stepRenders = await stepPage.evaluate(() => window.vizerad.renders);
    await stepPage.click("#stepClear");
    await stepPage.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, stepRenders);
    check((await screenPixels(stepPage)).digest === plainStepScreen.digest, "one curve again after \"One curve\"");
    check((await stepPage.$eval("#stepError", (e) => e.textContent)) === "", "one curve clears the message");
    await stepPage.close();
    // step=… in the address steps its example.
    const stepAddressed = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT + "&step=R1%3D470%2C2.2k", viewport);
    await stepAddressed.waitForFunction(() => document.getElementById("stepValues").value !== "", { timeout: 5000 });
    check((await stepAddressed.$eval("#stepElement", (e) => e.value)) === "R1", "step= fills the form's element");
    check((await stepAddressed.$eval("#stepValues", (e) => e.value)) === "470,2200", "step= fills the form's values");
    check((await screenPixels(stepAddressed)).digest === steppedScreen.digest, "step= draws the stepped screen");
    await stepAddressed.close();

    console.log("input on its own scale");
    // The amplifier: 0.1 V in, 37 V out, which on one shared axis is a flat black line.
    const amplifierFile = path.join(opts.examples, "amplifier.txt");
    const scope = await openPage(browser, base, "example=amplifier&size=" + WIDTH + "x" + HEIGHT, viewport);
    const scopeAt = await canvasOrigin(scope);
    const ownBox = () => scope.evaluate(() => document.getElementById("inputOwnScale").checked);
    check(await ownBox() === false, "the input box starts off");
    const sharedScreen = await screenPixels(scope);
    await scope.click("#inputOwnScale");
    check(await ownBox() === true, "a click ticks the input box");
    check((await screenPixels(scope)).digest !== sharedScreen.digest, "the input on its own scale changes the screen");
    await checkAgainstCli(scope, opts, work, amplifierFile, ["--input-own-scale"], 0, "amplifier with the input box");
    check((await scope.evaluate(() => window.vizerad.textLog.map((t) => t.text))).includes("u_in in [ V]"),
          "the oscilloscope captions the input's own axis");
    // What the user sees: the oscilloscope in a screenshot is vizerad-cli's, outside the texts.
    const ownDesktop = desktopScreen(opts, work, amplifierFile, 0, ["--input-own-scale"], "amplifier-own");
    const scopeRegion = { sx: Math.round(scopeAt.x) + 766, sy: Math.round(scopeAt.y) + 20, px: 766, py: 20, w: 726, h: 438 };
    let seenScope = await compareShotWithPng(scope, await screenshot(scope), ownDesktop.png, scopeRegion, ownDesktop.boxes);
    check(seenScope.compared > 0.5 * scopeRegion.w * scopeRegion.h && seenScope.differing === 0,
          "the screenshot's oscilloscope is that of render --input-own-scale: " + JSON.stringify(seenScope));
    // A choice of the view: another example keeps it, and shows its scope so too.
    const scopeRenders = await scope.evaluate(() => window.vizerad.renders);
    await scope.evaluate(() => Array.from(document.querySelectorAll("#examples button")).find((b) => b.textContent === "rc-lowpass").click());
    await scope.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, scopeRenders);
    check(await ownBox() === true, "another example keeps the input box");
    const lowpassOwn = desktopScreen(opts, work, lowpass, 0, ["--input-own-scale"], "lowpass-own");
    seenScope = await compareShotWithPng(scope, await screenshot(scope), lowpassOwn.png, scopeRegion, lowpassOwn.boxes);
    check(seenScope.compared > 0.5 * scopeRegion.w * scopeRegion.h && seenScope.differing === 0,
          "the next example's oscilloscope has the input on its own scale too: " + JSON.stringify(seenScope));
    await scope.click("#inputOwnScale");
    check(await ownBox() === false, "a second click clears the input box");
    await checkAgainstCli(scope, opts, work, lowpass, [], 0, "rc-lowpass with the input box cleared");
    await scope.close();
    // input=own in the address ticks the box for its example.
    const ownAddressed = await openPage(browser, base, "example=amplifier&size=" + WIDTH + "x" + HEIGHT + "&input=own", viewport);
    check(await ownAddressed.evaluate(() => document.getElementById("inputOwnScale").checked), "input=own ticks the input box");
    if (ownDesktop.ok) {
      const result = await compareWithPng(ownAddressed, ownDesktop.png, ownDesktop.boxes);
      check(result.differing === 0, "amplifier with input=own: " + result.differing + " pixels differ outside the text boxes, first " + JSON.stringify(result.first));
      check(JSON.stringify(result.texts) === JSON.stringify(ownDesktop.boxes.map((t) => t.text)), "amplifier with input=own: same texts");
    }
    await ownAddressed.close();

    console.log("impedances");
    // The common-emitter stage: Zin about 2.6 kOhm, Zout about 4.5 kOhm at 1 kHz.
    const stageFile = path.join(opts.examples, "common-emitter.txt");
    const stage = await openPage(browser, base, "example=common-emitter&size=" + WIDTH + "x" + HEIGHT, viewport);
    const stageAt = await canvasOrigin(stage);
    const impedancesBox = () => stage.evaluate(() => document.getElementById("impedances").checked);
    check(await impedancesBox() === false, "the impedances box starts off");
    check(await stage.evaluate(() => document.getElementById("impedances").parentElement.textContent.trim()) === "Impedances",
          "the box is labelled Impedances");
    const hScreen = await screenPixels(stage);
    await stage.click("#impedances");
    check(await impedancesBox() === true, "a click ticks the impedances box");
    check((await screenPixels(stage)).digest !== hScreen.digest, "the impedance view changes the screen");
    await checkAgainstCli(stage, opts, work, stageFile, ["--impedances"], 0, "common-emitter with the impedances box");
    const stageTexts = await stage.evaluate(() => window.vizerad.textLog.map((t) => t.text));
    for (const text of ["Impedance", "Impedance phase", "Zin", "Zout", "2.62 k", ", -7.29\u00b0"]) {
      check(stageTexts.includes(text), "the impedance view draws " + JSON.stringify(text));
    }
    check(!stageTexts.includes("Magnitude"), "the magnitude chart of H gives way");
    // What the user sees: the impedance chart in a screenshot is vizerad-cli's, outside the texts.
    const stageDesktop = desktopScreen(opts, work, stageFile, 0, ["--impedances"], "stage-impedances");
    const chartRegion = { sx: Math.round(stageAt.x) + 20, sy: Math.round(stageAt.y) + 20, px: 20, py: 20, w: 726, h: 438 };
    const seenChart = await compareShotWithPng(stage, await screenshot(stage), stageDesktop.png, chartRegion, stageDesktop.boxes);
    check(seenChart.compared > 0.5 * chartRegion.w * chartRegion.h && seenChart.differing === 0,
          "the screenshot's impedance chart is that of render --impedances: " + JSON.stringify(seenChart));
    // A choice of the view: another example keeps it.
    const stageRenders = await stage.evaluate(() => window.vizerad.renders);
    await stage.evaluate(() => Array.from(document.querySelectorAll("#examples button")).find((b) => b.textContent === "rc-lowpass").click());
    await stage.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, stageRenders);
    check(await impedancesBox() === true, "another example keeps the impedances box");
    const lowpassImpedances = desktopScreen(opts, work, lowpass, 0, ["--impedances"], "lowpass-impedances");
    const seenNext = await compareShotWithPng(stage, await screenshot(stage), lowpassImpedances.png, chartRegion, lowpassImpedances.boxes);
    check(seenNext.compared > 0.5 * chartRegion.w * chartRegion.h && seenNext.differing === 0,
          "the next example's chart is its impedance chart too: " + JSON.stringify(seenNext));
    await stage.click("#impedances");
    check(await impedancesBox() === false, "a second click clears the impedances box");
    await checkAgainstCli(stage, opts, work, lowpass, [], 0, "rc-lowpass with the impedances box cleared");
    await stage.close();
    // impedances=on in the address ticks the box for its example, with the log axis and dB.
    const impedancesAddressed = await openPage(browser, base, "example=common-emitter&size=" + WIDTH + "x" + HEIGHT + "&impedances=on&axis=log&magnitude=db", viewport);
    check(await impedancesAddressed.evaluate(() => document.getElementById("impedances").checked), "impedances=on ticks the impedances box");
    const dbDesktop = desktopScreen(opts, work, stageFile, 0, ["--impedances", "--frequency-axis", "log", "--magnitude-scale", "db"], "stage-impedances-db");
    if (dbDesktop.ok) {
      const result = await compareWithPng(impedancesAddressed, dbDesktop.png, dbDesktop.boxes);
      check(result.differing <= LOG_ALLOWED, "common-emitter with impedances=on: " + result.differing + " pixels differ outside the text boxes (at most " + LOG_ALLOWED + "), first " + JSON.stringify(result.first));
      check(JSON.stringify(result.texts) === JSON.stringify(dbDesktop.boxes.map((t) => t.text)), "common-emitter with impedances=on: same texts");
    }
    await impedancesAddressed.close();
    console.log("measurements");
    // The band-pass: the box lists the figures in the panel and marks the peak and the corners,
    // as render --measurements draws them (its log axis and dB as LOG_ALLOWED allows); another
    // example keeps it; measurements=on ticks it.
    const bandPassFile = path.join(opts.examples, "active-bandpass.txt");
    const measured = await openPage(browser, base, "example=active-bandpass&size=" + WIDTH + "x" + HEIGHT, viewport);
    const measureBox = () => measured.evaluate(() => document.getElementById("measurements").checked);
    check(await measureBox() === false, "the measurements box starts off");
    await measured.click("#measurements");
    check(await measureBox() === true, "a click ticks the measurements box");
    await checkAgainstCli(measured, opts, work, bandPassFile, ["--measurements"], LOG_ALLOWED, "active-bandpass with the measurements box");
    const measuredTexts = await measured.evaluate(() => window.vizerad.textLog.map((t) => t.text));
    check(measuredTexts.includes("Peak f") && measuredTexts.includes("peak") && measuredTexts.includes("-3 dB"),
          "the panel lists the figures and the chart labels the peak and the corners");
    // A screen after a run has the run count first among its texts, as the desktop's has; the
    // page's counts its own runs.
    const sameScreen = async (page, desktop, allowed, label) => {
      check(desktop.ok, label + ": vizerad-cli render and the text listing exit 0 (" + desktop.stderr + ")");
      if (!desktop.ok) return;
      const result = await compareWithPng(page, desktop.png, desktop.boxes);
      check(result.differing <= allowed, label + ": " + result.differing + " pixels differ outside the text boxes, first " + JSON.stringify(result.first));
      const pageTexts = /^\d+$/.test(result.texts[0] || "") ? result.texts.slice(1) : result.texts;
      check(JSON.stringify(pageTexts) === JSON.stringify(textsWithoutRunCount(desktop.boxes)), label + ": same texts");
    };
    const measuredRenders = await measured.evaluate(() => window.vizerad.renders);
    await measured.evaluate(() => Array.from(document.querySelectorAll("#examples button")).find((b) => b.textContent === "rc-lowpass").click());
    await measured.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, measuredRenders);
    check(await measureBox() === true, "another example keeps the measurements box");
    await sameScreen(measured, desktopScreen(opts, work, lowpass, 0, ["--measurements"], "lowpass-measured"), 0,
                     "rc-lowpass with the measurements box");
    await measured.close();
    const measuredAddressed = await openPage(browser, base, "example=active-bandpass&size=" + WIDTH + "x" + HEIGHT + "&measurements=on", viewport);
    check(await measuredAddressed.evaluate(() => document.getElementById("measurements").checked), "measurements=on ticks the measurements box");
    await sameScreen(measuredAddressed, desktopScreen(opts, work, bandPassFile, 0, ["--measurements"], "bandpass-measured"),
                     LOG_ALLOWED, "active-bandpass with measurements=on");
    await measuredAddressed.close();
    console.log("tolerances");
    // The form's band is that of render --monte-carlo with the same options, pixel for pixel;
    // a list the file cannot take is refused beside the form; Clear gives the one curve back.
    const bandpassFile = path.join(opts.examples, "active-bandpass.txt");
    const tolerated = await openPage(browser, base, "example=active-bandpass&size=" + WIDTH + "x" + HEIGHT, viewport);
    const untolerated = await screenPixels(tolerated);
    const fillForm = (list, runs, distribution, seed) => tolerated.evaluate((l, r, d, s) => {
      document.getElementById("tolerances").value = l;
      document.getElementById("toleranceRuns").value = r;
      document.getElementById("toleranceDistribution").value = d;
      document.getElementById("toleranceSeed").value = s;
    }, list, runs, distribution, seed);
    const toleranceWhy = () => tolerated.$eval("#toleranceError", (e) => e.textContent);
    await fillForm("R9=5%", "20", "0", "1");
    await tolerated.click("#toleranceApply");
    check(await toleranceWhy() === "'R9' names no element of the file", "an unknown name is refused beside the form: " + JSON.stringify(await toleranceWhy()));
    check((await screenPixels(tolerated)).digest === untolerated.digest, "a refused list leaves the screen as it was");
    await fillForm("R=5%,C=10%", "20", "1", "3");
    await tolerated.click("#toleranceApply");
    check(await toleranceWhy() === "", "the list is taken");
    const bandOptions = ["--monte-carlo", "20", "--tolerance", "R=5%,C=10%", "--distribution", "gauss", "--seed", "3"];
    // The band-pass has a logarithmic axis: a point may land one pixel over (LOG_ALLOWED).
    await checkAgainstCli(tolerated, opts, work, bandpassFile, bandOptions, LOG_ALLOWED, "active-bandpass with the tolerances' band");
    // What the user sees: the magnitude chart with the band in a screenshot is vizerad-cli's.
    const toleratedAt = await canvasOrigin(tolerated);
    const bandDesktop = desktopScreen(opts, work, bandpassFile, 0, bandOptions, "bandpass-band");
    const magnitudeRegion = { sx: Math.round(toleratedAt.x) + 20, sy: Math.round(toleratedAt.y) + 20, px: 20, py: 20, w: 726, h: 438 };
    const seenBand = await compareShotWithPng(tolerated, await screenshot(tolerated), bandDesktop.png, magnitudeRegion, bandDesktop.boxes);
    check(seenBand.compared > 0.5 * magnitudeRegion.w * magnitudeRegion.h && seenBand.differing <= LOG_ALLOWED,
          "the screenshot's magnitude chart with the band is that of render --monte-carlo: " + JSON.stringify(seenBand));
    await tolerated.click("#toleranceClear");
    check((await screenPixels(tolerated)).digest === untolerated.digest, "Clear gives the one curve back");
    await tolerated.close();
    // tolerance=... in the address draws the band for its example.
    const bandAddressed = await openPage(browser, base, "example=active-bandpass&size=" + WIDTH + "x" + HEIGHT +
                                         "&tolerance=R%3D5%25%2CC%3D10%25&runs=20&distribution=gauss&seed=3", viewport);
    if (bandDesktop.ok) {
      const result = await compareWithPng(bandAddressed, bandDesktop.png, bandDesktop.boxes);
      check(result.differing <= LOG_ALLOWED, "active-bandpass with tolerance= in the address: " + result.differing + " pixels differ outside the text boxes, first " + JSON.stringify(result.first));
    }
    await bandAddressed.close();
    console.log("poles and zeros");
    // The box (and poles=on in the address) puts the pole-zero chart in the oscilloscope's
    // place, the screen of `render --poles-zeros`; another example keeps it.
    const ladderFile = path.join(opts.examples, "butterworth-ladder-7.txt");
    const poles = await openPage(browser, base, "example=butterworth-ladder-7&size=" + WIDTH + "x" + HEIGHT, viewport);
    const polesBox = () => poles.evaluate(() => document.getElementById("polesZeros").checked);
    check(await polesBox() === false, "the poles and zeros box starts off");
    const scopeScreen = await screenPixels(poles);
    await poles.click("#polesZeros");
    check(await polesBox() === true, "a click ticks the poles and zeros box");
    check((await screenPixels(poles)).digest !== scopeScreen.digest, "the pole-zero chart changes the screen");
    await checkAgainstCli(poles, opts, work, ladderFile, ["--poles-zeros"], 0, "butterworth-ladder-7 with the poles and zeros box");
    const polesTexts = await poles.evaluate(() => window.vizerad.textLog.map((t) => t.text));
    check(polesTexts.includes("Poles and Zeros") && !polesTexts.includes("Oscilloscope"),
          "the pole-zero chart stands in the oscilloscope's place");
    check(polesTexts.includes("Pole 1"), "the panel lists the dominant poles");
    const polesRenders = await poles.evaluate(() => window.vizerad.renders);
    await poles.evaluate(() => Array.from(document.querySelectorAll("#examples button")).find((b) => b.textContent === "rc-lowpass").click());
    await poles.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, polesRenders);
    check(await polesBox() === true, "another example keeps the poles and zeros box");
    const lowpassTexts = await poles.evaluate(() => window.vizerad.textLog.map((t) => t.text));
    check(lowpassTexts.includes("Poles and Zeros") && lowpassTexts.includes("159.15  Hz, real"),
          "the next example shows its pole-zero chart and its one pole at 1/(2 pi RC)");
    await poles.click("#polesZeros");
    check(await polesBox() === false, "a second click clears the poles and zeros box");
    await checkAgainstCli(poles, opts, work, lowpass, [], 0, "rc-lowpass with the poles and zeros box cleared");
    await poles.close();
    const polesAddressed = await openPage(browser, base, "example=butterworth-ladder-13&size=" + WIDTH + "x" + HEIGHT + "&poles=on", viewport);
    check(await polesAddressed.evaluate(() => document.getElementById("polesZeros").checked), "poles=on ticks the poles and zeros box");
    // The address's first screen comes of a run, which writes the run count as the desktop's does.
    const addressedDesktop = desktopScreen(opts, work, path.join(opts.examples, "butterworth-ladder-13.txt"), 0, ["--poles-zeros"], "ladder13-poles");
    check(addressedDesktop.ok, "butterworth-ladder-13 with poles=on: vizerad-cli render and the text listing exit 0");
    if (addressedDesktop.ok) {
      const result = await compareWithPng(polesAddressed, addressedDesktop.png, addressedDesktop.boxes);
      check(result.differing === 0, "butterworth-ladder-13 with poles=on: " + result.differing + " pixels differ outside the text boxes, first " + JSON.stringify(result.first));
      check(JSON.stringify(result.texts) === JSON.stringify(addressedDesktop.boxes.map((t) => t.text)), "butterworth-ladder-13 with poles=on: same texts");
    }
    await polesAddressed.close();
    console.log("sensitivities");
    // The amplifier's five largest sensitivities in the information panel, as render
    // --sensitivity draws them; over the magnitude chart the table of the readout's frequency.
    const sensed = await openPage(browser, base, "example=amplifier&size=" + WIDTH + "x" + HEIGHT, viewport);
    const sensedAt = await canvasOrigin(sensed);
    const sensBox = () => sensed.evaluate(() => document.getElementById("sensitivities").checked);
    const headings = async () => (await sensed.evaluate(() => window.vizerad.textLog.map((t) => t.text)))
      .filter((t) => t.startsWith("Sensitivities at "));
    check(await sensBox() === false, "the sensitivities box starts off");
    check((await headings()).length === 0, "no table without the box");
    await sensed.click("#sensitivities");
    check(await sensBox() === true, "a click ticks the sensitivities box");
    await checkAgainstCli(sensed, opts, work, amplifierFile, ["--sensitivity"], 0, "amplifier with the sensitivities box");
    const sensTexts = await sensed.evaluate(() => window.vizerad.textLog.map((t) => t.text));
    check(sensTexts.includes("Sensitivities at 1000.00  Hz") && sensTexts.includes("T1.h21"),
          "the table at the source frequency leads with T1.h21");
    // What the user sees: the panel in a screenshot is vizerad-cli's, outside the texts.
    const sensDesktop = desktopScreen(opts, work, amplifierFile, 0, ["--sensitivity"], "amplifier-sensitivities");
    const panelRegion = { sx: Math.round(sensedAt.x) + 766, sy: Math.round(sensedAt.y) + 478, px: 766, py: 478, w: 726, h: 438 };
    const seenPanel = await compareShotWithPng(sensed, await screenshot(sensed), sensDesktop.png, panelRegion, sensDesktop.boxes);
    check(seenPanel.compared > 0.5 * panelRegion.w * panelRegion.h && seenPanel.differing === 0,
          "the screenshot's information panel is that of render --sensitivity: " + JSON.stringify(seenPanel));
    await sensed.mouse.move(sensedAt.x + 400, sensedAt.y + 240);
    await sensed.waitForFunction(() => window.vizerad.textLog.some((t) => t.text.startsWith("Sensitivities at ") && t.text !== "Sensitivities at 1000.00  Hz"), { timeout: 5000 })
      .catch(() => {});
    const hoveredHeadings = await headings();
    check(hoveredHeadings.some((t) => t !== "Sensitivities at 1000.00  Hz"),
          "over the magnitude chart the table is the readout's frequency's: " + JSON.stringify(hoveredHeadings));
    await sensed.mouse.move(sensedAt.x - 40, sensedAt.y + 240);
    // A choice of the view: another example keeps it.
    const sensRenders = await sensed.evaluate(() => window.vizerad.renders);
    await sensed.evaluate(() => Array.from(document.querySelectorAll("#examples button")).find((b) => b.textContent === "rc-lowpass").click());
    await sensed.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, sensRenders);
    check(await sensBox() === true, "another example keeps the sensitivities box");
    check((await headings()).includes("Sensitivities at 159.16  Hz"), "the next example shows its table");
    await sensed.click("#sensitivities");
    check(await sensBox() === false, "a second click clears the sensitivities box");
    await checkAgainstCli(sensed, opts, work, lowpass, [], 0, "rc-lowpass with the sensitivities box cleared");
    await sensed.click("#sensitivities");
    await checkAgainstCli(sensed, opts, work, lowpass, ["--sensitivity"], 0, "rc-lowpass with the sensitivities box");
    await sensed.close();
    // sensitivities=on in the address ticks the box for its example.
    const sensAddressed = await openPage(browser, base, "example=amplifier&size=" + WIDTH + "x" + HEIGHT + "&sensitivities=on", viewport);
    check(await sensAddressed.evaluate(() => document.getElementById("sensitivities").checked), "sensitivities=on ticks the sensitivities box");
    if (sensDesktop.ok) {
      const result = await compareWithPng(sensAddressed, sensDesktop.png, sensDesktop.boxes);
      check(result.differing === 0, "amplifier with sensitivities=on: " + result.differing + " pixels differ outside the text boxes, first " + JSON.stringify(result.first));
      check(JSON.stringify(result.texts) === JSON.stringify(sensDesktop.boxes.map((t) => t.text)), "amplifier with sensitivities=on: same texts");
    }
    await sensAddressed.close();

    console.log("pane size");
    // Without a size the canvas takes its pane's size times the device pixel ratio.
    const sized = await browser.newPage();
    await sized.setViewport({ width: 1200, height: 700, deviceScaleFactor: 2 });
    await sized.goto(base + "/index.html?example=rc-lowpass");
    await sized.waitForFunction("window.vizerad && window.vizerad.ready");
    const sizes = await sized.evaluate(() => {
      const pane = document.getElementById("pane"), canvas = document.getElementById("screen");
      return { pane: [pane.clientWidth, pane.clientHeight], canvas: [canvas.width, canvas.height],
               css: [canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height] };
    });
    check(sizes.canvas[0] === 2 * sizes.pane[0] && sizes.canvas[1] === 2 * sizes.pane[1] &&
          sizes.css[0] === sizes.pane[0] && sizes.css[1] === sizes.pane[1],
          "the canvas has its pane's size in CSS pixels and twice as many device pixels: " + JSON.stringify(sizes));
    await sized.setViewport({ width: 1000, height: 600, deviceScaleFactor: 2 });
    await sized.waitForFunction(() => document.getElementById("screen").width === 2 * document.getElementById("pane").clientWidth,
                                { timeout: 5000 }).catch(() => {});
    const resized = await sized.evaluate(() => [document.getElementById("screen").width, document.getElementById("pane").clientWidth]);
    check(resized[0] === 2 * resized[1], "the canvas follows its pane when the window shrinks: " + JSON.stringify(resized));
    await sized.close();

    console.log("files");
    // The file picker with a network file and its model file: the model is found by name.
    const picked = await openPage(browser, base, "size=" + WIDTH + "x" + HEIGHT);
    const input = await picked.$("#files");
    await input.uploadFile(path.join(opts.examples, "amplifier.txt"), path.join(opts.examples, "database", "OP1.dat"));
    await picked.waitForFunction(() => window.vizerad.renders > 1 && document.getElementById("editor").value.length > 0);
    state = await pageState(picked);
    check(state.error === "", "picked files analyse without error: " + JSON.stringify(state.error));
    const pickedCsv = await download(browser, picked, "#csv", work, "amplifier.csv");
    checkNumbers("picked amplifier.txt and OP1.dat", pickedCsv,
                 run(opts.cli, ["analyse", path.join(opts.examples, "amplifier.txt")]), compareCsv);
    // A file dropped on the page.
    const dropped = await openPage(browser, base, "size=" + WIDTH + "x" + HEIGHT);
    const text = fs.readFileSync(path.join(opts.examples, "rl-highpass.txt")).toString("latin1");
    await dropped.evaluate((content) => {
      const bytes = Uint8Array.from(content, (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], "rl-highpass.txt"));
      document.getElementById("pane").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, text);
    await dropped.waitForFunction(() => document.getElementById("editor").value.length > 0 && window.vizerad.renders > 1);
    const droppedCsv = await download(browser, dropped, "#csv", work, "rl-highpass.csv");
    checkNumbers("dropped rl-highpass.txt", droppedCsv,
                 run(opts.cli, ["analyse", path.join(opts.examples, "rl-highpass.txt")]), compareCsv);

    console.log("sizes the page cannot draw");
    // `size=16384x16384` showed a bare number in the error line (a C++ exception's address) and
    // half a screen. A size the page cannot hold is refused before anything is allocated: the
    // notice above the screen says why, and the screen takes the pane's size, as without a size.
    const NOTICE_BACKGROUND = [255, 243, 196];
    const refusedSizes = [
      { size: "16384x16384", notice: "The screen size 16384 x 16384 is too large for the page: it holds at most 134217728 pixels (as 16384 x 8192). The screen takes the pane's size instead." },
      { size: "20000x100", notice: "The screen size 20000 x 100 is outside the page's range: each side is 1 to 16384 pixels. The screen takes the pane's size instead." },
      { size: "1512x", notice: "The size \"1512x\" is not of the form WIDTHxHEIGHT. The screen takes the pane's size." },
    ];
    for (const c of refusedSizes) {
      const label = "size=" + c.size;
      const refused = await openPage(browser, base, "example=amplifier&size=" + c.size, WINDOW);
      const seen = await refused.evaluate(() => {
        // (A page without the notice gives null and an empty rectangle.)
        const rectOf = (e) => { const r = e ? e.getBoundingClientRect() : { left: 0, top: 0, width: 0, height: 0 }; return { x: r.left, y: r.top, w: r.width, h: r.height }; };
        const pane = document.getElementById("pane"), canvas = document.getElementById("screen");
        const notice = document.getElementById("notice");
        return { notice: notice ? notice.textContent : null, error: document.getElementById("error").textContent,
                 noticeRect: rectOf(notice), pane: rectOf(pane),
                 paneSize: { w: pane.clientWidth, h: pane.clientHeight }, canvas: [canvas.width, canvas.height] };
      });
      check(seen.notice === c.notice, label + ": the notice says why: " + JSON.stringify(seen.notice));
      check(seen.error === "", label + ": the error line stays empty: " + JSON.stringify(seen.error));
      check(seen.canvas[0] === seen.paneSize.w && seen.canvas[1] === seen.paneSize.h,
            label + ": the canvas takes the pane's size: " + JSON.stringify([seen.canvas, seen.paneSize]));
      const refusedShot = await screenshot(refused);
      const noticeShare = await shotShare(refused, refusedShot, seen.noticeRect, NOTICE_BACKGROUND);
      check(noticeShare !== null && noticeShare > 0.5, label + ": the screenshot shows the notice above the screen: " + noticeShare);
      // The whole screen at the pane's size, not half of one.
      const desktop = desktopScreen(opts, work, amplifierSource, 0, [], "refused-" + c.size.replace(/\W/g, ""), seen.paneSize);
      check(desktop.ok, label + ": vizerad-cli render exits 0 (" + desktop.stderr + ")");
      const compared = await compareShotWithPng(refused, refusedShot, desktop.png,
                                                { sx: Math.round(seen.pane.x), sy: Math.round(seen.pane.y), px: 0, py: 0, w: seen.paneSize.w, h: seen.paneSize.h },
                                                desktop.boxes);
      check(compared.compared > 0.5 * seen.paneSize.w * seen.paneSize.h && compared.differing === 0,
            label + ": the screenshot of the pane is the whole screen at the pane's size: " + JSON.stringify(compared));
      await refused.close();
    }
    // A failure in the page's own script while the module draws (its text painter, made to fail
    // here) shows in the error line by its name and message. (It was lost in the console.)
    const failing = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT, WINDOW);
    await failing.evaluate(() => { window.vizerad.module.vzText = () => { throw new RangeError("no room for the glyphs"); }; });
    await failing.select("#mode", "1");
    const failed = await failing.$eval("#error", (e) => e.textContent);
    check(failed === "RangeError: no room for the glyphs", "a script error while drawing shows in the error line: " + JSON.stringify(failed));
    await failing.close();
    // The largest size the page holds is drawn at that size.
    const largest = await openPage(browser, base, "example=rc-lowpass&size=16384x8192", WINDOW);
    const largestSeen = await largest.evaluate(() => ({ notice: document.getElementById("notice") ? document.getElementById("notice").textContent : "",
                                                        error: document.getElementById("error").textContent,
                                                        canvas: [document.getElementById("screen").width, document.getElementById("screen").height] }));
    check(JSON.stringify(largestSeen) === JSON.stringify({ notice: "", error: "", canvas: [16384, 8192] }),
          "size=16384x8192 is drawn at that size: " + JSON.stringify(largestSeen));
    await largest.close();

    console.log("a large file");
    // A 10 MB file held the page for 15 to 40 seconds when it was opened and again at each edit:
    // the textarea laid out every line, the gutter a million numbers. A file above 1 MB is shown
    // read-only by the lines in sight, with a notice, and its screens are vizerad-cli's.
    const largeHead = "/Schaltungsbezeichnung\nRC low-pass with a million loads\n/Amplitude\n1\n/Frequenz\n159.155\n" +
                      "/Anfangsfrequenz\n1\n/Endfrequenz\n10k\n/Anzahl_Stuetzwerte\n400\n/Interpolation\n1\n" +
                      "/unabhaengige_Knoten\n2\n/Widerstaende\n1 2 1k\n";
    const largeTail = "NULL\n/Kapazitaeten\n2 0 1u\nNULL\n/Darstellungsmodus\n0\n";
    // 18 lines, a million resistors on lines 19 to 1000018, 6 lines and the empty last one.
    const largeLines = Array(1000000).fill("2 0 1000M");
    const largeFile = path.join(work, "large-lowpass.txt");
    fs.writeFileSync(largeFile, largeHead + largeLines.join("\n") + "\n" + largeTail, "latin1");
    // The same with an error on line 900000 and a warning on line 500000 before it.
    largeLines[900000 - 19] = "2 0";
    largeLines[500000 - 19] = "2 0 1000K";
    const largeBadFile = path.join(work, "large-broken.txt");
    fs.writeFileSync(largeBadFile, largeHead + largeLines.join("\n") + "\n" + largeTail, "latin1");
    const largeState = async (page) => page.evaluate(() => {
      // (A page without the view gives nulls, empty rectangles and no lines.)
      const byId = (id) => document.getElementById(id);
      const rectOf = (e) => { const r = e ? e.getBoundingClientRect() : { left: 0, top: 0, width: 0, height: 0 }; return { x: r.left, y: r.top, w: r.width, h: r.height }; };
      const shown = (id) => byId(id) !== null && getComputedStyle(byId(id)).display !== "none";
      const linesOf = (id) => (byId(id) ? byId(id).textContent.split("\n") : []);
      return { notice: byId("fileNotice") ? byId("fileNotice").textContent : null, noticeRect: rectOf(byId("fileNotice")),
               error: byId("error").textContent, warnings: byId("warnings").textContent,
               editorShown: shown("editor"), gutterShown: shown("gutter"), editorText: byId("editor").value,
               viewShown: shown("largeView"), viewRect: rectOf(byId("largeView")), textRect: rectOf(byId("largeText")),
               numbers: linesOf("largeGutter"), lines: linesOf("largeText"),
               bad: Array.from(document.querySelectorAll("#largeGutter .bad")).map((e) => ({ n: e.textContent, rect: rectOf(e) })),
               stale: document.getElementById("screen").classList.contains("stale") };
    });
    const pick = async (page, selector, file) => {
      const before = await page.evaluate(() => window.vizerad.renders);
      await (await page.$(selector)).uploadFile(file);
      await page.waitForFunction((n) => window.vizerad.renders > n, { timeout: 150000, polling: 100 }, before);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    };
    const largePage = await openPage(browser, base, "size=" + WIDTH + "x" + HEIGHT, WINDOW);
    await pick(largePage, "#files", largeFile);
    let large = await largeState(largePage);
    check(large.notice === "large-lowpass.txt: 10.0 MB, 1,000,025 lines, shown read-only: the page edits files of up to 1 MB. Edit it in another editor and open it again.",
          "a 10 MB file: the notice says it is shown read-only: " + JSON.stringify(large.notice));
    check(!large.editorShown && !large.gutterShown && large.editorText === "" && large.viewShown,
          "a 10 MB file is shown in the read-only view, not in the editor: " + JSON.stringify([large.editorShown, large.gutterShown, large.editorText.length, large.viewShown]));
    check(large.numbers.length === large.lines.length && large.numbers.length >= large.viewRect.h / 18 && large.numbers.length < 1000,
          "the view lays out the lines in sight and a few beside them, not a million: " + large.numbers.length);
    check(JSON.stringify(large.numbers.slice(0, 3)) === '["1","2","3"]' &&
          JSON.stringify(large.lines.slice(0, 3)) === '["/Schaltungsbezeichnung","RC low-pass with a million loads","/Amplitude"]',
          "the view starts with the file's first lines: " + JSON.stringify([large.numbers.slice(0, 3), large.lines.slice(0, 3)]));
    check(large.error === "" && !large.stale, "the 10 MB file analyses without error: " + JSON.stringify(large.error));
    let largeShot = await screenshot(largePage);
    const largeNoticeShare = await shotShare(largePage, largeShot, large.noticeRect, NOTICE_BACKGROUND);
    check(largeNoticeShare !== null && largeNoticeShare > 0.5, "the screenshot shows the notice above the file's lines: " + largeNoticeShare);
    // The text's column, within the view.
    const textTop = Math.max(large.textRect.y, large.viewRect.y);
    const textColumn = { x: large.textRect.x, y: textTop, w: large.textRect.w,
                         h: Math.min(large.textRect.y + large.textRect.h, large.viewRect.y + large.viewRect.h) - textTop };
    const largeTextShare = await shotShare(largePage, largeShot, textColumn, [0, 0, 0], 48);
    check(largeTextShare !== null && largeTextShare > 0.005, "the screenshot shows the file's lines in the view: " + largeTextShare);
    const largeDesktop = desktopScreen(opts, work, largeFile, 0, [], "large-lowpass");
    check(largeDesktop.ok, "large-lowpass.txt: vizerad-cli render exits 0 (" + largeDesktop.stderr + ")");
    if (largeDesktop.ok) {
      const result = await compareWithPng(largePage, largeDesktop.png, largeDesktop.boxes);
      check(result.differing === 0 && !result.sizeMismatch, "large-lowpass.txt: the screen is vizerad-cli's outside the text boxes: " + JSON.stringify(result.first || result.sizeMismatch));
      check(JSON.stringify(result.texts) === JSON.stringify(largeDesktop.boxes.map((t) => t.text)), "large-lowpass.txt: same texts as vizerad-cli's");
    }
    // The view scrolls to the file's end.
    await largePage.evaluate(() => { const view = document.getElementById("largeView"); if (view) view.scrollTop = view.scrollHeight; });
    await largePage.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    large = await largeState(largePage);
    check(JSON.stringify(large.numbers.slice(-3)) === '["1000023","1000024","1000025"]' &&
          JSON.stringify(large.lines.slice(-3)) === '["/Darstellungsmodus","0",""]',
          "scrolled to its end the view shows the file's last lines: " + JSON.stringify([large.numbers.slice(-3), large.lines.slice(-3)]));
    // Model files chosen analyse the file again.
    const largeScreen = await screenPixels(largePage);
    await pick(largePage, "#database", path.join(opts.examples, "database"));
    large = await largeState(largePage);
    check(large.error === "" && (await screenPixels(largePage)).digest === largeScreen.digest,
          "the database folder chosen analyses the 10 MB file again, to the same screen: " + JSON.stringify(large.error));
    // Edited in another editor, the file chosen again in the picker is read again. (A picker
    // that held it fired no change for the same choice.)
    fs.writeFileSync(largeFile, largeHead + "2 0 1000M\n".repeat(1000000) + largeTail.replace("2 0 1u", "2 0 2u"), "latin1");
    const beforeAgain = await largePage.evaluate(() => window.vizerad.renders);
    const [chooser] = await Promise.all([largePage.waitForFileChooser(), largePage.click("#files")]);
    await chooser.accept([largeFile]);
    const readAgain = await largePage.waitForFunction((n) => window.vizerad.renders > n, { timeout: 30000 }, beforeAgain).then(() => true, () => false);
    const editedScreen = await screenPixels(largePage);
    check(readAgain && editedScreen.digest !== largeScreen.digest,
          "the 10 MB file chosen again after an edit elsewhere is read again: another capacitor, another screen");
    // An error on line 900000: the view brings the line into sight, marked in red.
    await pick(largePage, "#files", largeBadFile);
    large = await largeState(largePage);
    check(large.error.includes("large-broken.txt:900000: error: '2 0' (R899983) has no resistor value"), "the error names line 900000: " + JSON.stringify(large.error));
    check(large.warnings === "large-broken.txt:500000: warning: resistor value '1000K' reads as 1000: 'K' is no unit letter; did you mean k?",
          "the warning before it is listed: " + JSON.stringify(large.warnings));
    check(large.stale && (await screenPixels(largePage)).digest === editedScreen.digest, "the last good screen is kept, greyed");
    largeShot = await screenshot(largePage);
    const largeRed = large.bad.length === 1 && large.bad[0].n === "900000"
        ? await shotShare(largePage, largeShot, large.bad[0].rect, [255, 51, 51]) : null;
    check(largeRed !== null && largeRed > 0.3 && large.bad[0].rect.y >= large.viewRect.y && large.bad[0].rect.y + large.bad[0].rect.h <= large.viewRect.y + large.viewRect.h,
          "the screenshot shows line 900000's number on red in the view: " + JSON.stringify([large.bad, largeRed]));
    // A small file is edited in the editor again.
    const smallRenders = await largePage.evaluate(() => window.vizerad.renders);
    await largePage.evaluate(() => Array.from(document.querySelectorAll("#examples button")).find((b) => b.textContent === "rc-lowpass").click());
    await largePage.waitForFunction((n) => window.vizerad.renders > n, { timeout: 5000 }, smallRenders);
    large = await largeState(largePage);
    check(large.editorShown && large.gutterShown && !large.viewShown && large.notice === "" && large.editorText.startsWith("# RC low-pass"),
          "an example opened after it is in the editor again, without the notice: " + JSON.stringify([large.editorShown, large.viewShown, large.notice]));
    await largePage.close();

    // An 87 MB file of 14.5 million resistors ran the module out of memory while it was read
    // (2 GB), and the C++ exception went past the page, which showed nothing of it. The reader
    // keeps 16 bytes an element now: the file is read and analysed, in the read-only view.
    // (That a failure is shown by its message, out of memory included, is held by the size
    // checks above and by the session's tests.)
    const hugeFile = path.join(work, "huge.txt");
    fs.writeFileSync(hugeFile, largeHead + "2 0 1\n".repeat(Math.floor((87e6 - largeHead.length - largeTail.length) / 6)) + largeTail, "latin1");
    const hugePage = await openPage(browser, base, "example=rc-lowpass&size=" + WIDTH + "x" + HEIGHT, WINDOW);
    await pick(hugePage, "#files", hugeFile);
    const huge = await largeState(hugePage);
    check(huge.error === "" && !huge.stale, "an 87 MB file is read and analysed: " + JSON.stringify(huge.error));
    check(huge.viewShown && huge.notice !== "", "an 87 MB file is shown read-only with its notice: " + JSON.stringify(huge.notice));
    await hugePage.close();
    fs.unlinkSync(hugeFile);

    console.log("scroll bars in a 1600 x 1000 window");
    // A canvas of a fixed size larger than the room it has scrolls, and dragging the scroll bars
    // to their ends shows the screen's bottom right corner. (The README's sample address was
    // clipped without scroll bars.) Scroll bars show in this browser's screenshots.
    const scrolling = await puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: "new",
                                               args: args.filter((a) => a !== "--hide-scrollbars"),
                                               ignoreDefaultArgs: ["--hide-scrollbars"] });
    try {
      const cases = [
        // The README's sample address: the pane beside the editor scrolls.
        { label: "the sample address", query: "example=amplifier&mode=1&size=" + WIDTH + "x" + HEIGHT,
          mode: 1, size: { w: WIDTH, h: HEIGHT }, source: path.join(opts.examples, "amplifier.txt"), box: "pane" },
        // The bare view at a size larger than the window: the page scrolls.
        { label: "the bare view at 2000 x 1200", query: "example=rc-lowpass&size=2000x1200&view=bare",
          mode: 0, size: { w: 2000, h: 1200 }, source: path.join(opts.examples, "rc-lowpass.txt"), box: null },
      ];
      for (const c of cases) {
        const desktop = desktopScreen(opts, work, c.source, c.mode, [], "scrolled-" + c.size.w, c.size);
        check(desktop.ok, c.label + ": vizerad-cli render exits 0 (" + desktop.stderr + ")");
        const page = await openPage(scrolling, base, c.query, WINDOW);
        // The client area of what scrolls, and its border box, whose edges hold the scroll bars.
        const area = await page.evaluate((id) => {
          if (id === null) {
            const root = document.documentElement;
            return { x: 0, y: 0, w: root.clientWidth, h: root.clientHeight, right: window.innerWidth, bottom: window.innerHeight };
          }
          const e = document.getElementById(id), r = e.getBoundingClientRect();
          return { x: r.left + e.clientLeft, y: r.top + e.clientTop, w: e.clientWidth, h: e.clientHeight, right: r.right, bottom: r.bottom };
        }, c.box);
        check(area.w < c.size.w && area.h < c.size.h, c.label + ": the canvas is larger than its room: " + JSON.stringify(area));
        const region = (px, py) => ({ sx: Math.round(area.x), sy: Math.round(area.y), px, py, w: area.w, h: area.h });
        let seen = await compareShotWithPng(page, await screenshot(page), desktop.png, region(0, 0), desktop.boxes);
        check(seen.compared > 0.5 * area.w * area.h && seen.differing === 0, c.label + ": the screen's top left corner shows first: " + JSON.stringify(seen));
        // Each thumb, which covers most of its track from the start, dragged past its end.
        const barX = area.x + area.w + (area.right - area.x - area.w) / 2;
        const barY = area.y + area.h + (area.bottom - area.y - area.h) / 2;
        await page.mouse.move(barX, area.y + area.h / 2);
        await page.mouse.down();
        await page.mouse.move(barX, WINDOW.height - 5, { steps: 5 });
        await page.mouse.up();
        await page.mouse.move(area.x + 0.3 * area.w, barY);
        await page.mouse.down();
        await page.mouse.move(WINDOW.width - 5, barY, { steps: 5 });
        await page.mouse.up();
        seen = await compareShotWithPng(page, await screenshot(page), desktop.png, region(c.size.w - area.w, c.size.h - area.h), desktop.boxes);
        check(seen.compared > 0.5 * area.w * area.h && seen.differing === 0,
              c.label + ": dragging the scroll bars to their ends shows the screen's bottom right corner: " + JSON.stringify(seen));
        check(await page.evaluate(() => window.vizerad.sourceFrequency()) === null, c.label + ": dragging the scroll bars moves no source frequency");
        await page.close();
      }
      // Without a size the canvas takes the pane's size, and no scroll bar covers any of it.
      const following = await openPage(scrolling, base, "example=amplifier&mode=1", WINDOW);
      const pane = await following.evaluate(() => {
        const p = document.getElementById("pane"), r = p.getBoundingClientRect();
        return { x: r.left, y: r.top, w: r.width, h: r.height, clientW: p.clientWidth, clientH: p.clientHeight };
      });
      check(pane.clientW === Math.round(pane.w) && pane.clientH === Math.round(pane.h),
            "without a size the pane keeps its whole width and height: no scroll bars " + JSON.stringify(pane));
      const paneSize = { w: pane.clientW, h: pane.clientH };
      const paneDesktop = desktopScreen(opts, work, path.join(opts.examples, "amplifier.txt"), 1, [], "following-pane", paneSize);
      check(paneDesktop.ok, "amplifier at the pane's size: vizerad-cli render exits 0 (" + paneDesktop.stderr + ")");
      const seen = await compareShotWithPng(following, await screenshot(following), paneDesktop.png,
                                            { sx: Math.round(pane.x), sy: Math.round(pane.y), px: 0, py: 0, w: paneSize.w, h: paneSize.h }, paneDesktop.boxes);
      check(seen.compared > 0.5 * paneSize.w * paneSize.h && seen.differing === 0,
            "without a size the screenshot of the pane is the whole screen at the pane's size: " + JSON.stringify(seen));
      await following.close();
    } finally {
      await scrolling.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(checks + " checks, " + failures.length + " failed");
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
