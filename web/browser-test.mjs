// The browser test: the web build in Debian's headless Chromium, in a phone's viewport with touch.
// It taps through the menu and the tutorial, draws a weapon with a finger, walks until the match is
// over, reloads the page and checks that the progress is still there. It prints the figures (first
// frame, wasm work per fight frame as the median over the fight's frames, gzipped download); only the
// sizes fail the test when over.
//
//   node web/browser-test.mjs BUILD_DIR SHOT_DIR
import { createServer } from "node:http";
import { readFileSync, mkdirSync, existsSync, statSync, rmSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join, extname, resolve } from "node:path";
import puppeteer from "puppeteer-core";

const buildDir = resolve(process.argv[2] || "build-web");
const shotDir = resolve(process.argv[3] || join(buildDir, "browser-shots"));
rmSync(shotDir, { recursive: true, force: true });
mkdirSync(shotDir, { recursive: true });
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const limits = { firstFrameMs: 2000, frameWorkMs: 2.0, wasmGzip: 1.5e6, dataGzip: 1.0e6 };

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
function serve() {
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = join(buildDir, name === "/" ? "index.html" : name);
    if (!file.startsWith(buildDir) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

const failures = [];
const log = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The default save file, read back from the page's storage.
async function progress(page) {
  return page.evaluate(() => {
    const text = localStorage.getItem("inkbrawl/save/default.save");
    if (!text) return {};
    try { return JSON.parse(atob(text)); } catch (e) { return { damaged: true }; }
  });
}

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
  let step = 0;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    page.on("console", (m) => log.push(m.text()));
    page.on("pageerror", (e) => log.push("page error: " + e.message + (process.env.INKBRAWL_WEB_STACKS ? "\n" + e.stack : "")));
    const shot = async (name) => page.screenshot({ path: join(shotDir, `${String(++step).padStart(2, "0")}-${name}.png`) });
    const W = 390, H = 844;
    const tap = async (fx, fy) => { await page.touchscreen.tap(W * fx, H * fy); await sleep(400); };

    await page.goto(url);
    await page.waitForFunction(() => Module.firstFrameMs > 0, { timeout: 30000 });
    const firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
    await sleep(2500);
    await shot("menu");
    check(!(await page.evaluate(() => !!document.querySelector(".message.fatal"))), "the page shows no fatal message");

    await tap(0.5, 0.86); // START
    await sleep(4000); // the opponent search
    await shot("tutorial");
    await tap(0.5, 0.67); // GOT IT
    await sleep(1000);
    await shot("template");
    // A stroke over the drawing panel: touch to start the countdown, then one long line before the
    // fight begins (a fighter left standing is pushed off before anything is measured).
    await tap(0.5, 0.78);
    // The first weapon is a stick: one line up the panel, over the dashed template.
    await page.touchscreen.touchStart(W * 0.5, H * 0.92);
    for (let i = 1; i <= 30; ++i) {
      await page.touchscreen.touchMove(W * 0.5, H * (0.92 - 0.32 * i / 30));
      await sleep(16);
    }
    await page.touchscreen.touchEnd();
    await shot("weapon");

    // Hold the right of the walk area until the match is over. The game marks the fight's frames
    // (the match on, both fighters up); their wasm work is read once it is over.
    const before = (await progress(page)).player_battles_count || 0;
    let over = false;
    const cdp = await page.createCDPSession();
    const finger = { x: W * 0.85, y: H * 0.7, id: 7 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger] });
    for (let s = 0; s < 240 && !over; ++s) {
      await sleep(500);
      if (s === 2) await shot("fight");
      over = ((await progress(page)).player_battles_count || 0) > before;
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    check(over, "the match finished and its result is saved");
    const fight = await page.evaluate(() => ({
      frames: Module._ink_web_marked_frames(),
      median: Module._ink_web_marked_frame_work_ms(0.5),
      p90: Module._ink_web_marked_frame_work_ms(0.9),
      mean: Module._ink_web_marked_frame_work_mean_ms(),
    }));
    const frameWorkMs = fight.median;
    await sleep(3000);
    await shot("result");
    await tap(0.5, 0.8); // NEXT
    await sleep(4000);
    await shot("menu-after");

    const saved = await progress(page);
    await page.reload();
    await page.waitForFunction(() => Module.firstFrameMs > 0, { timeout: 30000 });
    await sleep(2500);
    await shot("reloaded");
    const restored = await progress(page);
    check((restored.player_battles_count || 0) === (saved.player_battles_count || 0) && (saved.player_battles_count || 0) > 0,
      `the progress survives a reload (battles ${saved.player_battles_count} -> ${restored.player_battles_count})`);
    check((restored.sessions_count || 0) > (saved.sessions_count || 0), "the reloaded game read its saves and went on from them");

    // Figures.
    const gz = (f) => gzipSync(readFileSync(join(buildDir, f)), { level: 9 }).length;
    const wasm = gz("inkbrawl.wasm"), data = gz("inkbrawl.data");
    console.log(`first frame ${firstFrameMs.toFixed(0)} ms; wasm work per fight frame ${frameWorkMs.toFixed(2)} ms ` +
      `(median of ${fight.frames}; 90% ${fight.p90.toFixed(2)} ms, mean ${fight.mean.toFixed(2)} ms); ` +
      `gzipped wasm ${(wasm / 1e6).toFixed(2)} MB, data ${(data / 1e6).toFixed(2)} MB, js ${(gz("inkbrawl.js") / 1e3).toFixed(0)} KB`);
    // Times are figures to read, not to fail on: a busy machine makes them longer.
    const note = (ok, what) => console.log(`${ok ? "    " : "SLOW"} ${what}`);
    note(firstFrameMs <= limits.firstFrameMs, `first frame within ${limits.firstFrameMs} ms`);
    check(fight.frames > 0 && frameWorkMs > 0, "the fight's frames were timed");
    note(frameWorkMs <= limits.frameWorkMs, `wasm work per fight frame within ${limits.frameWorkMs} ms`);
    check(wasm <= limits.wasmGzip, "gzipped wasm within 1.5 MB");
    check(data <= limits.dataGzip, "gzipped data within 1 MB");
    const errors = log.filter((l) => /page error|Aborted|RuntimeError/.test(l));
    check(errors.length === 0, "no script errors" + (errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""));
    if (failures.length || process.env.INKBRAWL_WEB_LOG) console.log(log.slice(-40).join("\n"));
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`screenshots in ${shotDir}`);
  if (failures.length) {
    console.log(`browser test: ${failures.length} failed`);
    process.exit(1);
  }
  console.log("browser test: passed");
}

main().catch((e) => {
  console.log(log.slice(-40).join("\n"));
  console.error(e);
  process.exit(1);
});
