// Profiles the web build's fight in Debian's headless Chromium: taps to the first match as the
// browser test does, draws the weapon, walks, and samples the page with the CPU profiler for a few
// seconds of the fight (the match may end within them). Prints the functions by self time and the
// game's main calls by inclusive time, per animation frame, and writes the whole profile for
// Chromium's DevTools.
//
//   node web/profile-fight.mjs BUILD_DIR [SECONDS] [OUT.cpuprofile]
import { writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { serve, launch, sleep, drawStick } from "./page-kit.mjs";

const buildDir = resolve(process.argv[2] || "build-web");
const seconds = Number(process.argv[3] || 3);
const out = resolve(process.argv[4] || join(buildDir, "fight.cpuprofile"));
const server = await serve(buildDir);
const browser = await launch();
try {
  const page = await browser.newPage();
  // Counts the animation frames the page runs.
  await page.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.inkFrames = 0;
    window.requestAnimationFrame = (cb) => raf((t) => { ++window.inkFrames; cb(t); });
  });
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const W = 390, H = 844;
  const tap = async (fx, fy) => { await page.touchscreen.tap(W * fx, H * fy); await sleep(400); };
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => Module.firstFrameMs > 0, { timeout: 30000 });
  await sleep(2500);
  await tap(0.5, 0.86); // START
  await sleep(4000);
  await tap(0.5, 0.67); // GOT IT
  await sleep(1000);
  await tap(0.5, 0.78);
  await drawStick(page, W, H);
  const cdp = await page.createCDPSession();
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: W * 0.85, y: H * 0.7, id: 7 }] });
  await sleep(1000);
  const framesBefore = await page.evaluate(() => window.inkFrames);
  const fightBefore = await page.evaluate(() => Module._ink_web_marked_frames());
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  await cdp.send("Profiler.start");
  await sleep(seconds * 1000);
  const { profile } = await cdp.send("Profiler.stop");
  const frames = (await page.evaluate(() => window.inkFrames)) - framesBefore;
  const fightFrames = (await page.evaluate(() => Module._ink_web_marked_frames())) - fightBefore;
  writeFileSync(out, JSON.stringify(profile));

  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const self = new Map(), inclusive = new Map();
  const add = (map, k, d) => map.set(k, (map.get(k) || 0) + d);
  for (let i = 0; i < profile.samples.length; ++i) {
    const d = profile.timeDeltas[i + 1] || 0;
    let id = profile.samples[i];
    add(self, byId.get(id).callFrame.functionName || "(anonymous)", d);
    const seen = new Set();
    for (; id !== undefined; id = parent.get(id)) {
      const name = byId.get(id).callFrame.functionName;
      if (!seen.has(name)) add(inclusive, name, d), seen.add(name);
    }
  }
  const perFrame = (us) => (us / 1e3 / Math.max(frames, 1)).toFixed(3).padStart(7);
  const top = (map, keep, n) => [...map].filter(([k]) => keep(k)).sort((a, b) => b[1] - a[1]).slice(0, n);
  console.log(`${frames} frames (${fightFrames} of them the fight's) in ${seconds} s of profile; the profiler slows the page`);
  console.log("self time, ms per frame:");
  for (const [k, v] of top(self, (k) => !/^\((idle|program|garbage collector)\)$/.test(k), 30)) console.log(`${perFrame(v)}  ${k.slice(0, 110)}`);
  console.log("inclusive time of the game's calls, ms per frame:");
  for (const [k, v] of top(inclusive, (k) => /^(eng|ink)::/.test(k), 20)) console.log(`${perFrame(v)}  ${k.slice(0, 110)}`);
  console.log(`profile written to ${out}`);
} finally {
  await browser.close();
  server.close();
}
