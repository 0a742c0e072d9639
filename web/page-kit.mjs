// What the browser test and the fight profiler share: the local server for a build folder, the
// headless browser, and the touches a player makes.
import { createServer } from "node:http";
import { readFileSync, existsSync, statSync } from "node:fs";
import { join, extname } from "node:path";
import puppeteer from "puppeteer-core";

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };

// Serves buildDir on 127.0.0.1 at a free port; nothing outside the folder is served.
export function serve(buildDir) {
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

// Debian's Chromium, headless, with WebGL2 from its software renderer.
export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
}

// The first weapon is a stick: one line up the drawing panel, over the dashed template, in a
// W x H viewport.
export async function drawStick(page, W, H) {
  await page.touchscreen.touchStart(W * 0.5, H * 0.92);
  for (let i = 1; i <= 30; ++i) {
    await page.touchscreen.touchMove(W * 0.5, H * (0.92 - 0.32 * i / 30));
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
}
