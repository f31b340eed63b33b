// The C++ side's calls into the page: each hands over to window.rinkadenPage
// (app/web/player.js), which owns the canvas, the input queue, Web Audio and
// the saves' database.
mergeInto(LibraryManager.library, {
  rk_page_take_input: function (out) {
    var input = rinkadenPage.takeInput();
    if (!input) return 0;
    for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = input[i] | 0;
    return 1;
  },
  rk_page_wait__deps: ['$Asyncify'],
  rk_page_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      rinkadenPage.wait(milliseconds, wakeUp);
    });
  },
  rk_page_present: function (rgba, width, height, x, y, rectWidth, rectHeight) {
    rinkadenPage.present(HEAPU8, rgba, width, height, x, y, rectWidth, rectHeight);
  },
  rk_page_set_wait_pointer: function (wait) {
    rinkadenPage.setWaitPointer(wait !== 0);
  },
  rk_page_event: function (name, fields) {
    rinkadenPage.event(UTF8ToString(name), UTF8ToString(fields));
  },
  rk_page_download_png: function (rgba, width, height) {
    rinkadenPage.downloadPng(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
  },
  rk_page_set_clipboard: function (text) {
    rinkadenPage.setClipboard(UTF8ToString(text));
  },
  rk_page_save_to_database: function (name, size) {
    rinkadenPage.saveToDatabase(UTF8ToString(name), size);
  },
  rk_page_create_sound: function (samples, frames, channels, rate) {
    return rinkadenPage.createSound(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * channels), frames, channels, rate);
  },
  rk_page_play_sound: function (sound) {
    return rinkadenPage.playSound(sound) ? 1 : 0;
  },
  rk_page_set_volume: function (level) {
    rinkadenPage.setVolume(level);
  },
  rk_page_remembered_volume: function () {
    return rinkadenPage.rememberedVolume();
  },
  rk_page_marker_wanted: function () {
    return new URLSearchParams(location.search).get('marker') === '0' ? 0 : 1;
  },
  rk_page_stop_sound: function (sound) {
    rinkadenPage.stopSound(sound);
  },
  rk_page_free_sound: function (sound) {
    rinkadenPage.freeSound(sound);
  },
  rk_page_next_story__deps: ['$Asyncify'],
  rk_page_next_story: function (folder, folderSize, saves, savesSize) {
    return Asyncify.handleSleep(function (wakeUp) {
      rinkadenPage.nextStory().then(function (place) {
        stringToUTF8(place ? place.folder : '', folder, folderSize);
        stringToUTF8(place ? place.saves : '', saves, savesSize);
        wakeUp(place ? 1 : 0);
      });
    });
  },
});
