#!/usr/bin/env python3
"""`vantquill --check` beside urlwatch over the same 200 local pages, in one run.

A local server (a thread of this script) serves about 45 KB pages with a visit counter, a
rotating advertisement block and a time stamp, so every fetch differs in the parts a page
watcher should ignore. Each tool checks all pages twice: the first run fills its store, the
second is the steady state of a periodic check. Wall time and the CPU time of the tool's
process tree (user + system, from wait4) are printed with their ratios.

Usage: check_vs_urlwatch.py PATH/TO/vantquill [--pages 200]
"""

import argparse
import http.server
import os
import random
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

WORDS = ("river quill lantern harbour meadow copper signal garden winter orchard "
         "thunder velvet pepper marble canyon ember glacier saffron willow beacon").split()


def article(n):
    rng = random.Random(n)
    parts = []
    for paragraph in range(60):
        sentence = " ".join(rng.choice(WORDS) for _ in range(110))
        parts.append("<p class=\"body\">%s.</p>\n" % sentence.capitalize())
    return "".join(parts)


class Pages:
    # The article text is made once; only the small varying parts are formatted per request,
    # so the server is not what either tool waits for.
    def __init__(self, count):
        self.bodies = [("<h1>Article %d</h1>\n%s" % (n, article(n))).encode() for n in range(count)]
        self.visits = 0
        self.lock = threading.Lock()

    def page(self, n):
        with self.lock:
            self.visits += 1
            visits = self.visits
        ad = random.choice(["Buy copper pans", "Cheap flights to Oslo", "New phones, low prices",
                            "Learn the violin", "Garden tools sale"])
        head = ("<html><head><title>Page %d</title>"
                "<script>var t = %d;</script></head><body>\n"
                "<div id=\"counter\">Visitors: %d</div>\n"
                "<!-- ad --><div class=\"ad\">%s, only %d.99</div><!-- end ad -->\n" %
                (n, visits, visits, ad, random.randint(10, 99))).encode()
        tail = ("<p>Served at %d.%06d</p></body></html>\n" %
                (int(time.time()), random.randint(0, 999999))).encode()
        return head + self.bodies[n] + tail


def serve(pages):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        disable_nagle_algorithm = True

        def do_GET(self):
            try:
                n = int(self.path.rsplit("/", 1)[-1])
                body = pages.page(n)
                status = b"200 OK"
            except (ValueError, IndexError):
                body = b"not found"
                status = b"404 Not Found"
            # One write per response: no small segments waiting for delayed acknowledgements.
            self.wfile.write(b"HTTP/1.1 " + status + b"\r\nContent-Type: text/html; charset=utf-8"
                             b"\r\nContent-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)

        def log_message(self, *args):
            pass

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def run(command, env, stdin=None):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = process.communicate(stdin)
    # communicate() reaps the child; its rusage comes from the children's totals.
    wall = time.monotonic() - start
    return wall, process.returncode, out, err


def timed(command, env, stdin=None):
    before = os.times()
    wall, code, out, err = run(command, env, stdin)
    after = os.times()
    cpu = (after.children_user - before.children_user) + \
        (after.children_system - before.children_system)
    if code != 0:
        sys.exit("%s failed (%d): %s" % (command[0], code, err.decode(errors="replace")))
    return wall, cpu, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vantquill")
    parser.add_argument("--pages", type=int, default=200)
    args = parser.parse_args()
    if not shutil.which("urlwatch"):
        sys.exit("urlwatch is not installed (scripts/install-deps.sh urlwatch)")

    pages = Pages(args.pages)
    server = serve(pages)
    base = "http://127.0.0.1:%d/page/" % server.server_address[1]
    urls = [base + str(n) for n in range(args.pages)]
    size = len(pages.page(0))

    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
                   XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache", LC_ALL="C.UTF-8")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # never hand over to a running application
        env.pop("DISPLAY", None)

        timed([args.vantquill, "--add-urls"], env, ("\n".join(urls) + "\n").encode())
        listed = timed([args.vantquill, "--list"], env)[2].decode().splitlines()
        # The default watcher of an empty list is dropped: only the local pages are checked.
        if len(listed) != args.pages + 1:
            print("note: the list holds %d watchers" % len(listed))

        with open(home + "/urls.yaml", "w") as f:
            f.write("\n---\n".join("url: %s\nname: Page %d" % (u, n) for n, u in enumerate(urls)))
        urlwatch = ["urlwatch", "--urls", home + "/urls.yaml", "--config",
                    home + "/urlwatch.yaml", "--cache", home + "/cache.db"]

        results = {}
        for label in ("first", "second"):
            results[("vantquill", label)] = timed([args.vantquill, "--check"], env)[:2]
            results[("urlwatch", label)] = timed(urlwatch, env)[:2]

    print("pages: %d of about %d KB on 127.0.0.1; %d requests served" %
          (args.pages, size // 1024, pages.visits))
    print("%-10s %-7s %10s %10s" % ("tool", "run", "wall s", "cpu s"))
    for (tool, label), (wall, cpu) in sorted(results.items()):
        print("%-10s %-7s %10.3f %10.3f" % (tool, label, wall, cpu))
    for label in ("first", "second"):
        vw, vc = results[("vantquill", label)]
        uw, uc = results[("urlwatch", label)]
        print("%s run: vantquill/urlwatch wall %.3f, cpu %.3f" % (label, vw / uw, vc / uc))


if __name__ == "__main__":
    main()
