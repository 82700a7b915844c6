// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's own script: it loads the program and says how it goes. A file of its
// own, not in the page, so that a site's security policy needs no hash of it.

// A screen reader reads a page aloud from its top once it has loaded, unless the
// page was opened at a part of it, and while it reads it takes the keys for its
// own: the name typed in the first dialog would move it through the page instead.
// The page stands at its game from the start.
if (!location.hash)
  history.replaceState(history.state, '', '#gioco');
const loading = document.getElementById('loading');
const screen = document.getElementById('screen');
const progress = document.getElementById('progress');
const status = document.getElementById('status');
const percent = document.getElementById('percent');

// Qt mirrors the window's texts, buttons and fields as elements of its own part
// of the page, for a screen reader once it is turned on, each over its widget.
// They are for its ears only: unseen, which keeps them in the accessibility tree
// (display: none would take them out of it too) where they lie, so that a finger
// exploring the screen finds each where it is drawn; and not in a box too small
// for them, which a browser scrolls to show the one focused, moving all the
// others. The pointer goes on to the window's drawing.
new MutationObserver((changes, observer) => {
  const qtPart = document.querySelector('#qt-shadow-container')?.shadowRoot;
  if (!qtPart)
    return;
  observer.disconnect();
  const style = document.createElement('style');
  style.textContent = `.qt-window-a11y-container {
      opacity: 0 !important; pointer-events: none !important; }`;
  qtPart.appendChild(style);
}).observe(screen, { childList: true });

// The page's status is a live region: a screen reader says its text as it
// changes, not a text it finds there as it appears. The box is shown empty, and
// its text comes a moment later.
const say = text => {
  status.textContent = '';
  percent.textContent = '';
  loading.style.display = 'flex';
  setTimeout(() => { status.textContent = text; }, 100);
};

// The program's code is most of the download. It is compiled as it comes, from
// the response itself, which lets the browser keep the compiled code with the
// file for the next visits; a copy of the response is counted for the bar.
async function fetchGame() {
  const response = await fetch('smistanumi.wasm');
  if (!response.ok)
    throw new Error(`smistanumi.wasm: ${response.status} ${response.statusText}`);
  // The program's size as the site was made, since a compressed download's
  // length is not that; else the bar just shows it is busy.
  const total = Number(progress.dataset.wasmBytes) || (response.headers.get('Content-Encoding')
      ? 0 : Number(response.headers.get('Content-Length')) || 0);
  if (total)
    progress.max = total;
  (async () => {
    const reader = response.clone().body.getReader();
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done)
        break;
      received += value.length;
      if (total) {
        progress.value = Math.min(received, total);
        // The share is for the eyes, out of the live region: a screen reader would
        // say every step of it. The bar tells it to one who asks.
        percent.textContent = ` ${Math.min(100, Math.floor(100 * received / total))}%`;
      }
    }
    percent.textContent = '';
    status.textContent = 'Avvio del gioco…';
  })().catch(() => {});
  // Streaming needs the file's right type; a server that sends another gets
  // the program compiled all the same, only not kept compiled.
  if (response.headers.get('Content-Type')?.split(';')[0].trim() === 'application/wasm')
    return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
}

// Once the game shows its first window, a service worker keeps the site's files
// in the browser, so that the next visits start from there, with no network too.
// Not sooner: on a first visit the worker fetches and checks every file again,
// on the cores that the game's start needs. A new site comes with a new worker,
// which the browser fetches on a visit and which takes over as soon as it has
// all the new files: the page then loads the new site, unless the player has
// begun to play on this one, which the next visit then shows.
const offline = navigator.serviceWorker;
const updating = Boolean(offline?.controller);
let begun = false;
for (const kind of ['keydown', 'pointerdown', 'touchstart'])
  addEventListener(kind, () => { begun = true; }, { capture: true, once: true });
offline?.addEventListener('controllerchange', () => {
  if (updating && !begun)
    location.reload();
});
function keepForOffline() {
  // A browser that lets the site keep no data keeps no copy of it either.
  if (!navigator.cookieEnabled)
    return;
  offline?.register('sw.js', { updateViaCache: 'none' }).catch(error =>
      console.warn('Smistanumi: il gioco non si può tenere per giocare senza rete:', error));
}

// The program's main function lets go of the stack with emscripten's 'unwind'
// to run on in the page's event loop, as emscripten intends; where that comes
// from a promise's callback, it arrives here as a rejection nobody awaits.
window.addEventListener('unhandledrejection', event => {
  if (event.reason === 'unwind')
    event.preventDefault();
});

const theEnd = 'La partita è finita. Ricarica la pagina per giocare ancora.';

// The game ends by closing its last window, and the program then waits in the
// page with nothing to show: the page says so.
function watchForTheEnd() {
  const shown = () => [...(document.querySelector('#qt-shadow-container')?.shadowRoot
      ?.querySelectorAll('.qt-window') ?? [])].some(w => w.style.display !== 'none');
  let started = false;
  const watch = setInterval(() => {
    if (shown()) {
      if (!started)
        keepForOffline();
      started = true;
    } else if (started) {
      clearInterval(watch);
      progress.style.display = 'none';
      say(theEnd);
    }
  }, 250);
}

(async () => {
  try {
    await qtLoad({
      qt: {
        module: fetchGame(),
        entryFunction: window.smistanumi_entry,
        containerElements: [screen],
        onLoaded: () => {
          loading.style.display = 'none';
          watchForTheEnd();
        },
        onExit: exit => {
          progress.style.display = 'none';
          say(exit.crashed ? `Il gioco si è interrotto: ${exit.text ?? ''}` : theEnd);
        },
      },
    });
  } catch (error) {
    progress.style.display = 'none';
    say(`Il gioco non si è potuto avviare: ${error.message ?? error}`);
    console.error(error);
  }
})();
