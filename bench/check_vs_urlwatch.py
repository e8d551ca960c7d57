#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""`vantquill --check` beside urlwatch over the same 200 local pages, in one run.

A local server (bench_page_server, on the test HTTP server) serves about 45 KB pages with a
visit counter, a rotating advertisement block and a time stamp, so every fetch differs in
the parts a page watcher should ignore. Each tool checks all pages twice: the first run fills its store, the
second is the steady state of a periodic check. Wall time and the CPU time of the tool's
process tree (user + system, from wait4) are printed with their ratios.

With --repeat N the steady-state run is repeated N times for each tool, alternating, and the
best and median figures are printed as well (the machine may be shared, so single runs vary).

Usage: check_vs_urlwatch.py BUILD_DIR [--pages 200] [--repeat 1]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

def start_server(program, count):
    server = subprocess.Popen([program, str(count)], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE)
    port = int(server.stdout.readline())
    return server, port


def run(command, env, stdin=None):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = process.communicate(stdin)
    # communicate() reaps the child; its rusage comes from the children's totals.
    wall = time.monotonic() - start
    return wall, process.returncode, out, err


def timed(command, env, stdin=None, ok=(0,)):
    before = os.times()
    wall, code, out, err = run(command, env, stdin)
    after = os.times()
    cpu = (after.children_user - before.children_user) + \
        (after.children_system - before.children_system)
    if code not in ok:
        sys.exit("%s failed (%d): %s" % (command[0], code, err.decode(errors="replace")))
    return wall, cpu, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--pages", type=int, default=200)
    parser.add_argument("--repeat", type=int, default=1)
    args = parser.parse_args()
    vantquill = os.path.join(args.build, "app", "vantquill")
    if not shutil.which("urlwatch"):
        sys.exit("urlwatch is not installed (scripts/install-deps.sh urlwatch)")

    server, port = start_server(os.path.join(args.build, "bench", "bench_page_server"),
                                args.pages)
    urls = ["http://127.0.0.1:%d/page?%d" % (port, n) for n in range(args.pages)]

    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
                   XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache", LC_ALL="C.UTF-8")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # never hand over to a running application
        env.pop("DISPLAY", None)

        timed([vantquill, "--add-urls"], env, ("\n".join(urls) + "\n").encode())
        # The list keeps its default watcher too; it points off this machine and fails fast
        # (the network is closed), so it is left in, and --check exits with 3 for it.
        check = [vantquill, "--check"]

        with open(home + "/urls.yaml", "w") as f:
            f.write("\n---\n".join("url: %s\nname: Page %d" % (u, n) for n, u in enumerate(urls)))
        urlwatch = ["urlwatch", "--urls", home + "/urls.yaml", "--config",
                    home + "/urlwatch.yaml", "--cache", home + "/cache.db"]

        results = {}
        steady = {"vantquill": [], "urlwatch": []}
        for label in ("first", "second"):
            results[("vantquill", label)] = timed(check, env, ok=(0, 3))[:2]
            results[("urlwatch", label)] = timed(urlwatch, env)[:2]
        steady["vantquill"].append(results[("vantquill", "second")])
        steady["urlwatch"].append(results[("urlwatch", "second")])
        for _ in range(args.repeat - 1):
            steady["vantquill"].append(timed(check, env, ok=(0, 3))[:2])
            steady["urlwatch"].append(timed(urlwatch, env)[:2])

    server.stdin.close()
    server.wait()
    print("pages: %d of about 47 KB on 127.0.0.1" % args.pages)
    print("%-10s %-7s %10s %10s" % ("tool", "run", "wall s", "cpu s"))
    for (tool, label), (wall, cpu) in sorted(results.items()):
        print("%-10s %-7s %10.3f %10.3f" % (tool, label, wall, cpu))
    for label in ("first", "second"):
        vw, vc = results[("vantquill", label)]
        uw, uc = results[("urlwatch", label)]
        print("%s run: vantquill/urlwatch wall %.3f, cpu %.3f" % (label, vw / uw, vc / uc))
    if args.repeat > 1:
        for name, pick in (("best", min), ("median", statistics.median)):
            vw = pick(w for w, _ in steady["vantquill"])
            vc = pick(c for _, c in steady["vantquill"])
            uw = pick(w for w, _ in steady["urlwatch"])
            uc = pick(c for _, c in steady["urlwatch"])
            print("steady state, %s of %d: vantquill %.3f s wall %.3f s cpu, urlwatch %.3f s wall "
                  "%.3f s cpu; ratio wall %.3f, cpu %.3f" %
                  (name, args.repeat, vw, vc, uw, uc, vw / uw, vc / uc))


if __name__ == "__main__":
    main()
