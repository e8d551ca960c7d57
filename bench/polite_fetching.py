#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a steady-state check cycle costs the servers and the clock: `vantquill --check`
beside urlwatch over the same local pages.

bench_conditional_server serves pages that do not change between cycles, with ETag and
Last-Modified, answering 304 to a request naming them, gzip-compressed on request, keeping
connections open, spread over several hosts (127.0.0.1, 127.0.0.2, ...) and optionally slow
(a delay before each answer). Each tool checks all pages once to fill its store; the cycles
after that are the steady state of a periodic check, and for each the server counts the
requests, the 304 answers, the bytes it wrote and the connections opened. Wall time and the
CPU time of the tool's process are measured around each run; the figures printed are the
medians over --repeat steady-state cycles, beside the bytes of the first (filling) cycle.
Each `vantquill --check` is a new process, so its connections are those of one cycle.

Scenarios: 200 pages on one host answering at once; 100 pages on ten hosts answering after
100 ms, with Vantquill checking one page after another (the default) and ten at once
("Check up to 10 pages at once"). urlwatch runs with its defaults.

Usage: polite_fetching.py BUILD_DIR [--repeat 3]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SCENARIOS = [
    # name, pages, hosts, delay in ms, Vantquill's pages at once
    ("200 pages, 1 host, no delay", 200, 1, 0, [1]),
    ("100 pages, 10 hosts, 100 ms delay", 100, 10, 100, [1, 10]),
]


def timed(command, env, stdin=None, ok=(0,)):
    before = os.times()
    start = time.monotonic()
    process = subprocess.run(command, env=env, input=stdin, capture_output=True)
    wall = time.monotonic() - start
    after = os.times()
    cpu = (after.children_user - before.children_user) + \
        (after.children_system - before.children_system)
    if process.returncode not in ok:
        sys.exit("%s failed (%d): %s" % (command[0], process.returncode,
                                         process.stderr.decode(errors="replace")))
    return wall, cpu


class Server:
    def __init__(self, program, pages, hosts, delay):
        self.process = subprocess.Popen([program, str(pages), str(hosts), str(delay)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.hosts = [self.process.stdout.readline().strip() for _ in range(hosts)]

    def counts(self):
        """The server's counts since the last call."""
        self.process.stdin.write("\n")
        self.process.stdin.flush()
        words = self.process.stdout.readline().split()
        return {words[i]: int(words[i + 1]) for i in range(0, len(words), 2)}

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def environment(home):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
               XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache", LC_ALL="C.UTF-8")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # never hand over to a running application
    env.pop("DISPLAY", None)
    for name in ("http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                 "ALL_PROXY"):
        env.pop(name, None)
    return env


def measure(server, command, env, repeat, ok):
    server.counts()
    timed(command, env, ok=ok)  # fills the store
    first = server.counts()
    runs = []
    for _ in range(repeat):
        wall, cpu = timed(command, env, ok=ok)
        runs.append(dict(server.counts(), wall=wall, cpu=cpu))
    result = {key: statistics.median(run[key] for run in runs) for key in runs[0]}
    result["first bytes"] = first["bytes"]
    return result


def vantquill_command(vantquill, urls, home, at_once):
    env = environment(home)
    os.makedirs(home + "/config/Quillmark", exist_ok=True)
    with open(home + "/config/Quillmark/Vantquill.conf", "w") as f:
        f.write("[General]\nSimultaneousChecksPref=%d\n" % at_once)
    timed([vantquill, "--add-urls"], env, ("\n".join(urls) + "\n").encode())
    # The list keeps its default watcher, which points off this machine and fails at once
    # (the network is closed); --check then exits with 3.
    return [vantquill, "--check"], env


def urlwatch_command(urls, home):
    with open(home + "/urls.yaml", "w") as f:
        f.write("\n---\n".join("url: %s\nname: Page %d" % (u, n) for n, u in enumerate(urls)))
    return ["urlwatch", "--urls", home + "/urls.yaml", "--config", home + "/urlwatch.yaml",
            "--cache", home + "/cache.db"], environment(home)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    vantquill = os.path.join(args.build, "app", "vantquill")
    program = os.path.join(args.build, "bench", "bench_conditional_server")
    if not shutil.which("urlwatch"):
        sys.exit("urlwatch is not installed (scripts/install-deps.sh urlwatch)")

    print("steady-state cycle, median of %d; pages of about 45 KB (7 KB gzip-compressed), "
          "unchanged" % args.repeat)
    print("%-36s %-14s %8s %8s %9s %6s %10s %6s %12s" %
          ("scenario", "tool", "wall s", "cpu s", "requests", "304", "bytes", "conns",
           "first bytes"))
    for name, pages, hosts, delay, at_once_list in SCENARIOS:
        server = Server(program, pages, hosts, delay)
        urls = ["http://%s/page?%d" % (server.hosts[n % hosts], n) for n in range(pages)]
        rows = []
        for at_once in at_once_list:
            with tempfile.TemporaryDirectory() as home:
                command, env = vantquill_command(vantquill, urls, home, at_once)
                rows.append(("vantquill N=%d" % at_once,
                             measure(server, command, env, args.repeat, (0, 3))))
        with tempfile.TemporaryDirectory() as home:
            command, env = urlwatch_command(urls, home)
            rows.append(("urlwatch", measure(server, command, env, args.repeat, (0,))))
        server.close()
        for tool, row in rows:
            print("%-36s %-14s %8.3f %8.3f %9d %6d %10d %6d %12d" %
                  (name, tool, row["wall"], row["cpu"], row["requests"], row["not-modified"],
                   row["bytes"], row["connections"], row["first bytes"]))


if __name__ == "__main__":
    main()
