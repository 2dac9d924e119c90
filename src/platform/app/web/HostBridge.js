// The browser host's side in the page (put before salon.js's own code): when the game pauses,
// the "turn your phone" overlay, and window.salon, the page's view of the running game for
// tests and tools.
(function () {
  // Paused while the page is hidden, out of focus, or a phone is held sideways (the game is
  // a portrait one; the overlay asks to turn it back).
  let hidden = document.hidden;
  let blurred = false;
  let sideways = false;
  const update = () => {
    Module.salonPaused = hidden || blurred || sideways;
  };

  const touchScreen = () => navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
  let overlay = null;
  const checkOrientation = () => {
    sideways = touchScreen() && window.innerWidth > window.innerHeight;
    if (sideways && !overlay) {
      overlay = document.createElement('div');
      overlay.id = 'turn-phone';
      overlay.setAttribute('role', 'alert');
      overlay.innerHTML = '<div class="turn-icon"></div><p>Turn your phone upright to play</p>';
      document.body.appendChild(overlay);
    }
    if (overlay) overlay.hidden = !sideways;
    update();
  };

  // A page put away may never come back (a phone closes it to free memory): what the game
  // kept back from the store is written before it goes.
  const flushPrefs = () => {
    // Before the game has started there is nothing kept back, nor anything to call.
    if (runtimeInitialized && Module._salon_flush_prefs) Module._salon_flush_prefs();
  };
  document.addEventListener('visibilitychange', () => {
    hidden = document.hidden;
    if (hidden) flushPrefs();
    update();
  });
  window.addEventListener('pagehide', flushPrefs);
  window.addEventListener('blur', () => {
    blurred = true;
    update();
  });
  window.addEventListener('focus', () => {
    blurred = false;
    update();
  });
  window.addEventListener('resize', checkOrientation);
  window.addEventListener('orientationchange', checkOrientation);
  checkOrientation();

  const text = (pointer) => UTF8ToString(pointer);
  window.salon = {
    // The current frame's snapshot, as one JSON line of the command line's --snapshot file.
    snapshot: () => text(Module._salon_snapshot()),
    // The store (progress, cash, settings) as JSON.
    prefs: () => text(Module._salon_prefs()),
    // The game's own CPU time per frame (engine frame and the renderer's gathering, the GL
    // calls left out) since the last reset: {frames, meanMs, maxMs}.
    frameCost: (reset) => {
      const out = Module._malloc(24);
      Module._salon_frame_cost(out, reset ? 1 : 0);
      const at = out >> 3;
      const cost = { frames: HEAPF64[at], meanMs: HEAPF64[at + 1], maxMs: HEAPF64[at + 2] };
      Module._free(out);
      return cost;
    },
    // With ?frame-times=1, the microseconds of each stage of every frame (the latest ten
    // minutes) as the CSV text that --frame-times writes: header and one row per frame.
    frameTimes: () => text(Module._salon_frame_times()),
    paused: () => !!Module.salonPaused,
    // The page's sound: its audio context's state ("suspended" until a touch or click opens
    // it, then "running"; "none" without sound) and whether the music loop plays.
    sound: () => {
      const contexts = typeof AL !== 'undefined' && AL.contexts ? Object.values(AL.contexts) : [];
      return { context: contexts.length ? contexts[0].audioCtx.state : 'none',
               music: !!Module._salon_music_playing() };
    },
    // The loaded scene's navigation measured (path lengths, walking times), or null while
    // its mesh is not built yet.
    navigationProbe: () => JSON.parse(text(Module._salon_navigation_probe())),
  };
})();
