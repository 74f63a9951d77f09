// Plays the browser build in Debian's headless Chromium as a phone would, driven over the
// DevTools protocol (playwright-core): a 1080x1920 screen at a device pixel ratio of 3, touch
// on. The page's trace arrives as console lines (the program's standard output).
//
//   node tools/web/browser-test.mjs --url URL --out FOLDER [--chromium PATH] [--measure]
//
// The checks, each printed "ok NAME" or "FAIL NAME: why", then "N passed, N failed":
//   - touches play the start-up logo, the title, a run (shots fired by taps) and its end screen;
//   - a screenshot of the run shows the stage drawn (a blue sky above, many colours), and one of
//     the end screen shows the house-ad panel drawn where the layout puts it, its video played by
//     the page's video element;
//   - the settings panel's sound switch turned off stays off after a reload (its icon drawn as it
//     was before the reload, unlike the icon with sound on); "Next" on the end screen goes back
//     to the title;
//   - with the network gone, the service worker's copies start the page (and the embedded
//     house-ad catalogue shows);
//   - no console error and no uncaught error in the page at any time.
// --measure prints figures instead: page load to the first drawn frame, and the frame time of
// autoplay at 1080x1920: the intervals between animation frames, which the browser offers at
// most 60 a second (unlimited, headless Chromium's frames stall for seconds at a time).
import { createRequire } from "node:module";
import { writeFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { inflateSync } from "node:zlib";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => {
    if (word.startsWith("--"))
      pairs.push([word.slice(2), all[i + 1] && !all[i + 1].startsWith("--") ? all[i + 1] : true]);
    return pairs;
  }, []));
if (!args.url || !args.out) {
  console.error("usage: browser-test.mjs --url URL --out FOLDER [--chromium PATH] [--measure]");
  process.exit(2);
}
mkdirSync(args.out, { recursive: true });

// The phone: 360x640 CSS pixels at a ratio of 3 is a 1080x1920 screen.
const RATIO = 3;
const SCREEN = { width: 1080, height: 1920 };
const VIEWPORT = { width: SCREEN.width / RATIO, height: SCREEN.height / RATIO };
// Where the default stage's layout puts what the test presses and looks at, in screen pixels from
// the top left (assets/scenes/main.json): the title takes a press anywhere but on its settings
// button (top right); the settings panel's sound button, with its icon at its left, and its close
// button; the end screen's "Next" and its house-ad panel.
const TITLE_PRESS = { x: 540, y: 960 };
const SETTINGS_BUTTON = { x: 970, y: 110 };
const SOUND_BUTTON = { x: 540, y: 780 };
const SOUND_ICON = { left: 260, right: 360, top: 730, bottom: 830 };
const SETTINGS_CLOSE = { x: 900, y: 530 };
const NEXT_BUTTON = { x: 540, y: 1344 };
const HOUSE_AD_PANEL = { left: 50, right: 1030, top: 234, bottom: 534 };
// How long a step may take in real time: SwiftShader draws slowly on a loaded machine.
const STEP_MS = 60_000;

const flags = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--no-first-run"];

/// One page's console: the trace's events, the other lines, and every error.
class Console {
  constructor(page) {
    this.events = [];
    this.lines = [];
    this.errors = [];
    this.waiters = [];
    page.on("console", (message) => this.take(message));
    page.on("pageerror", (error) => this.errors.push("uncaught: " + error.message));
  }

  take(message) {
    const text = message.text();
    if (message.type() === "error") this.errors.push(text);
    let event = null;
    if (text.startsWith("{\"frame\":")) {
      try {
        event = JSON.parse(text);
      } catch {
        // Not a trace line after all.
      }
    }
    if (!event) {
      this.lines.push(text);
      return;
    }
    this.events.push(event);
    if (event.ev === "log" && event.level === "error") this.errors.push("logged: " + event.text);
    this.waiters = this.waiters.filter((w) => !(w.test(event) && (w.resolve(event), true)));
  }

  /// The first event from `since` on that passes `test`, waiting for it up to `ms`.
  next(what, test, since = 0, ms = STEP_MS) {
    const seen = this.events.slice(since).find(test);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("no " + what + " within " + ms / 1000 +
        " s; last events: " + this.events.slice(-3).map((e) => JSON.stringify(e)).join(" "))), ms);
      this.waiters.push({ test, resolve: (e) => (clearTimeout(timer), resolve(e)) });
    });
  }

  screen(name, shown, since) {
    return this.next(name + (shown ? " shown" : " hidden"),
      (e) => e.ev === "screen" && e.name === name && e.shown === shown, since);
  }
}

// Runs before the page's own script: notes when the first frame drew anything, in milliseconds
// since the navigation began.
function noteFirstDraw() {
  for (const name of ["drawArrays", "drawElements"]) {
    const draw = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...drawArgs) {
      if (window.firstDrawMs === undefined) window.firstDrawMs = performance.now();
      return draw.apply(this, drawArgs);
    };
  }
}

/// The page's address with the runner's command line: each word an "arg" of the query.
function pageWith(programArguments) {
  const url = new URL(args.url);
  for (const word of programArguments) url.searchParams.append("arg", word);
  return url.toString();
}

async function openPhone(browser) {
  const context = await browser.newContext({
    viewport: VIEWPORT, deviceScaleFactor: RATIO, hasTouch: true, isMobile: true,
  });
  await context.addInitScript(noteFirstDraw);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, console: new Console(page) };
}

/// A finger's press and release at a screen pixel, a few frames apart, as DevTools touch events.
async function tap(phone, at) {
  const point = { x: at.x / RATIO, y: at.y / RATIO };
  await phone.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await new Promise((resolve) => setTimeout(resolve, 80));
  await phone.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

/// Taps `at` until the trace shows an event passing `test`. A tap is taken again only when three
/// seconds brought nothing: the page may be slow to start taking presses, and a second tap on a
/// switch would turn it back.
async function tapUntil(phone, at, what, test, since) {
  const found = phone.console.next(what, test, since);
  let done = false;
  found.then(() => (done = true), () => (done = true));
  while (!done) {
    await tap(phone, at);
    await Promise.race([found.catch(() => {}), new Promise((r) => setTimeout(r, 3000))]);
  }
  return found;
}

/// The page's canvas as RGBA rows from the top, read from a PNG screenshot.
async function canvasPicture(phone, name) {
  const png = await phone.page.locator("#canvas").screenshot({ scale: "device" });
  writeFileSync(join(args.out, name + ".png"), png);
  return decodePng(png);
}

function decodePng(png) {
  let offset = 8;
  let width = 0, height = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString("latin1", offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 6 && body[9] !== 2))
        throw new Error("screenshot is not 8-bit RGB(A)");
      data.channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const channels = data.channels;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (line[i] + predicted) & 255;
    }
    for (let x = 0; x < width; ++x) {
      rgba[(y * width + x) * 4] = row[x * channels];
      rgba[(y * width + x) * 4 + 1] = row[x * channels + 1];
      rgba[(y * width + x) * 4 + 2] = row[x * channels + 2];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    row.copy(previous);
  }
  return { width, height, at: (x, y) => rgba.subarray((y * width + x) * 4, (y * width + x) * 4 + 3) };
}

/// Distinct colours (5 bits a channel) inside a box of the picture.
function colours(picture, box = { left: 0, right: picture.width, top: 0, bottom: picture.height }) {
  const seen = new Set();
  for (let y = box.top; y < box.bottom; y += 2)
    for (let x = box.left; x < box.right; x += 2) {
      const p = picture.at(x, y);
      seen.add((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  return seen.size;
}

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push(true);
    console.log("ok " + name);
  } catch (error) {
    results.push(false);
    console.log("FAIL " + name + ": " + (error && error.message ? error.message : error));
  }
}
function expect(condition, why) {
  if (!condition) throw new Error(why);
}

/// Waits for the start-up logo to come and go: the title then takes presses.
async function pastTheLogo(phone, since) {
  await phone.console.screen("LogoScreen", true, since);
  await phone.console.screen("LogoScreen", false, since);
}

/// Plays a run from the title: pressed to start, `shots` taps while it runs, its end screen.
async function playOneRun(phone, shots) {
  const c = phone.console;
  const start = await tapUntil(phone, TITLE_PRESS, "the run's start",
    (e) => e.ev === "activate" && e.unit === "Player", c.events.length);
  const runFrom = c.events.indexOf(start);
  for (let i = 0; i < shots; ++i) await tap(phone, { x: 240 + 150 * i, y: 900 });
  await c.next("the run's end", (e) => e.ev === "finish" || e.ev === "player_die", runFrom);
  const end = await c.next("an end screen",
    (e) => e.ev === "screen" && (e.name === "WinScreen" || e.name === "LoseScreen") && e.shown,
    runFrom);
  return { runFrom, endFrom: c.events.indexOf(end) };
}

/// Opens the title's settings panel and returns a picture of its sound icon once drawn.
async function soundIcon(phone, name) {
  const c = phone.console;
  await tapUntil(phone, SETTINGS_BUTTON, "the settings panel",
    (e) => e.ev === "screen" && e.name === "SettingsScreen" && e.shown, c.events.length);
  await new Promise((resolve) => setTimeout(resolve, 700));
  return canvasPicture(phone, name);
}

async function closeSettings(phone) {
  await tapUntil(phone, SETTINGS_CLOSE, "the settings panel closed",
    (e) => e.ev === "screen" && e.name === "SettingsScreen" && !e.shown, phone.console.events.length);
}

/// How many pixels of a box differ between two pictures by more than a faint shade.
function changedPixels(a, b, box) {
  let count = 0;
  for (let y = box.top; y < box.bottom; ++y)
    for (let x = box.left; x < box.right; ++x) {
      const p = a.at(x, y), q = b.at(x, y);
      if (Math.max(Math.abs(p[0] - q[0]), Math.abs(p[1] - q[1]), Math.abs(p[2] - q[2])) > 60)
        ++count;
    }
  return count;
}

async function test(browser) {
  const phone = await openPhone(browser);
  const c = phone.console;
  // The trace on standard output, which the page prints to the console.
  await phone.page.goto(pageWith(["--trace", "/dev/stdout"]));
  let soundOn = null, soundOff = null, run = null;

  await check("the settings panel's sound switch turns off by touch", async () => {
    await pastTheLogo(phone, 0);
    soundOn = await soundIcon(phone, "sound-on");
    await tapUntil(phone, SOUND_BUTTON, "a click on the sound switch",
      (e) => e.ev === "click" && e.object === "SoundButton", c.events.length);
    await new Promise((resolve) => setTimeout(resolve, 500));
    soundOff = await canvasPicture(phone, "sound-off");
    const changed = changedPixels(soundOn, soundOff, SOUND_ICON);
    expect(changed > 200, "the sound icon did not change (" + changed + " pixels)");
    await closeSettings(phone);
  });

  await check("touches play a run from the title to its end screen", async () => {
    run = await playOneRun(phone, 3);
    const shots = c.events.slice(run.runFrom).filter((e) => e.ev === "shot").length;
    expect(shots >= 1, "no shot fired by 3 taps during the run");
  });

  await check("the end screen shows the house-ad panel", async () => {
    expect(run, "no end screen");
    await c.next("a house ad shown", (e) => e.ev === "houseads_show", run.runFrom);
    // The panel slides in with the end screen: give it a second.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const picture = await canvasPicture(phone, "end-screen");
    const count = colours(picture, HOUSE_AD_PANEL);
    expect(count > 30, "the house-ad panel's box has " + count + " colours");
  });

  await check("the house-ad panel plays its video in the page's video element", async () => {
    expect(run, "no end screen");
    const started = Date.now();
    let videos = [];
    while (Date.now() - started < STEP_MS) {
      videos = await phone.page.evaluate(() => {
        const found = window.Module && window.Module.rsVideos;
        return found ? Object.values(found.byId).map((v) => ({ shown: v.shown, error: v.error })) : [];
      });
      if (videos.some((v) => v.shown >= 0 && !v.error)) return;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    expect(false, "no video element presented a picture: " + JSON.stringify(videos));
  });

  await check("Next on the end screen goes back to the title", async () => {
    expect(run, "no end screen");
    await tapUntil(phone, NEXT_BUTTON, "a click on Next",
      (e) => e.ev === "click" && e.object === "NextButton", run.endFrom);
    await c.screen("TitleScreen", true, run.endFrom);
  });

  await check("a screenshot of a run shows the stage drawn", async () => {
    const from = c.events.length;
    await tapUntil(phone, TITLE_PRESS, "the second run's start",
      (e) => e.ev === "activate" && e.unit === "Player", from);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const picture = await canvasPicture(phone, "run");
    expect(picture.width === SCREEN.width && picture.height === SCREEN.height,
      "the canvas is " + picture.width + "x" + picture.height);
    const sky = picture.at(540, 20);
    expect(sky[2] > sky[0] + 20, "no blue sky at the top: " + Array.from(sky));
    const count = colours(picture);
    expect(count > 40, "only " + count + " colours");
    await c.next("the second run's end", (e) => e.ev === "finish" || e.ev === "player_die", from);
  });

  await check("a reload keeps the preferences: the sound switch stays off", async () => {
    expect(soundOn && soundOff, "the switch was not turned off");
    const from = c.events.length;
    await phone.page.reload();
    await pastTheLogo(phone, from);
    const after = await soundIcon(phone, "sound-after-reload");
    const toOff = changedPixels(after, soundOff, SOUND_ICON);
    const toOn = changedPixels(after, soundOn, SOUND_ICON);
    expect(toOff * 4 < toOn, "after the reload the icon differs from the one with sound off in " +
      toOff + " pixels and from the one with sound on in " + toOn);
    await closeSettings(phone);
  });

  await check("offline, the service worker's copies start the page", async () => {
    const workers = await phone.page.evaluate(async () => {
      if (!("serviceWorker" in navigator)) return "none";
      return Promise.race([navigator.serviceWorker.ready.then(() => "ready"),
        new Promise((resolve) => setTimeout(() => resolve("not ready"), 20000))]);
    });
    expect(workers === "ready", "service worker: " + workers);
    await phone.context.setOffline(true);
    try {
      const from = c.events.length;
      await phone.page.reload();
      await c.screen("LogoScreen", true, from);
      await c.next("the embedded catalogue", (e) => e.ev === "houseads_loaded", from);
      await c.screen("TitleScreen", true, from);
    } finally {
      await phone.context.setOffline(false);
    }
  });

  await check("the console holds no error", async () => {
    expect(c.errors.length === 0, c.errors.length + " errors: " + c.errors.slice(0, 5).join(" | "));
  });
  await phone.context.close();
}

async function measure(browser) {
  // Load to the first drawn frame: a new context (no cached files), three times, the median.
  const loads = [];
  for (let i = 0; i < 3; ++i) {
    const phone = await openPhone(browser);
    await phone.page.goto(args.url);
    await phone.page.waitForFunction(() => window.firstDrawMs !== undefined, null,
      { timeout: STEP_MS, polling: 10 });
    loads.push(await phone.page.evaluate(() => window.firstDrawMs));
    await phone.context.close();
  }
  loads.sort((a, b) => a - b);
  console.log("figure load_to_first_frame_ms " + loads[1].toFixed(0) + " (runs: " +
    loads.map((ms) => ms.toFixed(0)).join(", ") + ")");

  // Frame time under autoplay: the intervals between animation frames over ten seconds of play
  // once the run has started.
  const phone = await openPhone(browser);
  await phone.page.goto(pageWith(["--autoplay", "--runs", "1000", "--trace", "/dev/stdout"]));
  await phone.console.next("the run's start", (e) => e.ev === "activate" && e.unit === "Player");
  const intervals = await phone.page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const started = performance.now();
    function frame(now) {
      times.push(now);
      if (now - started < 10000) requestAnimationFrame(frame);
      else resolve(times.slice(1).map((t, i) => t - times[i]));
    }
    requestAnimationFrame(frame);
  }));
  const total = intervals.reduce((sum, ms) => sum + ms, 0);
  intervals.sort((a, b) => a - b);
  const at = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))];
  const canvas = await phone.page.evaluate(
    () => document.getElementById("canvas").width + "x" + document.getElementById("canvas").height);
  console.log("figure frame_ms mean " + (total / intervals.length).toFixed(1) + " median " +
    at(0.5).toFixed(1) + " p99 " + at(0.99).toFixed(1) + " frames " + intervals.length +
    " canvas " + canvas);
  await phone.context.close();
}

// Chromium's sandbox stays on but for root, which it refuses to sandbox (playwright's own
// default would turn it off for everyone).
const browser = await chromium.launch({
  executablePath: args.chromium || "/usr/bin/chromium", headless: true, args: flags,
  chromiumSandbox: process.getuid() !== 0,
});
try {
  if (args.measure) await measure(browser);
  else await test(browser);
} finally {
  await browser.close();
}
if (!args.measure) {
  const passed = results.filter(Boolean).length;
  console.log(passed + " passed, " + (results.length - passed) + " failed");
  process.exit(passed === results.length ? 0 : 1);
}
