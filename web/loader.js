// The page's loader: fetches the game's files with a progress bar, turns the address's query
// into the game's command line, and starts the game; says so plainly when this browser
// cannot run it or a file does not arrive. Registers the service worker that keeps every
// file for offline visits.
(function () {
  const bar = document.querySelector('#bar div');
  const loading = document.getElementById('loading');

  function fail(message) {
    loading.hidden = true;
    const failure = document.getElementById('failure');
    failure.querySelector('p').textContent = message;
    failure.hidden = false;
  }

  // The address's query is the game's command line: ?scene=3&autoplay=1 goes in as
  // "scene=3", "autoplay=1", which the game reads as --scene 3 --autoplay by its flag table.
  const commandLine = (query) => [...new URLSearchParams(query)].map(([name, value]) => name + '=' + value);

  // Each file's share of the bar, by its expected size (the real one once it is known).
  const files = { 'salon.wasm': 0, 'salon.data': 0 };
  const loaded = {}, total = {};
  // Drawn once a frame however many pieces arrive.
  let barDue = false;
  function progress() {
    if (barDue) return;
    barDue = true;
    requestAnimationFrame(() => {
      barDue = false;
      let got = 0, all = 0;
      for (const name in files) {
        got += loaded[name] || 0;
        all += total[name] || 1;
      }
      bar.style.width = Math.min(100, (100 * got) / Math.max(all, 1)).toFixed(1) + '%';
    });
  }
  // The file's bytes as they arrive, counted on the bar.
  async function download(name) {
    let response;
    try {
      response = await fetch(name);
    } catch (e) {
      throw new Error(name);
    }
    if (!response.ok) throw new Error(name);
    total[name] = Number(response.headers.get('Content-Length')) || 0;
    loaded[name] = 0;
    if (!response.body) {
      const buffer = await response.arrayBuffer();
      loaded[name] = total[name] = buffer.byteLength;
      progress();
      return new Response(buffer);
    }
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          if (!total[name]) total[name] = loaded[name];
          progress();
          controller.close();
          return;
        }
        loaded[name] += value.length;
        progress();
        controller.enqueue(value);
      },
    });
    return new Response(counted, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }

  // The game's code compiles while it downloads, beside the data file.
  async function compileGame() {
    const response = await download('salon.wasm');
    if (WebAssembly.compileStreaming) {
      const streamed = new Response(response.body, { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.compileStreaming(streamed);
    }
    return WebAssembly.compile(await response.arrayBuffer());
  }

  // The navigation library starts once the game has drawn its first frame (a day needs it
  // only when someone first walks), so that it does not compete with the game's own start.
  let startRecast;
  const recast = new Promise((resolve) => { startRecast = resolve; })
    .then(() => import('./recast/recast-navigation.wasm.js'))
    .then((m) => m.default());
  recast.catch((e) => console.error('navigation: the module did not start: ' + e));

  const levelOf = (line) => (/^\S+ \S+ ([IWE]) /.exec(line) || [])[1];
  window.Module = {
    arguments: commandLine(location.search),
    salonRecast: recast,
    canvas: document.getElementById('canvas'),
    print: (line) => console.log(line),
    // The engine's log goes to standard error; its level letter picks the console's.
    printErr: (line) => {
      // A command line the game refuses (an unknown or malformed query parameter).
      if (/^salon: /.test(line)) {
        console.error(line);
        fail('This address asks the game for something it does not know: ' + line.slice(7));
        return;
      }
      const level = levelOf(line);
      if (level === 'E') console.error(line);
      else if (level === 'W') console.warn(line);
      else console.log(line);
    },
    onFirstFrame: () => {
      loading.hidden = true;
      startRecast();
      window.salonFirstFrame = performance.now();
      document.dispatchEvent(new Event('salon-first-frame'));
    },
    onRuntimeInitialized: () => performance.mark('salon-start'),
    onFailure: fail,
    onAbort: () => fail('The game stopped unexpectedly. Reloading the page starts it again.'),
  };

  // A browser without WebGL2 at all hears so at once; one that has it switched off hears it
  // from the game, which asks for its context first thing (a test context here would cost
  // the start as much again).
  if (typeof WebGL2RenderingContext === 'undefined') {
    fail('This browser cannot draw the game: it needs WebGL2, which is missing or switched off.');
    return;
  }
  const arrived = (name) => 'A file of the game did not arrive (' + name + '). Check the connection and reload.';
  const game = compileGame();
  game.then(() => performance.mark('salon-compiled'), () => fail(arrived('salon.wasm')));
  Module.instantiateWasm = (imports, receive) => {
    game.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((e) => fail('The game could not start: ' + e));
    return {};
  };
  const data = download('salon.data').then((response) => response.arrayBuffer());
  // The data file is read as soon as salon.js runs; the page fetched salon.js meanwhile.
  data.then(
    (bytes) => {
      performance.mark('salon-files');
      Module.getPreloadedPackage = () => bytes;
      const script = document.createElement('script');
      script.src = 'salon.js';
      script.onerror = () => fail(arrived('salon.js'));
      document.body.appendChild(script);
    },
    () => fail(arrived('salon.data')));

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline copy: ' + e));
  }
})();
