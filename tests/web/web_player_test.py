#!/usr/bin/python3
"""The web player in a real browser (headless Chromium through chromium-driver).

Serves the built player and a test story on 127.0.0.1, plays the story by
real clicks and keys, and compares the canvas at every click wait with the
frame that rinkaden-headless composed for the same story and answers, pixel
for pixel. Saves on the second scenario from the menu, reloads the page,
loads the slot and checks that the story goes on from that scenario, and that
the looping music is opened, played, restarted and closed as on the headless
backend. C copies the page's text and F12 takes a screenshot. Saves exported
from the page are what rinkaden-import-saves takes, and the page imports them
back; a folder chosen with the folder picker plays, and so does one dropped on
the page. A two-finger tap is the right button (it hides and shows the text
window in a click wait), and F11 asks the browser for full screen.

Exit status: 0 passed, 1 failed, 77 skipped (no chromium or chromedriver).
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:  # reported as a skip
    webdriver = None

CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
WIDTH, MENU_HEIGHT, SCREEN_HEIGHT = 640, 20, 465
SAVE_SLOT_1, LOAD_SLOT_1 = 40003, 40006

# The answers, for the headless reference. The first run saves on the first
# page of seen1.snr; the second loads that slot at its first click wait.
FIRST_RUN = f'click\nchoose 2\nclick\nsleep 3000\nmenu {SAVE_SLOT_1}\nok\nclick\nclick\nclick\n'
SECOND_RUN = f'sleep 3000\nmenu {LOAD_SLOT_1}\nok\nclick\nclick\nclick\n'


# Two fingers that touch and lift together in the middle of the canvas.
TWO_FINGER_TAP = """
var canvas = document.getElementById('screen');
var box = canvas.getBoundingClientRect();
function finger(id) {
  return new Touch({ identifier: id, target: canvas, clientX: box.left + box.width / 2 + id * 8,
                     clientY: box.top + box.height / 2 });
}
var one = finger(1), two = finger(2);
function touch(type, touches, changed) {
  canvas.dispatchEvent(new TouchEvent(type, { touches: touches, targetTouches: touches, changedTouches: changed,
                                              bubbles: true, cancelable: true }));
}
touch('touchstart', [one], [one]);
touch('touchstart', [one, two], [two]);
touch('touchend', [two], [one]);
touch('touchend', [], [two]);
"""

# Drops a folder named "dropped" on the page, holding the files that
# files.txt lists at arguments[0] (fetched into File objects in the page).
DROP_FOLDER = """
var base = arguments[0], done = arguments[arguments.length - 1];
fetch(base + 'files.txt').then(function (response) { return response.text(); }).then(function (list) {
  var names = list.split('\\n').filter(Boolean);
  return Promise.all(names.map(function (name) {
    return fetch(base + name).then(function (response) { return response.blob(); })
      .then(function (blob) { return new File([blob], name); });
  }));
}).then(function (files) {
  var entries = files.map(function (file) {
    return { isFile: true, isDirectory: false, name: file.name,
             file: function (resolve) { resolve(file); } };
  });
  var folder = { isFile: false, isDirectory: true, name: 'dropped', createReader: function () {
    var given = false;
    return { readEntries: function (resolve) {
      var batch = given ? [] : entries;
      given = true;
      resolve(batch);
    } };
  } };
  var drop = new Event('drop', { bubbles: true, cancelable: true });
  Object.defineProperty(drop, 'dataTransfer',
                        { value: { items: [{ webkitGetAsEntry: function () { return folder; } }] } });
  document.body.dispatchEvent(drop);
  done(true);
});
"""

# Records the page's requests for full screen instead of granting them.
WATCH_FULL_SCREEN = """
window.fullScreenRequests = 0;
document.documentElement.requestFullscreen = function () {
  window.fullScreenRequests += 1;
  return Promise.resolve();
};
"""

# A gamepad of the standard mapping, all buttons up, plugged in while the page
# plays; window.padLooks counts the page's looks at it.
PLUG_IN_PAD = """
var buttons = [];
for (var i = 0; i < 17; ++i) buttons.push({ pressed: false, touched: false, value: 0 });
window.testPad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                   buttons: buttons, timestamp: 0 };
window.padLooks = 0;
navigator.getGamepads = function () { window.padLooks += 1; return [window.testPad, null, null, null]; };
var connected = new Event('gamepadconnected');
Object.defineProperty(connected, 'gamepad', { value: window.testPad });
window.dispatchEvent(connected);
"""
PAD_A, PAD_DOWN = 0, 13


class Failure(Exception):
    pass


def read_png_rgb(path):
    """The pixels of an 8-bit RGB PNG (as rinkaden-headless writes them), row by row."""
    data = open(path, 'rb').read()
    width, height, depth, colour = struct.unpack('>IIBB', data[16:26])
    if depth != 8 or colour != 2:
        raise Failure(f'{path}: not 8-bit RGB')
    at, idat = 8, b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        if kind == b'IDAT':
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up, corner = previous[i], previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, b''.join(rows)


def write_ppm(path, width, height, rgb):
    with open(path, 'wb') as out:
        out.write(b'P6 %d %d 255\n' % (width, height) + rgb)


def headless_run(program, story, store, script, work, name):
    """Runs the reference; returns the frame files of its click waits and choices, in order."""
    input_file, trace_file, frames = (os.path.join(work, name + suffix) for suffix in ('.txt', '.jsonl', '-frames'))
    with open(input_file, 'w') as out:
        out.write(script)
    subprocess.run([program, '--input', input_file, '--trace', trace_file, '--frames', frames, '--store', store, story],
                   check=True, stdout=subprocess.DEVNULL)
    events = [json.loads(line) for line in open(trace_file)]
    waits = []
    for event, following in zip(events, events[1:]):
        if event['ev'] in ('clickwait', 'choice') and following['ev'] == 'frame':
            waits.append((event['ev'], os.path.join(frames, following['file'])))
    return waits, events


def audio_course(events):
    """What the music did: open, play and close in order, a run of plays of one piece as one."""
    course = []
    for event in events:
        if event['ev'] != 'audio':
            continue
        step = (event['op'], event['name'], event.get('loop'))
        if not course or course[-1] != step or step[0] != 'play':
            course.append(step)
    return course


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    def __init__(self, user_data):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update', '--disable-sync',
                         '--user-data-dir=' + user_data, '--window-size=1000,800'):
            options.add_argument(argument)
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    def quit(self):
        self.driver.quit()

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def events(self):
        return self.script('return window.rinkaden.events')

    def wait_for(self, what, condition, timeout=30):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        raise Failure(f'timed out waiting for {what}; state {self.script("return window.rinkaden.state")}, '
                      f'events {json.dumps(self.events(), ensure_ascii=False)[:1500]}')

    def waits_seen(self):
        return [e['ev'] for e in self.events() if e['ev'] in ('clickwait', 'choice')]

    def canvas(self):
        return self.driver.find_element(By.ID, 'screen')

    def click(self, button='left'):
        """A real click in the middle of the game's screen."""
        actions = ActionChains(self.driver).move_to_element(self.canvas())
        (actions.context_click() if button == 'right' else actions.click()).perform()

    def keys(self, *steps):
        """Keys pressed in turn; a step is a key, or (modifier, key) held together."""
        for step in steps:
            actions = ActionChains(self.driver)
            if isinstance(step, tuple):
                actions.key_down(step[0]).send_keys(step[1]).key_up(step[0])
            else:
                actions.send_keys(step)
            actions.perform()
            time.sleep(0.05)

    def pad_press(self, button):
        """Presses a button of the pad that PLUG_IN_PAD plugged in and lets it go, each seen by the page."""
        for pressed in (True, False):
            self.script('window.testPad.buttons[arguments[0]].pressed = arguments[1]; window.padLooks = 0;',
                        button, pressed)
            self.wait_for(f'the page to look at pad button {button}', lambda: self.script('return window.padLooks') >= 2)

    def start(self, url):
        self.driver.get(url)
        self.wait_for('the start screen', lambda: self.script('return window.rinkaden.state') == 'start')
        self.click()
        self.wait_for('the story to run', lambda: self.script('return window.rinkaden.state') == 'running')

    def screen_rgb(self):
        """The canvas below the menu bar, as RGB bytes."""
        rgba = base64.b64decode(self.script('return rinkadenPage.pictureBase64()'))
        start = WIDTH * MENU_HEIGHT * 4
        screen = rgba[start:start + WIDTH * SCREEN_HEIGHT * 4]
        return bytes(b for i, b in enumerate(screen) if i % 4 != 3)


def answer_box_with_enter(browser, reference_frame):
    """Waits for a message box over the middle of the screen (the picture there
    is no longer the reference's), then presses Enter: its default button."""
    _, _, reference = read_png_rgb(reference_frame)
    middle = slice(WIDTH * 3 * (SCREEN_HEIGHT // 2 - 8), WIDTH * 3 * (SCREEN_HEIGHT // 2 + 8))
    browser.wait_for('a message box', lambda: browser.screen_rgb()[middle] != reference[middle])
    browser.keys(Keys.ENTER)


def compare_at_wait(browser, index, expected, work, label):
    """Waits for the browser's wait number index (from 0) and compares the canvas with its reference frame."""
    kind, frame = expected[index]
    seen = browser.wait_for(f'{label}: {kind} {index + 1}', lambda: len(browser.waits_seen()) > index and browser.waits_seen())
    if seen[index] != kind:
        raise Failure(f'{label}: wait {index + 1} is a {seen[index]} in the browser, a {kind} in the reference')
    if kind != 'clickwait':
        return  # the reference draws no dialog
    width, height, reference = read_png_rgb(frame)
    shown = browser.screen_rgb()
    if shown != reference:
        different = sum(1 for i in range(0, len(shown), 3) if shown[i:i + 3] != reference[i:i + 3])
        write_ppm(os.path.join(work, f'{label}-{index + 1}-shown.ppm'), width, height, shown)
        write_ppm(os.path.join(work, f'{label}-{index + 1}-expected.ppm'), width, height, reference)
        raise Failure(f'{label}: click wait {index + 1}: {different} pixels differ from {frame} (pictures in {work})')


def run(arguments):
    work = arguments.work
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    site = os.path.join(work, 'site')
    shutil.copytree(arguments.player, site, ignore=shutil.ignore_patterns('demo'))
    story = os.path.join(site, 'test-story')
    subprocess.run([arguments.story_maker, story], check=True)

    store = os.path.join(work, 'store')
    first, _ = headless_run(arguments.headless, story, store, FIRST_RUN, work, 'first')
    second, second_events = headless_run(arguments.headless, story, store, SECOND_RUN, work, 'second')
    if len(first) < 5 or len(second) < 4:
        raise Failure(f'the reference runs stopped early: {first} {second}')

    server = serve(site)
    browser = Browser(tempfile.mkdtemp(dir=work))
    try:
        # The page-end mark is drawn over the canvas only; the comparison leaves it out.
        url = f'http://127.0.0.1:{server.server_port}/?story=test-story/&marker=0'
        browser.start(url)
        # Page one, page two, the choice (the second button, by its digit), the chosen page.
        compare_at_wait(browser, 0, first, work, 'first')
        browser.click()
        compare_at_wait(browser, 1, first, work, 'first')
        browser.click()
        compare_at_wait(browser, 2, first, work, 'first')
        browser.keys('2')
        compare_at_wait(browser, 3, first, work, 'first')
        browser.click()
        # The first page of seen1.snr: save in slot 1 from the menu, and say OK.
        compare_at_wait(browser, 4, first, work, 'first')
        browser.keys((Keys.ALT, 'f'), Keys.ARROW_RIGHT, Keys.ENTER)
        answer_box_with_enter(browser, first[4][1])
        browser.wait_for('the save in the database',
                         lambda: any(e['ev'] == 'store' and e['op'] == 'write' and e['name'] == 'data1'
                                     for e in browser.events()))
        # "Export saves" gives what rinkaden-import-saves reads: the record the headless run saved.
        exported = os.path.join(work, 'exported.reg')
        with open(exported, 'w', newline='') as out:
            out.write(browser.script('return rinkadenPage.savesExport()'))
        imported_store = os.path.join(work, 'imported-store')
        subprocess.run([arguments.import_saves, exported, '--store', imported_store], check=True,
                       stdout=subprocess.DEVNULL)
        record = open(os.path.join(imported_store, 'vask', 'Rinkaden', 'data1'), 'rb').read()
        if record != open(os.path.join(store, 'vask', 'Rinkaden', 'data1'), 'rb').read():
            raise Failure('the exported save is not the record the headless backend saved at the same point')

        # A new visit: the saves are still there, and "import saves" takes an export.
        browser.start(url)
        with open(exported) as export:
            as_slot_3 = export.read().replace('"data1"', '"data3"')
        browser.script('rinkadenPage.importSaves(arguments[0])', as_slot_3)
        done = browser.wait_for('the import', lambda: [e for e in browser.events() if e['ev'] == 'import'])[0]
        if done['slots'] != 1:
            raise Failure(f'the page imported {done["slots"]} slots from the exported save, not 1')
        slot_3 = bytes(browser.script("return Array.from(Module.FS.readFile("
                                      "rinkadenPage.savesFolder() + '/vask/Rinkaden/data3'))"))
        if slot_3 != record:
            raise Failure('slot 3 does not hold the imported record')
        compare_at_wait(browser, 0, second, work, 'second')
        # C copies the page's text (converted from code page 932); F12 takes the screen as a PNG.
        browser.keys('c', Keys.F12)
        copied = browser.wait_for('the copied page', lambda: [e for e in browser.events() if e['ev'] == 'clipboard'])
        if 'こんにちは' not in copied[0]['text']:
            raise Failure(f'C copied {copied[0]["text"]!r}, not the page')
        browser.wait_for('the screenshot', lambda: any(e['ev'] == 'screenshot' for e in browser.events()))
        browser.keys((Keys.ALT, 'f'), Keys.ARROW_DOWN, Keys.ARROW_RIGHT, Keys.ENTER)
        answer_box_with_enter(browser, second[0][1])
        browser.wait_for('the load', lambda: any(e['ev'] == 'store' and e['op'] == 'read' for e in browser.events()))
        for index in range(1, len(second)):
            compare_at_wait(browser, index, second, work, 'second')
            browser.click()
        # The engine's word that the scenario has ended, answered with Enter.
        answer_box_with_enter(browser, second[-1][1])
        end = browser.wait_for('the end', lambda: [e for e in browser.events() if e['ev'] == 'end'])[0]
        if end['scenario'] != 'seen1.snr' or end['result'] != 1:
            raise Failure(f'the story ended in {end["scenario"]} with {end["result"]}, not at the end of seen1.snr')

        events = browser.events()
        expected_course, course = audio_course(second_events), audio_course(events)
        if course != expected_course:
            raise Failure(f'music: {course}, where the headless backend did {expected_course}')
        plays = [(e['device'], e['t']) for e in events if e['ev'] == 'audio' and e['op'] == 'play']
        if len(plays) < 3:
            raise Failure(f'the looping piece did not start again on its end: plays at {plays}')

        # A game folder from this machine through the folder picker: it plays from its beginning.
        browser.driver.find_element(By.ID, 'folder').send_keys(story)
        browser.wait_for('the chosen folder to play',
                         lambda: browser.script('return window.rinkaden.state') == 'running' and browser.waits_seen())
        compare_at_wait(browser, 0, first, work, 'chosen')

        # A two-finger tap is the right button: it hides the text window and
        # the wait goes on; a second one shows it again.
        _, _, page_one = read_png_rgb(first[0][1])
        browser.script(TWO_FINGER_TAP)
        browser.wait_for('the text window to hide', lambda: browser.screen_rgb() != page_one)
        browser.script(TWO_FINGER_TAP)
        browser.wait_for('the text window to show again', lambda: browser.screen_rgb() == page_one)
        if browser.waits_seen() != ['clickwait']:
            raise Failure(f'two-finger taps ended the click wait: waits {browser.waits_seen()}')

        # F11 asks the browser for full screen (from the key's own event, as browsers demand).
        browser.script(WATCH_FULL_SCREEN)
        browser.keys(Keys.F11)
        browser.wait_for('the full screen request', lambda: browser.script('return window.fullScreenRequests') == 1)

        # A game folder dropped on the page plays from its beginning, in place of the story playing.
        browser.script("window.rinkaden.events.push({ ev: 'before the drop' })")
        browser.driver.execute_async_script(DROP_FOLDER, f'http://127.0.0.1:{server.server_port}/test-story/')
        browser.wait_for('the dropped folder to play',
                         lambda: browser.script('return window.rinkaden.state') == 'running' and
                         all(e['ev'] != 'before the drop' for e in browser.events()) and browser.waits_seen())
        compare_at_wait(browser, 0, first, work, 'dropped')
        if browser.script('return rinkadenPage.savesFolder()') != '/saves/' + 'folder%3Adropped':
            raise Failure(f'the dropped folder keeps its saves in {browser.script("return rinkadenPage.savesFolder()")}')

        # A gamepad plugged in while playing: A turns the page; in the choice
        # the d-pad moves to the second option and A chooses it.
        browser.script(PLUG_IN_PAD)
        browser.pad_press(PAD_A)
        compare_at_wait(browser, 1, first, work, 'pad')
        browser.click()
        compare_at_wait(browser, 2, first, work, 'pad')
        browser.pad_press(PAD_DOWN)
        browser.pad_press(PAD_A)
        chosen = browser.wait_for('the choice by pad', lambda: [e for e in browser.events() if e['ev'] == 'chosen'])
        if chosen[0]['index'] != 2:
            raise Failure(f'the d-pad and A chose option {chosen[0]["index"]}, not the second')
        compare_at_wait(browser, 3, first, work, 'pad')
        gaps = [b[1] - a[1] for a, b in zip(plays, plays[1:]) if a[0] == b[0]]
        print(f'web_player: passed; the loop restarted {len(plays) - 1} times, every {min(gaps)} to {max(gaps)} ms '
              f'(the piece lasts 250 ms)')
    finally:
        browser.quit()
        server.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--player', required=True, help='the built web player folder (build-web/web)')
    parser.add_argument('--headless', required=True, help='rinkaden-headless')
    parser.add_argument('--story-maker', required=True, help='web_test_story')
    parser.add_argument('--import-saves', required=True, help='rinkaden-import-saves')
    parser.add_argument('--work', required=True, help='a folder for the test story, references and pictures')
    arguments = parser.parse_args()
    if not (os.path.exists(CHROMIUM) and os.path.exists(CHROMEDRIVER)):
        print('web_player: skipped: chromium and chromium-driver are not installed')
        return 77
    if webdriver is None:
        print('web_player: skipped: python3-selenium is not installed')
        return 77
    if not os.path.exists(os.path.join(arguments.player, 'index.html')):
        print(f'web_player: no web player in {arguments.player}: run scripts/web.sh', file=sys.stderr)
        return 1
    try:
        run(arguments)
    except Failure as failure:
        print(f'web_player: FAILED: {failure}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
