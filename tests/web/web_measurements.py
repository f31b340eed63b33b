#!/usr/bin/python3
"""Figures of the web player in headless Chromium, on the demo story (not a test).

    /usr/bin/python3 tests/web/web_measurements.py build-web/web

Prints: the page's files gzip-compressed as a web server would send them
(without the demo); the time from opening the page (a click at once) to the
demo's first picture on the canvas; the CPU of the page's renderer process
while the demo waits for a click (with music, without, and once the browser's
own work has settled); how often the canvas changes while a page is
typed at the slow speed.
"""
import functools
import gzip
import http.server
import os
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_player_test import Browser, QuietHandler  # noqa: E402

# Wraps the page's present: the time of each, its rectangle, and when the
# screen first shows something other than black (the demo's first picture).
WATCH_PRESENTS = """
window.presents = [];
var present = rinkadenPage.present;
var canvas = document.getElementById('screen').getContext('2d');
rinkadenPage.present = function (heap, rgba, w, h, x, y, rw, rh) {
  present.apply(this, arguments);
  window.presents.push([performance.now(), x, y, rw, rh]);
  if (!window.firstPicture && y + rh > 20) {
    var p = canvas.getImageData(0, 20, 640, 465).data;
    for (var i = 0; i < p.length; i += 4 * 97) if (p[i] | p[i + 1] | p[i + 2]) { window.firstPicture = performance.now(); break; }
  }
};
"""


def descendants(root):
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as stat:
                    parent = int(stat.read().rsplit(')', 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_seconds(pid):
    with open(f'/proc/{pid}/stat') as stat:
        fields = stat.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def renderers(driver_pid):
    pids = []
    for pid in descendants(driver_pid):
        try:
            if b'--type=renderer' in open(f'/proc/{pid}/cmdline', 'rb').read():
                pids.append(pid)
        except OSError:
            pass
    return pids


def measure_cpu(browser, what):
    pids = renderers(browser.driver.service.process.pid)
    everything = descendants(browser.driver.service.process.pid)
    start = {pid: cpu_seconds(pid) for pid in everything}
    began = time.monotonic()
    time.sleep(10)
    seconds = time.monotonic() - began
    used = {pid: cpu_seconds(pid) - start[pid] for pid in everything if os.path.exists(f'/proc/{pid}')}
    renderer = sum(used.get(pid, 0) for pid in pids) / seconds * 100
    print(f'{what} renderer {renderer:.2f} % of one core; Chromium in all {sum(used.values()) / seconds * 100:.2f} %')


def main():
    player = sys.argv[1] if len(sys.argv) > 1 else 'build-web/web'
    total = 0
    for name in ('index.html', 'player.js', 'rinkaden.js', 'rinkaden.wasm'):
        size = len(gzip.compress(open(os.path.join(player, name), 'rb').read(), 6))
        total += size
        print(f'{name:14} {size / 1024:8.1f} KB gzip')
    print(f'{"page, in all":14} {total / 1024:8.1f} KB gzip (target at most 1.5 MB)')

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(QuietHandler, directory=player))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f'http://127.0.0.1:{server.server_port}/'
    firsts = []
    for _ in range(3):
        browser = Browser(tempfile.mkdtemp())
        try:
            browser.driver.get(url)
            browser.script(WATCH_PRESENTS)
            browser.click()
            first = browser.wait_for('the first picture', lambda: browser.script('return window.firstPicture'))
            firsts.append(first / 1000)
        finally:
            browser.quit()
    print(f'opening the page to the demo\'s first picture: median {statistics.median(firsts):.3f} s '
          f'({", ".join(f"{f:.3f}" for f in firsts)}; target under 1 s)')

    browser = Browser(tempfile.mkdtemp())
    try:
        browser.driver.get(url)
        browser.script(WATCH_PRESENTS)
        browser.click()
        browser.wait_for('the first click wait', lambda: 'clickwait' in browser.waits_seen(), timeout=60)
        # The page typed before that wait: canvas updates (one or more
        # rectangles at one moment) while its last characters came.
        presents = browser.script('return window.presents')
        batches = []
        for present in presents:
            if batches and present[0] - batches[-1][-1][0] < 2:
                batches[-1].append(present)
            else:
                batches.append([present])
        typing = [b for b in batches if all(p[3] <= 32 and p[4] <= 16 for p in b)][-30:]
        gaps = [b[0][0] - a[0][0] for a, b in zip(typing, typing[1:])]
        if gaps:
            print(f'while typing at the slow speed: canvas updates {statistics.median(gaps):.1f} ms apart '
                  f'(median of the last {len(gaps)}; least {min(gaps):.1f} ms, most {max(gaps):.1f} ms), '
                  f'one character each')
        measure_cpu(browser, 'CPU in a click wait, music playing:')
        # Music off (Alt+M, Down, Enter), as in the desktop's measurement, which plays none.
        from selenium.webdriver.common.keys import Keys
        browser.keys((Keys.ALT, 'm'), Keys.ARROW_DOWN, Keys.ENTER)
        browser.wait_for('the music to stop', lambda: [e for e in browser.events()
                                                      if e['ev'] == 'audio' and e['op'] == 'close'])
        time.sleep(1)
        measure_cpu(browser, 'CPU in a click wait, music off:  ')
        # The browser's own work after the music stops (the audio context
        # resting, background compiling) settles within the first window.
        measure_cpu(browser, 'CPU in a click wait, music off, settled:')
    finally:
        browser.quit()
        server.shutdown()


if __name__ == '__main__':
    main()
