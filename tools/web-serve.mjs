// Serves the browser build (build/web/dist/) over HTTP until Ctrl+C, gzip-
// compressed where the browser takes it. ./play --web runs it; the browser
// tests start it in-process.
//
//     node tools/web-serve.mjs [--port 8080] [--lan] [DIR]
//
// By default only this machine reaches it (127.0.0.1); --lan listens on
// every interface and prints the addresses a phone on the same network
// opens.
import { createServer } from "node:http";
import { networkInterfaces } from "node:os";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

// Starts serving root on host:port (port 0: any free one). Resolves to the
// server once it listens; server.address().port is the port.
export function serve(root, { port = 8080, host = "127.0.0.1" } = {}) {
  const base = resolve(root);
  const compressed = new Map();  // path -> { mtime, body }
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
      let file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) {
        response.writeHead(403).end();
        return;
      }
      let info = await stat(file).catch(() => null);
      if (info && info.isDirectory()) {
        file = join(file, "index.html");
        info = await stat(file).catch(() => null);
      }
      if (!info || !info.isFile()) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      const headers = {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        // Every load asks whether the file changed; the service worker is
        // what makes the game start without the network.
        "Cache-Control": "no-cache",
      };
      let body;
      if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        let entry = compressed.get(file);
        if (!entry || entry.mtime !== info.mtimeMs) {
          entry = { mtime: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) };
          compressed.set(file, entry);
        }
        body = entry.body;
        headers["Content-Encoding"] = "gzip";
      } else {
        body = await readFile(file);
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch (error) {
      response.writeHead(500).end(String(error));
    }
  });
  return new Promise((resolveServer, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolveServer(server));
  });
}

function lanAddresses() {
  return Object.values(networkInterfaces()).flat()
    .filter((a) => a && a.family === "IPv4" && !a.internal)
    .map((a) => a.address);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let port = 8080;
  let lan = false;
  let root = join(fileURLToPath(new URL("..", import.meta.url)), "build", "web", "dist");
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port" && i + 1 < args.length && /^\d+$/.test(args[i + 1]) &&
        Number(args[i + 1]) < 65536) {
      port = Number(args[++i]);
    } else if (args[i] === "--lan") {
      lan = true;
    } else if (!args[i].startsWith("--")) {
      root = args[i];
    } else {
      console.error(`web-serve: unknown option ${args[i]} (or --port without a port number)`);
      console.error("usage: node tools/web-serve.mjs [--port N] [--lan] [DIR]");
      process.exit(2);
    }
  }
  const server = await serve(root, { port, host: lan ? "0.0.0.0" : "127.0.0.1" }).catch((e) => {
    console.error(`web-serve: cannot listen on port ${port}: ${e.message}`);
    process.exit(1);
  });
  const listening = server.address().port;
  console.log(`Kickstand is served from ${root}`);
  console.log(`  on this machine:  http://127.0.0.1:${listening}/`);
  if (lan) {
    const addresses = lanAddresses();
    for (const address of addresses) {
      console.log(`  on a phone on the same network:  http://${address}:${listening}/`);
    }
    if (addresses.length === 0) {
      console.log("  (this machine has no network address besides its own loopback)");
    }
  }
  console.log("Ctrl+C stops it.");
  process.on("SIGINT", () => server.close(() => process.exit(0)));
}
