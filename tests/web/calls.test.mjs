// The browser build's compiler keeps by-value arguments intact through calls
// in tail position (tests/web/checks/call_check.cpp, built with the game's
// flags by tools/web-build): each case prints "ok" or "FAILED" and its name.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { DIST } from "./support.mjs";

const CHECK = join(DIST, "..", "checks", "call_check.js");

test("by-value arguments survive calls in tail position", () => {
  assert.ok(existsSync(CHECK), `${CHECK} is missing: run tools/web-build first`);
  const run = spawnSync(process.execPath, [CHECK], { encoding: "utf8", timeout: 30000 });
  const lines = run.stdout.trim().split("\n").filter(Boolean);
  assert.equal(lines.length, 2, `output: ${run.stdout}${run.stderr}`);
  assert.deepEqual(lines.filter((line) => !line.startsWith("ok: ")), [], run.stderr);
  assert.equal(run.status, 0, run.stderr);
});
