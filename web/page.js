// The desktop page: it loads the module, gives it the canvas, the page's
// input and its commands, and shows the desktop between the module's runs.
'use strict';

(function () {
  // The commands of the module's loop (PageCommand in browser_bridge.h).
  const Command = { Saver: 1, Configuration: 2, ShowDesktop: 3, Picture: 4, BuiltInPicture: 5 };
  // The kinds of input (PageEvent).
  const Input = { KeyDown: 1, KeyUp: 2, MouseMove: 3, ButtonDown: 4, ButtonUp: 5, FocusLost: 6, FocusGained: 7 };
  // The saver starts by itself after this long without input.
  const kIdleMilliseconds = 60 * 1000;
  // The largest picture handed to the module, per side (larger ones are
  // scaled down first).
  const kPictureSide = 4096;
  const kPictureKey = 'velkaris/desktop-picture';

  const params = new URLSearchParams(location.search);
  const frameOnly = params.get('frame') === '1';
  const fixedSize = /^(\d+)[xX](\d+)$/.exec(params.get('size') || '');
  const canvas = document.getElementById('screen');
  const panel = document.getElementById('panel');

  const page = {
    canvas: canvas,
    context: canvas.getContext('2d', { alpha: false }),
    events: [],
    commands: [],
    wake: null,
    running: false,
    // When the first picture reached the canvas, and when the last run
    // started and ended (milliseconds of performance.now()).
    firstPictureAt: 0,
    runStartedAt: 0,
    runEndedAt: 0,
  };
  window.velkarisPage = page;

  function setState(state) {
    document.body.dataset.state = state;
  }

  function send(command) {
    page.commands.push(command);
    if (page.wake) page.wake();
  }

  function queue(event) {
    page.events.push(event);
    if (page.wake) page.wake();
  }

  // The screen's size: the one asked for in the URL, else the window's.
  function screenSize() {
    if (fixedSize) return { width: Number(fixedSize[1]), height: Number(fixedSize[2]) };
    return { width: Math.max(1, window.innerWidth), height: Math.max(1, window.innerHeight) };
  }

  function showDesktop() {
    const size = screenSize();
    send({ kind: Command.ShowDesktop, width: size.width, height: size.height });
  }

  page.presented = function () {
    if (!page.firstPictureAt) page.firstPictureAt = performance.now();
  };

  page.canvasSized = function (width, height) {
    if (frameOnly) {
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
    }
  };

  page.report = function (message) {
    document.getElementById('message-text').textContent = message;
    document.getElementById('message').hidden = false;
  };

  // The code of the run, or -1 when the URL's parameters are wrong and
  // nothing runs.
  page.runEnded = function (code) {
    page.running = false;
    page.runEndedAt = performance.now();
    if (code === -1) {
      panel.hidden = true;
      setState('error');
      return;
    }
    document.body.classList.remove('running');
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    if (frameOnly) {
      setState('done');
      document.title = 'done';
      return;
    }
    setState('desktop');
    panel.hidden = false;
    showDesktop();
    lastInput = performance.now();
  };

  // ---- runs

  function run(kind) {
    if (page.running || !page.ready) return;
    page.running = true;
    page.events.length = 0;
    panel.hidden = true;
    document.getElementById('message').hidden = true;
    document.body.classList.add('running');
    setState(kind === Command.Saver ? 'saver' : 'configuration');
    canvas.focus();
    const size = screenSize();
    page.runStartedAt = performance.now();
    send({ kind: kind, width: size.width, height: size.height });
  }

  // The saver covers the whole screen when the browser lets the page have
  // it (the button was pressed), else the whole page.
  function startSaver(gesture) {
    if (page.running || !page.ready) return;
    if (!gesture || frameOnly || fixedSize || !document.documentElement.requestFullscreen) {
      run(Command.Saver);
      return;
    }
    let started = false;
    const go = function () {
      if (started) return;
      started = true;
      window.removeEventListener('resize', go);
      run(Command.Saver);
    };
    document.documentElement.requestFullscreen().then(function () {
      // The window takes the screen's size with the next resize.
      window.addEventListener('resize', go);
      setTimeout(go, 500);
    }, go);
  }

  document.getElementById('test').addEventListener('click', function () { startSaver(true); });
  document.getElementById('setup').addEventListener('click', function () { run(Command.Configuration); });
  document.getElementById('message-ok').addEventListener('click', function () {
    document.getElementById('message').hidden = true;
  });

  // ---- input

  let lastInput = performance.now();

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.repeat ? 8 : 0);
  }

  // Canvas pixels of a point of the window: the canvas may be shown scaled,
  // with bars beside or above it.
  function canvasPoint(e) {
    const box = canvas.getBoundingClientRect();
    if (frameOnly) return { x: Math.floor(e.clientX - box.left), y: Math.floor(e.clientY - box.top) };
    const scale = Math.min(box.width / canvas.width, box.height / canvas.height);
    const left = box.left + (box.width - canvas.width * scale) / 2;
    const top = box.top + (box.height - canvas.height * scale) / 2;
    return { x: Math.floor((e.clientX - left) / scale), y: Math.floor((e.clientY - top) / scale) };
  }

  function onKey(e) {
    lastInput = performance.now();
    if (!page.running) {
      if (e.type === 'keydown' && e.altKey && !e.ctrlKey) {
        const button = { t: 'test', e: 'setup', d: 'browse', s: 'builtin' }[e.key.toLowerCase()];
        if (button) {
          e.preventDefault();
          document.getElementById(button).click();
        }
      }
      return;
    }
    // Every key is the module's while it runs (Tab, F1, Alt with a letter).
    e.preventDefault();
    queue({ type: e.type === 'keydown' ? Input.KeyDown : Input.KeyUp, key: e.key, code: e.code, flags: modifiers(e) });
  }

  function onMouse(e) {
    lastInput = performance.now();
    if (!page.running) return;
    const p = canvasPoint(e);
    const type = e.type === 'mousemove' ? Input.MouseMove : e.type === 'mousedown' ? Input.ButtonDown : Input.ButtonUp;
    if (type !== Input.MouseMove) e.preventDefault();
    queue({ type: type, x: p.x, y: p.y, button: e.button, flags: modifiers(e) });
  }

  window.addEventListener('keydown', onKey);
  window.addEventListener('keyup', onKey);
  window.addEventListener('mousemove', onMouse);
  window.addEventListener('mousedown', onMouse);
  window.addEventListener('mouseup', onMouse);
  window.addEventListener('contextmenu', function (e) { if (page.running) e.preventDefault(); });
  for (const name of ['wheel', 'touchstart', 'pointerdown']) {
    window.addEventListener(name, function () { lastInput = performance.now(); }, { passive: true });
  }
  window.addEventListener('blur', function () { if (page.running) queue({ type: Input.FocusLost }); });
  window.addEventListener('focus', function () { if (page.running) queue({ type: Input.FocusGained }); });

  // A minute without input on the desktop starts the saver (not in a tab
  // that is not shown).
  setInterval(function () {
    if (page.running || !page.ready || frameOnly || document.hidden) return;
    if (document.body.dataset.state !== 'desktop') return;
    if (performance.now() - lastInput >= kIdleMilliseconds) startSaver(false);
  }, 1000);
  document.addEventListener('visibilitychange', function () { lastInput = performance.now(); });

  let resizePending = false;
  window.addEventListener('resize', function () {
    if (page.running || !page.ready || fixedSize || resizePending) return;
    resizePending = true;
    requestAnimationFrame(function () {
      resizePending = false;
      if (!page.running) showDesktop();
    });
  });

  // ---- the desktop picture

  // Hands a decoded picture to the module (bytes R, G, B, A in its memory).
  function sendPicture(source, width, height) {
    const scale = Math.min(1, kPictureSide / Math.max(width, height));
    const w = Math.max(1, Math.round(width * scale));
    const h = Math.max(1, Math.round(height * scale));
    const work = document.createElement('canvas');
    work.width = w;
    work.height = h;
    const context = work.getContext('2d');
    context.drawImage(source, 0, 0, w, h);
    const pixels = context.getImageData(0, 0, w, h).data;
    const at = Module._malloc(pixels.length);
    Module.HEAPU8.set(pixels, at);
    send({ kind: Command.Picture, pixels: at, pictureWidth: w, pictureHeight: h });
    return work;
  }

  // Keeps the picture for the next visit when the storage has room for it.
  function keepPicture(work) {
    try {
      localStorage.setItem(kPictureKey, work.toDataURL('image/png'));
    } catch (e) {
      console.warn('velkaris: the picture is too large to be kept for the next visit');
    }
  }

  function loadImage(url) {
    return new Promise(function (resolve, reject) {
      const image = new Image();
      image.onload = function () { resolve(image); };
      image.onerror = reject;
      image.src = url;
    });
  }

  document.getElementById('browse').addEventListener('click', function () {
    document.getElementById('picture').click();
  });
  document.getElementById('picture').addEventListener('change', function (e) {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file) return;
    const url = URL.createObjectURL(file);
    loadImage(url).then(function (image) {
      URL.revokeObjectURL(url);
      if (page.running) return;
      keepPicture(sendPicture(image, image.naturalWidth, image.naturalHeight));
      showDesktop();
    }, function () {
      URL.revokeObjectURL(url);
      page.report('Die Datei ' + file.name + ' ist kein Bild, das der Browser lesen kann.');
    });
  });
  document.getElementById('builtin').addEventListener('click', function () {
    if (page.running) return;
    try { localStorage.removeItem(kPictureKey); } catch (e) { /* nothing kept */ }
    send({ kind: Command.BuiltInPicture });
    showDesktop();
  });

  // ---- the module

  if (frameOnly) document.body.classList.add('frame');
  const parameters = [];
  params.forEach(function (value, name) { parameters.push(name + '=' + value); });

  window.Module = {
    arguments: parameters,
    velkarisPage: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      page.ready = true;
      // A run the URL asks for starts at once, on the built-in picture.
      const mode = params.get('mode') || (params.has('ticks') ? 's' : '');
      const start = function () {
        if (/^[-/]?[sS]$/.test(mode)) run(Command.Saver);
        else if (/^[-/]?[cC]$/.test(mode)) run(Command.Configuration);
        else {
          setState('desktop');
          panel.hidden = false;
          showDesktop();
        }
      };
      let kept = null;
      try { kept = mode ? null : localStorage.getItem(kPictureKey); } catch (e) { kept = null; }
      if (!kept) {
        start();
        return;
      }
      loadImage(kept).then(function (image) {
        sendPicture(image, image.naturalWidth, image.naturalHeight);
        start();
      }, start);
    },
  };
  const script = document.createElement('script');
  script.src = 'velkaris.js';
  document.body.appendChild(script);
})();
