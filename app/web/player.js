// The page around the web player: the canvas, the start screen, input,
// Web Audio, the story's files and the saves' database. The program
// (rinkaden.js, through platform/web/page_library.js) calls into
// window.rinkadenPage; automation reads window.rinkaden.
'use strict';

(function () {
  var WIDTH = 640, HEIGHT = 485;  // the menu bar and the 640 x 465 screen
  var Input = { MouseMove: 1, MouseDown: 2, MouseUp: 3, Wheel: 4, KeyDown: 5, KeyUp: 6,
                FocusLost: 7, Quit: 8, PieceEnded: 9, PointerLeft: 10, ImportSaves: 11,
                PadDown: 12, PadUp: 13 };
  var KEY_ALT = 1, KEY_REPEAT = 2;
  // Keys whose browser meaning would get in the way of the game's.
  var OWN_KEYS = [9, 13, 17, 18, 27, 32, 33, 34, 37, 38, 39, 40, 115, 121, 122, 123];

  window.rinkaden = { events: [], state: 'start' };

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var inputs = [];
  var waker = null, wakeTimer = 0;
  var storyStart = performance.now();
  var audio = null;
  var sounds = new Map(), nextSound = 1;
  // Every sound goes through one gain node, the music volume (0 to 1).
  var musicGain = null, musicLevel = 1;
  var started = false, startResolve = null;
  var running = false;
  var pendingStory = null, pendingResolve = null;
  var savesFolder = '', syncing = Promise.resolve();
  var storyCount = 0;

  function setState(state) {
    window.rinkaden.state = state;
    document.body.dataset.state = state;
  }

  // The largest whole scale that fits the page, nearest-neighbour.
  function fitCanvas() {
    var bar = document.getElementById('bar');
    var room = window.innerHeight - (document.fullscreenElement ? 0 : bar.offsetHeight);
    var scale = Math.max(1, Math.min(Math.floor(window.innerWidth / WIDTH), Math.floor(room / HEIGHT)));
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
  }

  function drawStartScreen(text) {
    context.fillStyle = '#000';
    context.fillRect(0, 0, WIDTH, HEIGHT);
    context.fillStyle = '#ddd';
    context.font = '20px sans-serif';
    context.textAlign = 'center';
    context.fillText(text, WIDTH / 2, HEIGHT / 2);
  }

  // Audio rests while nothing plays: a running context renders silence on
  // its own thread. A second's grace keeps a looping piece's restart quick.
  var restTimer = 0;
  function wakeAudio() {
    clearTimeout(restTimer);
    if (audio.state === 'suspended') audio.resume();
  }
  function restAudioSoon() {
    clearTimeout(restTimer);
    restTimer = setTimeout(function () {
      var playing = false;
      sounds.forEach(function (sound) { playing = playing || sound.source !== null; });
      if (!playing && audio) audio.suspend();
    }, 1000);
  }

  // Input ---------------------------------------------------------------------

  function queue(kind, a, b, c) {
    inputs.push([kind, a | 0, b | 0, c | 0]);
    if (waker) wake();
  }

  function wake() {
    var resume = waker;
    waker = null;
    clearTimeout(wakeTimer);
    if (resume) resume();
  }

  function pictureXY(event) {
    var rect = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - rect.left) * WIDTH / rect.width),
            Math.floor((event.clientY - rect.top) * HEIGHT / rect.height)];
  }

  function firstGesture() {
    if (started) return;
    started = true;
    try {
      audio = new (window.AudioContext || window.webkitAudioContext)();
      audio.resume();
    } catch (e) {
      audio = null;
    }
    if (startResolve) startResolve();
  }

  canvas.addEventListener('mousedown', function (event) {
    event.preventDefault();
    if (!started) { firstGesture(); return; }
    if (event.button !== 0 && event.button !== 2) return;
    var p = pictureXY(event);
    queue(Input.MouseDown, p[0], p[1], event.button);
  });
  window.addEventListener('mouseup', function (event) {
    if (!running || (event.button !== 0 && event.button !== 2)) return;
    var p = pictureXY(event);
    queue(Input.MouseUp, p[0], p[1], event.button);
  });
  canvas.addEventListener('mousemove', function (event) {
    if (!running) return;
    var p = pictureXY(event);
    // Moves between two looks of the program are one move.
    var last = inputs[inputs.length - 1];
    if (last && last[0] === Input.MouseMove) inputs.pop();
    queue(Input.MouseMove, p[0], p[1], 0);
  });
  canvas.addEventListener('mouseleave', function () { if (running) queue(Input.PointerLeft); });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  canvas.addEventListener('wheel', function (event) {
    event.preventDefault();
    if (!running || event.deltaY === 0) return;
    queue(Input.Wheel, event.deltaY < 0 ? 1 : -1);
  }, { passive: false });

  // Touch: a tap comes as a left click from the browser itself; two fingers
  // that touch and lift together are the right button.
  var twoFingers = null;
  canvas.addEventListener('touchstart', function (event) {
    if (event.touches.length === 2) {
      event.preventDefault();
      twoFingers = pictureXY(event.touches[0]);
    }
  }, { passive: false });
  canvas.addEventListener('touchend', function (event) {
    if (twoFingers && event.touches.length === 0) {
      event.preventDefault();
      if (!started) firstGesture();
      else if (running) {
        queue(Input.MouseDown, twoFingers[0], twoFingers[1], 2);
        queue(Input.MouseUp, twoFingers[0], twoFingers[1], 2);
      }
      twoFingers = null;
    }
  }, { passive: false });

  function keyFlags(event) { return (event.altKey ? KEY_ALT : 0) | (event.repeat ? KEY_REPEAT : 0); }

  window.addEventListener('keydown', function (event) {
    if (event.target && event.target.tagName === 'INPUT') return;
    if (OWN_KEYS.indexOf(event.keyCode) >= 0 || event.altKey) event.preventDefault();
    if (!started) { firstGesture(); return; }
    // Full screen needs the key's own event: the browser allows it only there.
    if (event.keyCode === 122 && !event.repeat) {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(function () {});
    }
    if (running) queue(Input.KeyDown, event.keyCode, keyFlags(event));
  });
  window.addEventListener('keyup', function (event) {
    if (event.target && event.target.tagName === 'INPUT') return;
    if (OWN_KEYS.indexOf(event.keyCode) >= 0 || event.altKey) event.preventDefault();
    if (running) queue(Input.KeyUp, event.keyCode, keyFlags(event));
  });
  window.addEventListener('blur', function () { if (running) queue(Input.FocusLost); });

  // Gamepads: the browser only tells of a pad's buttons when asked, so the
  // page looks once a frame, and only while one is plugged in. Buttons are
  // those of the standard mapping that the game uses; the program knows them.
  var PAD_BUTTONS = [0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15];
  var padsHeld = new Map();  // pad index -> the buttons it holds
  var padPolling = false;

  function connectedPads() {
    var pads = navigator.getGamepads ? Array.prototype.slice.call(navigator.getGamepads() || []) : [];
    return pads.filter(function (pad) { return pad && pad.connected && pad.mapping === 'standard'; });
  }

  // Every button a pad still holds comes up, so none sticks when it goes.
  function releasePad(index) {
    var held = padsHeld.get(index);
    padsHeld.delete(index);
    if (held && running) held.forEach(function (button) { queue(Input.PadUp, button); });
  }

  function pollPads() {
    var pads = connectedPads();
    var present = new Set();
    pads.forEach(function (pad) {
      present.add(pad.index);
      var held = padsHeld.get(pad.index) || new Set();
      padsHeld.set(pad.index, held);
      PAD_BUTTONS.forEach(function (button) {
        var pressed = !!(pad.buttons[button] && pad.buttons[button].pressed);
        if (pressed === held.has(button)) return;
        if (pressed) held.add(button);
        else held.delete(button);
        if (running) queue(pressed ? Input.PadDown : Input.PadUp, button);
      });
    });
    padsHeld.forEach(function (held, index) { if (!present.has(index)) releasePad(index); });
    padPolling = pads.length > 0;
    if (padPolling) requestAnimationFrame(pollPads);
  }

  function startPadPolling() {
    if (padPolling) return;
    padPolling = true;
    requestAnimationFrame(pollPads);
  }

  window.addEventListener('gamepadconnected', startPadPolling);
  window.addEventListener('gamepaddisconnected', function (event) {
    if (event.gamepad) releasePad(event.gamepad.index);
  });
  if (connectedPads().length) startPadPolling();  // plugged in before the page came
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);

  // The story's files ---------------------------------------------------------

  // A name from files.txt or a chosen folder, as a path inside the story:
  // '\' and '/' separate folders; nothing may lead outside it.
  function storyPath(name) {
    var parts = name.replace(/\\/g, '/').split('/').filter(function (part) { return part !== '' && part !== '.'; });
    if (parts.length === 0 || parts.indexOf('..') >= 0 || /^[\/\\]/.test(name)) return null;
    return parts.join('/');
  }

  function fetchStory(base) {
    if (!/\/$/.test(base)) base += '/';
    return fetch(base + 'files.txt').then(function (response) {
      if (!response.ok) throw new Error(base + 'files.txt: ' + response.status);
      return response.text();
    }).then(function (list) {
      var names = list.split(/\r?\n/).map(function (line) { return line.trim(); })
                      .filter(function (line) { return line !== '' && line[0] !== '#'; });
      return Promise.all(names.map(function (name) {
        var path = storyPath(name);
        if (!path) return null;
        var url = base + path.split('/').map(encodeURIComponent).join('/');
        return fetch(url).then(function (response) {
          if (!response.ok) throw new Error(url + ': ' + response.status);
          return response.arrayBuffer();
        }).then(function (bytes) { return { path: path, bytes: new Uint8Array(bytes) }; });
      }));
    }).then(function (files) { return files.filter(Boolean); });
  }

  function readChosenFiles(fileList) {
    var files = Array.prototype.slice.call(fileList);
    var top = '';
    return Promise.all(files.map(function (file) {
      var relative = file.webkitRelativePath || file.relativePath || file.name;
      var parts = relative.split('/');
      if (parts.length > 1) { top = top || parts[0]; parts.shift(); }
      var path = storyPath(parts.join('/'));
      if (!path) return null;
      return file.arrayBuffer().then(function (bytes) { return { path: path, bytes: new Uint8Array(bytes) }; });
    })).then(function (read) { return { key: 'folder:' + (top || 'chosen'), files: read.filter(Boolean) }; });
  }

  // Removes a folder of the memory file system with all it holds.
  function removeTree(path) {
    Module.FS.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var child = path + '/' + name;
      if (Module.FS.isDir(Module.FS.stat(child).mode)) removeTree(child);
      else Module.FS.unlink(child);
    });
    Module.FS.rmdir(path);
  }

  // The story's files in memory, where the program finds them as on a disk;
  // the story played before goes.
  function writeStory(files) {
    if (storyCount > 0) {
      Module.FS.chdir('/');  // the program's working folder was the old story
      removeTree('/stories/' + storyCount);
    }
    var folder = '/stories/' + (++storyCount);
    Module.FS.mkdirTree(folder);
    files.forEach(function (file) {
      var slash = file.path.lastIndexOf('/');
      if (slash > 0) Module.FS.mkdirTree(folder + '/' + file.path.slice(0, slash));
      Module.FS.writeFile(folder + '/' + file.path, file.bytes);
    });
    return folder;
  }

  // One database for each story's saves, kept by the browser across visits.
  function openSaves(key) {
    var folder = '/saves/' + encodeURIComponent(key);
    Module.FS.mkdirTree(folder);
    Module.FS.mount(Module.IDBFS, {}, folder);
    return new Promise(function (resolve) {
      Module.FS.syncfs(true, function () { resolve(folder); });
    });
  }

  function storyFromPage() {
    var chosen = new URLSearchParams(location.search).get('story');
    var base = chosen ? new URL(chosen, location.href).href : new URL('demo/', location.href).href;
    return { key: base, files: fetchStory(base) };
  }

  // The next story for the program: the first after the start gesture.
  function nextStory() {
    running = false;
    inputs.length = 0;
    var ready;
    if (pendingStory) {
      ready = Promise.resolve(pendingStory);
      pendingStory = null;
    } else if (storyCount === 0) {
      ready = new Promise(function (resolve) { startResolve = resolve; if (started) resolve(); })
        .then(function () { return pendingStory || storyFromPage(); });
      pendingStory = null;
    } else {
      setState('ended');
      ready = new Promise(function (resolve) { pendingResolve = resolve; });
    }
    return ready.then(function (story) {
      pendingStory = null;
      setState('loading');
      drawStartScreen('Loading…');
      return Promise.resolve(story.files).then(function (files) {
        var folder = writeStory(files);
        if (savesFolder) Module.FS.unmount(savesFolder);
        return openSaves(story.key).then(function (saves) {
          savesFolder = saves;
          window.rinkaden.events = [];
          storyStart = performance.now();
          running = true;
          setState('running');
          return { folder: folder, saves: saves };
        });
      });
    }).catch(function (error) {
      setState('ended');
      drawStartScreen(String(error.message || error));
      return null;
    });
  }

  function chooseStory(story) {
    pendingStory = story;
    if (!started) { firstGesture(); return; }
    if (pendingResolve) { var resolve = pendingResolve; pendingResolve = null; resolve(story); return; }
    if (running) queue(Input.Quit);  // the program ends this story, then asks for the next
  }

  // Saves: export and import ----------------------------------------------------

  function hexValue(bytes) {
    var hex = [];
    for (var i = 0; i < bytes.length; ++i) hex.push((bytes[i] < 16 ? '0' : '') + bytes[i].toString(16));
    // Lines of the export are continued with a backslash, as the registry editor wrote them.
    var lines = [], line = [];
    hex.forEach(function (h) { line.push(h); if (line.length === 25) { lines.push(line.join(',')); line = []; } });
    if (line.length) lines.push(line.join(','));
    return lines.join(',\\\r\n  ');
  }

  // The saves as a registry editor export (REGEDIT4), one key a title.
  function savesExport() {
    var text = 'REGEDIT4\r\n';
    if (!savesFolder) return text;
    var root = savesFolder + '/vask';
    var titles = [];
    try { titles = Module.FS.readdir(root).filter(function (n) { return n !== '.' && n !== '..'; }); } catch (e) {}
    titles.forEach(function (title) {
      text += '\r\n[HKEY_CURRENT_USER\\Software\\vask\\' + title + ']\r\n';
      for (var slot = 1; slot <= 7; ++slot) {
        var path = root + '/' + title + '/data' + slot;
        try { text += '"data' + slot + '"=hex:' + hexValue(Module.FS.readFile(path)) + '\r\n'; } catch (e) {}
      }
    });
    return text;
  }

  function exportSaves() {
    download(new Blob([savesExport()], { type: 'text/plain' }), 'rinkaden-saves.reg');
  }

  // Saves from a registry export into this story's store, between two steps
  // of the program; its "import" event tells how many slots (-1: none).
  function importSaveBytes(bytes) {
    if (!running) return false;
    var at = Module._malloc(bytes.length);
    HEAPU8.set(bytes, at);
    queue(Input.ImportSaves, at, bytes.length);  // the program frees it
    return true;
  }

  function importSaves(file) {
    file.arrayBuffer().then(function (buffer) {
      var before = window.rinkaden.events.length;
      if (!importSaveBytes(new Uint8Array(buffer))) return;
      var look = setInterval(function () {
        var done = window.rinkaden.events.slice(before).filter(function (e) { return e.ev === 'import'; })[0];
        if (!done) return;
        clearInterval(look);
        window.alert(done.slots > 0 ? done.slots + ' save(s) imported.' : 'No saves of this game in that file.');
      }, 50);
    });
  }

  function download(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }

  // The page's controls ---------------------------------------------------------

  var folderInput = document.getElementById('folder');
  document.getElementById('choose').addEventListener('click', function () { folderInput.click(); });
  folderInput.addEventListener('change', function () {
    if (folderInput.files.length) readChosenFiles(folderInput.files).then(chooseStory);
    folderInput.value = '';
  });
  document.getElementById('export').addEventListener('click', exportSaves);
  var importInput = document.getElementById('importfile');
  document.getElementById('import').addEventListener('click', function () { importInput.click(); });
  importInput.addEventListener('change', function () {
    if (importInput.files.length) importSaves(importInput.files[0]);
    importInput.value = '';
  });
  document.addEventListener('dragover', function (event) { event.preventDefault(); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    var items = Array.prototype.slice.call(event.dataTransfer.items || []);
    var entry = items.length && items[0].webkitGetAsEntry && items[0].webkitGetAsEntry();
    if (!entry || !entry.isDirectory) return;
    readDroppedFolder(entry).then(function (files) { return readChosenFiles(files); }).then(function (story) {
      story.key = 'folder:' + entry.name;
      chooseStory(story);
    });
  });

  // Every file below a dropped folder, with its path inside it.
  function readDroppedFolder(folder) {
    var files = [];
    function walk(entry, path) {
      if (entry.isFile) {
        return new Promise(function (resolve) {
          entry.file(function (file) { files.push({ relativePath: path + entry.name, arrayBuffer: function () { return file.arrayBuffer(); } }); resolve(); }, resolve);
        });
      }
      var reader = entry.createReader();
      return new Promise(function (resolve) {
        var all = [];
        (function more() {
          reader.readEntries(function (batch) {
            if (!batch.length) { Promise.all(all).then(resolve); return; }
            batch.forEach(function (child) { all.push(walk(child, path + entry.name + '/')); });
            more();
          }, resolve);
        })();
      });
    }
    return walk(folder, '').then(function () { return files; });
  }

  // What the program calls (page_library.js) ------------------------------------

  window.rinkadenPage = {
    takeInput: function () { return inputs.shift() || null; },
    wait: function (milliseconds, resume) {
      if (inputs.length || milliseconds <= 0) {
        // Yield to the browser all the same, so the page paints and takes input.
        setTimeout(resume, 0);
        return;
      }
      waker = resume;
      wakeTimer = setTimeout(wake, milliseconds);
    },
    present: function (heap, rgba, width, height, x, y, rectWidth, rectHeight) {
      var picture = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, width * height * 4), width, height);
      context.putImageData(picture, 0, 0, x, y, rectWidth, rectHeight);
    },
    setWaitPointer: function (waiting) { canvas.style.cursor = waiting ? 'wait' : 'default'; },
    event: function (name, fields) {
      var entry = { t: Math.round(performance.now() - storyStart), ev: name };
      var more = fields ? JSON.parse('{' + fields + '}') : {};
      Object.keys(more).forEach(function (key) { entry[key] = more[key]; });
      window.rinkaden.events.push(entry);
    },
    downloadPng: function (rgba, width, height) {
      var shot = document.createElement('canvas');
      shot.width = width;
      shot.height = height;
      shot.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
      shot.toBlob(function (blob) { download(blob, 'rinkaden.png'); }, 'image/png');
    },
    setClipboard: function (text) {
      if (navigator.clipboard) navigator.clipboard.writeText(text).catch(function () {});
    },
    // Each write reaches the database in turn; automation hears when it has.
    saveToDatabase: function (name, size) {
      syncing = syncing.then(function () {
        return new Promise(function (resolve) {
          Module.FS.syncfs(false, function () {
            window.rinkadenPage.event('store', '"op":"write","name":' + JSON.stringify(name) + ',"size":' + size);
            resolve();
          });
        });
      });
    },
    createSound: function (samples, frames, channels, rate) {
      if (!audio) return 0;
      var buffer;
      try { buffer = audio.createBuffer(channels, Math.max(1, frames), rate); } catch (e) { return 0; }
      for (var c = 0; c < channels; ++c) {
        var out = buffer.getChannelData(c);
        for (var i = 0; i < frames; ++i) out[i] = samples[i * channels + c];
      }
      var id = nextSound++;
      sounds.set(id, { buffer: buffer, source: null });
      return id;
    },
    playSound: function (id) {
      var sound = sounds.get(id);
      if (!sound || !audio) return false;
      wakeAudio();
      var source = audio.createBufferSource();
      source.buffer = sound.buffer;
      if (!musicGain) {
        musicGain = audio.createGain();
        musicGain.connect(audio.destination);
      }
      musicGain.gain.value = musicLevel;
      source.connect(musicGain);
      source.onended = function () {
        if (sound.source !== source) return;
        sound.source = null;
        queue(Input.PieceEnded, id);
        restAudioSoon();
      };
      sound.source = source;
      source.start();
      return true;
    },
    // The volume in steps of 0 to 10, kept in the browser across visits.
    setVolume: function (level) {
      musicLevel = level / 10;
      if (musicGain) musicGain.gain.value = musicLevel;
      try { window.localStorage.setItem('rinkaden.volume', String(level)); } catch (e) { /* not kept */ }
    },
    rememberedVolume: function () {
      var level = NaN;
      try { level = parseInt(window.localStorage.getItem('rinkaden.volume'), 10); } catch (e) { /* none */ }
      return level >= 0 && level <= 10 ? level : 10;
    },
    stopSound: function (id) {
      var sound = sounds.get(id);
      if (!sound || !sound.source) return;
      var source = sound.source;
      sound.source = null;  // its end is not told
      try { source.stop(); } catch (e) {}
      restAudioSoon();
    },
    freeSound: function (id) { sounds.delete(id); },
    nextStory: nextStory,
    // For tests and tools: the saves' export, and an import from text.
    savesExport: savesExport,
    savesFolder: function () { return savesFolder; },
    importSaves: function (text) { return importSaveBytes(new TextEncoder().encode(text)); },
    // For tests: the canvas's pixels, RGBA, as base64.
    pictureBase64: function () {
      var pixels = context.getImageData(0, 0, WIDTH, HEIGHT).data;
      var text = '';
      for (var i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
      return btoa(text);
    },
  };

  fitCanvas();
  setState('start');
  drawStartScreen('Click or press a key to start');
})();
