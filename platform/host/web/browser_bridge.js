// The page's half of the browser host (see browser_bridge.h). The page sets
// Module.velkarisPage before the module starts: the canvas and its 2D
// context, the queues `events` and `commands` it fills, and what it does
// when a run ends or the module has something to tell the user. A wait
// leaves `wake` for the page to call when it queues something.
mergeInto(LibraryManager.library, {
  velkaris_canvas_size: function (width, height) {
    var page = Module['velkarisPage'];
    page.canvas.width = width;
    page.canvas.height = height;
    page.image = null;
    if (page.canvasSized) page.canvasSized(width, height);
  },

  velkaris_canvas_put: function (frame, width, height, x, y, w, h) {
    var page = Module['velkarisPage'];
    // A view of the module's memory, made again when the memory grew.
    if (!page.image || page.imageFrame !== frame || page.image.data.buffer !== HEAPU8.buffer ||
        page.image.width !== width || page.image.height !== height) {
      page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, frame, width * height * 4), width, height);
      page.imageFrame = frame;
    }
    page.context.putImageData(page.image, 0, 0, x, y, w, h);
    if (page.presented) page.presented();
  },

  velkaris_pointer_visible: function (visible) {
    Module['velkarisPage'].canvas.style.cursor = visible ? '' : 'none';
  },

  // Writes the numbers, a missing one as 0, as the 32-bit fields of the
  // structure at `address`.
  $velkarisStoreFields: function (address, values) {
    for (var i = 0; i < values.length; ++i) HEAP32[(address >> 2) + i] = values[i] || 0;
  },

  velkaris_next_event__deps: ['$velkarisStoreFields'],
  velkaris_next_event: function (event) {
    var e = Module['velkarisPage'].events.shift();
    if (!e) return 0;
    velkarisStoreFields(event, [e.type, e.x, e.y, e.button, e.flags]);
    stringToUTF8(e.key || '', event + 20, 32);
    stringToUTF8(e.code || '', event + 52, 32);
    return 1;
  },

  velkaris_next_command__deps: ['$velkarisStoreFields'],
  velkaris_next_command: function (command) {
    var c = Module['velkarisPage'].commands.shift();
    if (!c) return 0;
    velkarisStoreFields(command, [c.kind, c.width, c.height, c.pixels, c.pictureWidth, c.pictureHeight]);
    return 1;
  },

  velkaris_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      var page = Module['velkarisPage'];
      var timer = 0;
      var done = false;
      var finish = function () {
        if (done) return;
        done = true;
        page.wake = null;
        if (timer) clearTimeout(timer);
        wakeUp();
      };
      page.wake = finish;
      if (milliseconds >= 0) timer = setTimeout(finish, milliseconds);
    });
  },

  velkaris_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      // A message to itself: a turn of the page's event loop without the
      // least wait of a timer.
      var page = Module['velkarisPage'];
      if (!page.yieldChannel) page.yieldChannel = new MessageChannel();
      page.yieldChannel.port1.onmessage = function () { wakeUp(); };
      page.yieldChannel.port2.postMessage(0);
    });
  },

  velkaris_storage_get__deps: ['malloc'],
  velkaris_storage_get: function (key, length) {
    var text = null;
    try {
      text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      return 0;
    }
    if (text === null) return 0;
    var bytes = _malloc(text.length + 1);
    for (var i = 0; i < text.length; ++i) HEAPU8[bytes + i] = text.charCodeAt(i) & 255;
    HEAP32[length >> 2] = text.length;
    return bytes;
  },

  velkaris_storage_set: function (key, bytes, length) {
    // The bytes as they are, one character each.
    var parts = [];
    for (var i = 0; i < length; i += 8192)
      parts.push(String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(length, i + 8192))));
    try {
      window.localStorage.setItem(UTF8ToString(key), parts.join(''));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  velkaris_run_ended: function (code) {
    var page = Module['velkarisPage'];
    if (page.runEnded) page.runEnded(code);
  },

  velkaris_report: function (message) {
    var page = Module['velkarisPage'];
    if (page.report) page.report(UTF8ToString(message));
  },
});
