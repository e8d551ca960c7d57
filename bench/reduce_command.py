#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark
# SPDX-License-Identifier: GPL-3.0-or-later
"""`vantquill --reduce --mechanism N file://PAGE` as the user waits for it, per page.

Each run is a fresh process reading a page file: fetching, decoding the UTF-8 bytes, reducing
and writing the result to a file. The time of the same command on a page of a few bytes (the
process start) is subtracted, and the speed is given in MB/s (10^6 bytes) of the page's UTF-8
bytes. Peak memory is the process's maximum resident set size (wait4), in MB.

Pages, written to a temporary folder:
  english      8 MiB of the real pages of the shared corpus, one after another (feed links
               and the "Last updated:" marker defused, so that the whole page is reduced and
               nothing is fetched)
  hindi, vietnamese, chinese, arabic
               8 MiB of generated news: paragraphs with links, images and dates
  hostile      pages of one short unit repeated up to 20 MiB, the fetch's cap: combining
               marks after markers, letters that fold to several letters, markers that never
               close

With --cpu the time counted is the process's processor time (user and system, wait4) instead
of the time that passes: on a machine that others load, it tells builds apart where the time
that passes mostly measures the load.

With several --binary options the binaries run by turns (page by page, run by run) and their
outputs are compared: a difference is reported and makes the script fail.

Usage: reduce_command.py [--binary PATH ...] [--runs 5] [--mechanism 0] [--only NAME ...]
                         [--corpus DIR] [--keep DIR] [--cpu]
"""

import argparse
import hashlib
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1024 * 1024
NEWS_SIZE = 8 * MIB
HOSTILE_SIZE = 20 * MIB

HINDI = (
    "भारत सरकार ने प्रधानमंत्री नई दिल्ली में कहा कि राष्ट्रीय विकास योजना के तहत ज़िले "
    "स्कूल छात्रों क्षेत्र शिक्षा स्वास्थ्य और है मुंबई किसानों फ़सल बारिश प्रदेश "
    "मुख्यमंत्री सड़क अस्पताल ख़बर चुनाव पार्टी उम्मीदवार विश्वविद्यालय परीक्षा "
    "अंतरराष्ट्रीय क्रिकेट टीम जीत"
).split()
VIETNAMESE = (
    "Việt Nam thành phố Hồ Chí Minh người dân được những chính phủ kinh tế phát triển "
    "tiếng Hà Nội đường nước học sinh trường mới ngày năm của và trong các đã cho với "
    "bóng đá đội tuyển thắng quốc hội bầu cử giáo dục bệnh viện nông dân mưa lũ"
).split()
CHINESE = (
    "中国 国务院 总理 北京 上海 经济 发展 记者 报道 政府 表示 城市 居民 交通 教育 学校 学生 "
    "医院 医疗 农民 天气 暴雨 足球 比赛 胜利 科技 公司 市场 价格 增长 国际 合作 会议 新闻"
).split()
ARABIC = (
    "الحكومة رئيس الوزراء القاهرة دبي قال إن الاقتصاد التنمية الوطنية مدينة السكان المدارس "
    "الطلاب التعليم الصحة المستشفى المزارعين الأمطار الطقس كرة القدم المنتخب فوز الانتخابات "
    "البرلمان المرشح الجامعة الامتحانات الدولية الأخبار العاجلة"
).split()

# Per script: words, the separator after a word, a comma, digits for dates, a title.
SCRIPTS = {
    "hindi": (HINDI, " ", ", ", "0123456789", "समाचार - आज की ख़बरें"),
    "vietnamese": (VIETNAMESE, " ", ", ", "0123456789", "Tin tức - Báo điện tử"),
    "chinese": (CHINESE, "", "，", "0123456789", "新闻 - 今日要闻"),
    "arabic": (ARABIC, " ", "، ", "٠١٢٣٤٥٦٧٨٩", "الأخبار - أخبار اليوم"),
}

HOSTILE = [
    ("'<' and a mark", "<\u0301"),
    ("'<img' and a mark", "<img\u0301"),
    ("'<!--' and a mark", "<!--\u0301"),
    ("'<script' and a mark", "<script\u0301 "),
    ("marks alone", "\u0301\u0323"),
    ("'e' and two marks", "e\u0323\u0301 "),
    ("ligatures", "\ufb06\ufb01\ufb00 "),
    ("sharp s and '<'", "\u00df<"),
    ("'Apple \ufb06ock<'", "Apple \ufb06ock<"),
    ("Kelvin sign and '<'", "\u212a<"),
    ("'<!-- ad' and a mark", "<!-- ad --> \u0301"),
    ("ad comment, mark, comment", "<!-- banner -->\u0301<!-- x -->"),
    ("unclosed comments", "<!--text of a page"),
    ("digits and blanks", "1 23 456 7890 "),
]


def numerals(value, digits):
    return "".join(digits[int(d)] for d in str(value))


def news_page(name):
    words, gap, comma, digits, title = SCRIPTS[name]
    rng = random.Random(11)
    parts = [
        '<html><head><meta charset="utf-8"><title>%s</title>'
        "<script>var slot = 17;</script></head><body>\n" % title
    ]
    size = len(parts[0].encode())
    i = 0
    while size < NEWS_SIZE:
        p = ["<p>"]
        for k in range(40):
            if k == 17:
                p.append(
                    '<a href="/khabar/%d.html">%s%s%s</a> '
                    % (rng.randrange(100000), rng.choice(words), gap or " ", rng.choice(words))
                )
                continue
            p.append(rng.choice(words))
            p.append(comma if k % 9 == 8 else gap)
        if i % 4 == 0:
            p.append(
                "%s/%s/%s "
                % (
                    numerals(rng.randrange(1, 29), digits),
                    numerals(rng.randrange(1, 13), digits),
                    numerals(2026, digits),
                )
            )
        p.append("</p>\n")
        if i % 3 == 0:
            p.append('<img src="/chitra/%d.jpg" alt="%s">\n' % (rng.randrange(100000), rng.choice(words)))
        if i % 10 == 0:
            p.append("<!-- ad slot %d --><div>%s</div><!-- end slot -->\n" % (i, rng.choice(words)))
        piece = "".join(p)
        parts.append(piece)
        size += len(piece.encode())
        i += 1
    return "".join(parts).encode()[:NEWS_SIZE].decode("utf-8", "ignore").encode()


def english_page(corpus):
    names = sorted(n for n in os.listdir(corpus) if n.endswith(".html"))
    if not names:
        sys.exit("no pages in %s" % corpus)
    out = bytearray()
    while len(out) < NEWS_SIZE:
        for name in names:
            with open(os.path.join(corpus, name), "rb") as f:
                data = f.read()
            if data.startswith(b"\xef\xbb\xbf"):
                data = data[3:]
            out += data
            if len(out) >= NEWS_SIZE:
                break
    text = bytes(out[:NEWS_SIZE]).decode("utf-8", "ignore")
    # A feed link would make the check fetch the feed; "Last updated:" cuts the page to a line.
    low = text.lower()
    for marker, harmless in (('rel="alternate"', 'rel="x"'), ("last updated:", "last updated-")):
        pieces = []
        at = 0
        while True:
            hit = low.find(marker, at)
            if hit < 0:
                break
            pieces.append(text[at:hit])
            pieces.append(harmless)
            at = hit + len(marker)
        pieces.append(text[at:])
        text = "".join(pieces)
        low = text.lower()
    return text.encode()


def hostile_page(unit):
    encoded = unit.encode()
    return encoded * (HOSTILE_SIZE // len(encoded))


def write_pages(folder, corpus, only):
    """Writes the pages to folder and lists them: name, path and size, one a line."""
    pages = [("english", lambda: english_page(corpus))]
    pages += [(name, lambda name=name: news_page(name)) for name in SCRIPTS]
    pages += [("hostile: " + name, lambda unit=unit: hostile_page(unit)) for name, unit in HOSTILE]
    if only:
        pages = [p for p in pages if any(o in p[0] for o in only)]
    for k, (name, make) in enumerate(pages):
        path = os.path.join(folder, "page-%02d.html" % k)
        data = make()
        with open(path, "wb") as f:
            f.write(data)
        print("%s\t%s\t%d" % (name, path, len(data)))


def run_once(binary, page, mechanism, out_path, cpu=False):
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        child = subprocess.Popen(
            [binary, "--reduce", "--mechanism", str(mechanism), "file://" + page],
            stdout=out,
            stderr=subprocess.PIPE,
        )
        _, status, usage = os.wait4(child.pid, 0)
        took = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        err = child.stderr.read()
        child.stderr.close()
    if child.returncode != 0:
        sys.exit("%s failed on %s: %s" % (binary, page, err.decode(errors="replace")))
    with open(out_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    if cpu:
        took = usage.ru_utime + usage.ru_stime
    return took, usage.ru_maxrss / 1024.0 * 1.048576, digest


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--binary", action="append", help="vantquill to run (repeatable)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--mechanism", type=int, default=0)
    parser.add_argument("--only", action="append", help="pages whose name holds this")
    parser.add_argument("--corpus", default="/work/shared/corpus/real-pages")
    parser.add_argument("--keep", help="write the pages here and keep them")
    parser.add_argument("--cpu", action="store_true", help="count processor time, not time passed")
    parser.add_argument("--write-pages", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.write_pages:
        write_pages(args.write_pages, args.corpus, args.only)
        return
    binaries = args.binary or [os.path.join(here, "..", "build", "app", "vantquill")]
    binaries = [os.path.abspath(b) for b in binaries]

    with tempfile.TemporaryDirectory() as tmp:
        folder = args.keep or tmp
        os.makedirs(folder, exist_ok=True)
        # The pages are made by a child process: a child's peak memory counts that of the
        # process it was forked from.
        command = [sys.executable, os.path.abspath(__file__), "--write-pages", folder,
                   "--corpus", args.corpus]
        for only in args.only or []:
            command += ["--only", only]
        listing = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout
        files = []
        for line in listing.splitlines():
            name, path, size = line.split("\t")
            files.append((name, path, int(size)))
        start_page = os.path.join(folder, "start.html")
        with open(start_page, "wb") as f:
            f.write(b"<p>x</p>")
        out_path = os.path.join(tmp, "out")

        starts = {b: [] for b in binaries}
        times = {(b, p): [] for b in binaries for _, p, _ in files}
        peaks = {(b, p): 0.0 for b in binaries for _, p, _ in files}
        digests = {}
        for _ in range(args.runs):
            for binary in binaries:
                starts[binary].append(run_once(binary, start_page, args.mechanism, out_path, args.cpu)[0])
            for name, path, _ in files:
                for binary in binaries:
                    took, peak, digest = run_once(binary, path, args.mechanism, out_path, args.cpu)
                    times[(binary, path)].append(took)
                    peaks[(binary, path)] = max(peaks[(binary, path)], peak)
                    if digests.setdefault(path, digest) != digest:
                        sys.exit("outputs differ on %s (%s)" % (name, binary))

        start = {b: statistics.median(starts[b]) for b in binaries}
        print("mechanism %d, %d runs by turns, medians of %s; process start subtracted (%s)"
              % (args.mechanism, args.runs, "processor time" if args.cpu else "time passed",
                 ", ".join("%.1f ms" % (start[b] * 1e3) for b in binaries)))
        for k, b in enumerate(binaries):
            print("  [%d] %s" % (k, b))
        header = "%-34s %9s" % ("page", "MB")
        for k in range(len(binaries)):
            header += "  %9s %8s" % ("[%d] MB/s" % k, "peak MB")
        print(header)
        for name, path, size in files:
            line = "%-34s %9.1f" % (name, size / 1e6)
            for b in binaries:
                took = max(statistics.median(times[(b, path)]) - start[b], 1e-6)
                line += "  %9.0f %8.0f" % (size / 1e6 / took, peaks[(b, path)])
            print(line)
        if len(binaries) > 1:
            print("outputs identical across binaries")


if __name__ == "__main__":
    main()
