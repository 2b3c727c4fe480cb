// The private X servers and process groups of the browser tests (window.mjs's start_xvfb,
// harness.mjs's reap_group): a client that comes and goes while another is still connecting
// leaves the other's connection up, and what a test starts is stopped whole, on stop() and when
// the test's process is ended from outside.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { describe } from "node:test";
import { pathToFileURL } from "node:url";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";
import { start_xvfb } from "./window.mjs";

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `ok()` holds; fails after `timeout` ms saying what it waited for.
async function until(what, ok, timeout = 10000) {
  const end = Date.now() + timeout;
  while (!ok()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await pause(10);
  }
}

// How many sockets process `pid` has open: an X server's listening ones and one a client.
const sockets = (pid) =>
  fs.readdirSync(`/proc/${pid}/fd`).filter((fd) => {
    try {
      return fs.readlinkSync(`/proc/${pid}/fd/${fd}`).startsWith("socket:");
    } catch {
      return false; // closed meanwhile
    }
  }).length;

// A connection to the X server of `display` by its socket file, with nothing sent yet.
function x_connection(display) {
  const socket = net.connect(`/tmp/.X11-unix/X${display.slice(1)}`);
  socket.on("error", () => {}); // a closed connection is told by set_up
  return new Promise((resolve, reject) => {
    socket.once("connect", () => resolve(socket));
    socket.once("error", reject);
  });
}

// Sends the connection set-up (little-endian, protocol 11.0, no authorisation) and resolves to the
// server's first byte (1: accepted), or to "closed" when the server closes the connection.
function set_up(socket, timeout = 10000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the X server did not answer")), timeout);
    socket.once("data", (d) => (clearTimeout(timer), resolve(d[0])));
    socket.once("close", () => (clearTimeout(timer), resolve("closed")));
    socket.write(Buffer.from([0x6c, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0]));
  });
}

describe("the tests' X servers", { skip: !h.have("Xvfb") && "no Xvfb" }, () => {
  // What failed openbox's start now and then: the window-manager probe connected, found none and
  // left while openbox was still connecting, and the X server, left without a client, reset and
  // closed openbox's connection with every other one still being set up.
  test("a client that comes and goes while another connects leaves the other connected", async () => {
    const { xvfb, display } = await start_xvfb({ screen: "640x480x24" });
    try {
      const listening = sockets(xvfb.pid);
      const slow = await x_connection(display); // its set-up still to come, as openbox's
      await until("the server to take the slow connection", () => {
        return sockets(xvfb.pid) === listening + 1;
      });
      const quick = await x_connection(display);
      assert.equal(await set_up(quick), 1, "the X server took a client");
      quick.destroy();
      await until("the server to close the quick connection", () => {
        return sockets(xvfb.pid) <= listening + 1;
      });
      assert.equal(
        await set_up(slow),
        1,
        "the connection being set up when the last client left was closed (the server reset)",
      );
      slow.destroy();
    } finally {
      await xvfb.stop();
    }
  });

  // Ended by SIGTERM first, the server removes its socket: a SIGKILL would leave it behind.
  test("a stopped X server has ended and removed its socket", async () => {
    const { xvfb, display } = await start_xvfb({ screen: "640x480x24" });
    const socket = `/tmp/.X11-unix/X${display.slice(1)}`;
    assert.equal(fs.existsSync(socket), true);
    await xvfb.stop();
    assert.equal(xvfb.exitCode !== null || xvfb.signalCode !== null, true, "Xvfb ended");
    assert.notEqual(xvfb.signalCode, "SIGKILL");
    assert.equal(fs.existsSync(socket), false);
  });
});

// A shell whose children ignore SIGTERM, as a process stuck in its shutdown does.
const STUBBORN = "trap '' TERM; sleep 60 & sleep 60 & wait";

describe("a process group reaped", () => {
  test("stop() ends the whole group, what ignores SIGTERM too, and removes what it made", async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "curvana-reap-"));
    const proc = h.reap_group(spawn("sh", ["-c", STUBBORN], { detached: true, stdio: "ignore" }), {
      made: [dir],
      grace: 200,
    });
    await until("the shell's two children", () => h.group_members(proc.pid).length === 3);
    await proc.stop();
    assert.deepEqual(h.group_members(proc.pid), []);
    assert.equal(fs.existsSync(dir), false);
  });

  test("a test's process ended from outside leaves no process of its groups and no folder", async () => {
    const harness = pathToFileURL(path.join(h.root, "tests/web/harness.mjs")).href;
    const script = `
      import { spawn } from "node:child_process";
      import fs from "node:fs";
      import os from "node:os";
      import path from "node:path";
      import { reap_group } from ${JSON.stringify(harness)};
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "curvana-reap-"));
      const proc = reap_group(spawn("sh", ["-c", ${JSON.stringify(STUBBORN)}], {
        detached: true, stdio: "ignore" }), { made: [dir], grace: 200 });
      console.log(JSON.stringify({ pgid: proc.pid, dir }));
      setInterval(() => {}, 1000);
    `;
    const child = spawn(process.execPath, ["--input-type=module", "-e", script], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    const exited = new Promise((resolve) => child.once("exit", resolve));
    let text = "";
    child.stdout.on("data", (d) => (text += d));
    await until("the test's process to start its group", () => text.includes("\n"), 20000);
    const { pgid, dir } = JSON.parse(text);
    await until("the group's processes", () => h.group_members(pgid).length === 3);
    child.kill("SIGTERM");
    let timer;
    await Promise.race([
      exited,
      new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error("the test's process did not end")), 10000);
      }),
    ]).finally(() => clearTimeout(timer));
    assert.deepEqual(h.group_members(pgid), []);
    assert.equal(fs.existsSync(dir), false);
  });
});
