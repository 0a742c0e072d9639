// The browser test: the web build in Debian's headless Chromium, in a phone's viewport with touch.
// It taps through the menu and the tutorial, draws a weapon with a finger, walks until the match is
// over, reloads the page and checks that the progress is still there. It prints the figures (first
// frame, wasm work per fight frame as the median over the fight's frames, gzipped download); only the
// sizes fail the test when over.
//
//   node web/browser-test.mjs BUILD_DIR SHOT_DIR
import { readFileSync, mkdirSync, rmSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join, resolve } from "node:path";
import { serve, launch, sleep, drawStick } from "./page-kit.mjs";

const buildDir = resolve(process.argv[2] || "build-web");
const shotDir = resolve(process.argv[3] || join(buildDir, "browser-shots"));
rmSync(shotDir, { recursive: true, force: true });
mkdirSync(shotDir, { recursive: true });
const limits = { firstFrameMs: 2000, frameWorkMs: 2.0, wasmGzip: 1.5e6, dataGzip: 1.0e6 };

const failures = [];
const log = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

// The default save file, read back from the page's storage.
async function progress(page) {
  return page.evaluate(() => {
    const text = localStorage.getItem("inkbrawl/save/default.save");
    if (!text) return {};
    try { return JSON.parse(atob(text)); } catch (e) { return { damaged: true }; }
  });
}

async function main() {
  const server = await serve(buildDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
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
    await drawStick(page, W, H);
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
