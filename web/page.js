// flipline's browser page: the game module (flipline.js + flipline.wasm, made
// by emscripten) drawing into xterm.js, the keyboard and the touch keys as
// the game's keys, and the controls beside the terminal.
//
// For tests and bug reports the page keeps its parts on
// window.fliplinePage:
//   ready      a Promise of the game module, once it is loaded
//   game       the module (null until it is loaded)
//   term       the xterm.js Terminal
//   state      where the page is in its life cycle (below)
//   running    a Promise of the game asked for last, settled with its exit
//              status when it has ended, or with null when it stood aside
//              for a newer one or could not run (the page says why); null
//              before the first game
//   playing    true from a game's start to its end (state playing or waiting)
//   games      how many games have started
//   status     the exit status of the last game that ended, or null
//   firstFrameMs  performance.now() when xterm had taken the first frame in
//              (load to first frame), or null before it
//   fitted     the layout the window got last: { layout (one of layouts),
//              fontSize, width, height (the window's) }
//   layouts    the layouts the page chooses from
//   layOut(layout, size)  lays the page out so, the font `size` pixels;
//              fit() lays it out as it fits best again
//   script     the key script of the last game played or replayed (what
//              Download game and Share give), or ''
//   start(words)  plays a game of these command-line words, after ending
//              the one that runs; returns the Promise that `running` holds
//   stop()     ends the running game (it is kept and recorded as any other)
// With ?ticks=T in the address the first game stops after tick T and its
// screen (flipline_screen_text) is written into <pre id="screen">.
//
// The life cycle, which every control and every end of a game goes through
// (setState), also kept as <body data-state>:
//   loading   the game module loads; a game asked for meanwhile waits for it
//   playing   a game runs: the module is suspended in it between ticks, and
//             the page calls into it only through the game's input queue
//   waiting   the game waits for a key (paused, the talent offer)
//   ended     no game runs: the page may call into the module
//   failed    the module could not be loaded or broke; only a reload helps
// New game, Demo and Open a key script work in every state but the last:
// they end the running game (the player's choice, no alarm) and start theirs.
'use strict';

(() => {
  const kCols = 60;
  const kRows = 37;
  const kArrows = new Set(['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown']);
  // The largest script the game reads: files above it it refuses anyway.
  const kMostScriptBytes = 32 * 1024 * 1024;
  // Where an opened key script is written in the module's files, under a
  // safe form of its own name, so that the game's messages name it.
  const kScriptDir = '/opened';
  // The record of best games in local storage, and the lock every tab of
  // the site takes to change it (web/browser_scores.cpp).
  const kScoresKey = 'flipline.scores';
  const kFontSize = 16;
  // The status of a game the player ended (Ctrl-C in a terminal, q then y,
  // or a stop from the page).
  const kStatusInterrupted = 130;
  // A shared game: its key script in the address's fragment, gzip'd, in
  // base64url; at most this many bytes once unpacked.
  const kSharedPrefix = '#replay=';
  const kMostSharedBytes = 1 << 20;
  const kSharedName = 'shared.keys';

  const $ = (id) => document.getElementById(id);

  // A piece of text the visitor gave, shown in a message: control characters
  // as '?', at most 80 characters, then "...".
  function printable(text) {
    const chars = [...String(text)].map((c) => (/[\u0000-\u001f\u007f-\u009f]/.test(c) ? '?' : c));
    return chars.length > 80 ? chars.slice(0, 80).join('') + '...' : chars.join('');
  }

  function say(text) {
    $('message').textContent = text;
  }

  // A message after those already shown.
  function tell(text) {
    const message = $('message');
    message.textContent = message.textContent === '' ? text : `${message.textContent}\n${text}`;
  }

  let gameErrors = 0; // the game's messages in the game that runs

  // The console's 16 colours. xterm's own palette differs (its black is a
  // grey), so every one is given.
  const theme = {
    background: '#000000',
    foreground: '#c0c0c0',
    cursor: '#c0c0c0',
    black: '#000000',
    red: '#800000',
    green: '#008000',
    yellow: '#808000',
    blue: '#000080',
    magenta: '#800080',
    cyan: '#008080',
    white: '#c0c0c0',
    brightBlack: '#808080',
    brightRed: '#ff0000',
    brightGreen: '#00ff00',
    brightYellow: '#ffff00',
    brightBlue: '#0000ff',
    brightMagenta: '#ff00ff',
    brightCyan: '#00ffff',
    brightWhite: '#ffffff',
  };

  const term = new Terminal({
    cols: kCols,
    rows: kRows,
    theme,
    fontFamily: "'DejaVu Sans Mono', 'WenQuanYi Zen Hei Mono', monospace",
    fontSize: kFontSize,
    cursorBlink: false,
    scrollback: 0,
    disableStdin: true,
  });
  // The page reads the keys itself (below), exactly as they go down and up;
  // xterm must neither turn them into input nor swallow them.
  term.attachCustomKeyEventHandler(() => false);
  term.open($('terminal'));

  // ---- the page fits the window
  // The terminal's font is the largest at which the terminal, the touch keys
  // and the controls all show in the window with no scrolling, in the best
  // of three layouts (kLayouts, the first of those that tie): the controls
  // and the help beside the game, the touch keys under the terminal
  // ("wide") or at the top of the controls ("beside"), or all under the
  // game ("narrow"). What the player opens (the help under the game, the
  // best games, a message) may scroll the page: it is left out of the
  // measure. Measured, not computed: the fonts the browser has decide the
  // cells' size.
  const kLayouts = ['wide', 'beside', 'narrow'];
  const kSmallestFont = 4;
  const kLargestFont = 72;
  const root = document.documentElement;

  // The window's room: the layout viewport, which on a phone stays the
  // screen's width even where the page is wider (innerWidth is then the
  // zoomed-out width).
  const room = () => ({ width: root.clientWidth, height: root.clientHeight });

  function fitsWindow() {
    const el = document.scrollingElement;
    const { width, height } = room();
    return el.scrollHeight <= height && el.scrollWidth <= width;
  }

  // Lays the page out so. The terminal's font is `size` pixels, or, with
  // perPixel ({ width, height } of the cells per pixel of font), the
  // terminal stands in for itself as an empty box of the size its cells
  // would take: xterm takes a change of its font slowly.
  function layOut(layout, size, perPixel = null) {
    document.body.classList.toggle('wide', layout !== 'narrow');
    document.body.classList.toggle('narrow', layout === 'narrow');
    const padHome = layout === 'beside' ? $('side') : $('play');
    if ($('pad').parentElement !== padHome) {
      if (layout === 'beside') padHome.prepend($('pad'));
      else padHome.append($('pad'));
    }
    const box = $('terminal').style;
    if (perPixel !== null) {
      box.width = `${perPixel.width * size}px`;
      box.height = `${perPixel.height * size}px`;
    } else {
      box.width = box.height = '';
      if (term.options.fontSize !== size) term.options.fontSize = size;
    }
  }

  // The largest font that fits in this layout (or the smallest, where none
  // does), with the terminal standing in for itself: a guess, as the cells
  // do not grow exactly with the font.
  function largestGuess(layout, perPixel) {
    let low = kSmallestFont;
    let high = kLargestFont;
    while (low < high) {
      const middle = Math.ceil((low + high) / 2);
      layOut(layout, middle, perPixel);
      if (fitsWindow()) low = middle;
      else high = middle - 1;
    }
    return low;
  }

  // The largest font that fits in this layout, found from a guess by the
  // terminal itself.
  function largestFont(layout, guess) {
    let size = guess;
    layOut(layout, size);
    if (fitsWindow()) {
      while (size < kLargestFont) {
        layOut(layout, size + 1);
        if (!fitsWindow()) break;
        size++;
      }
    } else {
      while (size > kSmallestFont) {
        size--;
        layOut(layout, size);
        if (fitsWindow()) break;
      }
    }
    return size;
  }

  let layout = null;
  function fitLayout() {
    root.classList.add('measuring');
    const { width, height } = room();
    root.style.setProperty('--window-height', `${height}px`);
    const cells = $('terminal').querySelector('.xterm-screen').getBoundingClientRect();
    const font = term.options.fontSize;
    const perPixel = { width: cells.width / font, height: cells.height / font };
    root.classList.add('standing-in');
    const guesses = kLayouts.map((candidate) => ({ layout: candidate, size: largestGuess(candidate, perPixel) }));
    root.classList.remove('standing-in');
    // The layouts that may be best, tried with the terminal itself.
    const top = Math.max(...guesses.map((guess) => guess.size));
    let best = null;
    for (const guess of guesses) {
      if (guess.size < top - 1) continue;
      const size = largestFont(guess.layout, guess.size);
      if (best === null || size > best.size) best = { layout: guess.layout, size };
    }
    layOut(best.layout, best.size);
    root.classList.remove('measuring');
    // The help shows beside the game, and waits behind its button under it.
    if (best.layout !== layout) $('help').open = best.layout !== 'narrow';
    layout = best.layout;
    page.fitted = { layout, fontSize: best.size, width, height };
  }
  window.addEventListener('resize', fitLayout);
  window.screen.orientation?.addEventListener('change', fitLayout);

  // Until the game's first frame (it clears the terminal).
  term.write('\r\n  flipline: loading...');

  const page = {
    ready: null,
    game: null,
    term,
    state: 'loading',
    running: null,
    playing: false,
    games: 0,
    status: null,
    firstFrameMs: null,
    fitted: null,
    layouts: kLayouts,
    layOut,
    fit: fitLayout,
    script: '',
    start,
    stop,
  };
  window.fliplinePage = page;

  // ---- the life cycle

  function setState(state) {
    page.state = state;
    page.playing = state === 'playing' || state === 'waiting';
    document.body.dataset.state = state;
    // The best games shown are those of now: asked of the game while one
    // runs, read at once when none does.
    if ((state === 'playing' || state === 'ended') && !$('scores-box').hidden) refreshScores();
  }
  setState('loading');

  // ---- the game module's hooks

  function fliplineWrite(text) {
    if (page.firstFrameMs === null) {
      term.write(text, () => {
        if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
      });
    } else {
      term.write(text);
    }
  }

  // How many columns xterm advances writing `text` at the start of a line.
  function fliplineProbe(text) {
    return new Promise((resolve) => {
      term.write('\x1b[H\x1b[2K' + text, () => {
        const columns = term.buffer.active.cursorX;
        term.write('\x1b[H\x1b[2K', () => resolve(columns));
      });
    });
  }

  function send(kind, key) {
    if (page.playing) page.game.fliplineSend(kind, key);
  }

  // The game waits for a key, or goes on.
  function fliplineWaiting(waiting) {
    if (page.playing) setState(waiting ? 'waiting' : 'playing');
  }

  // The best games, as the running game read them for the page.
  function fliplineScores(text) {
    if (page.playing) $('scores').textContent = text;
  }

  // ---- keys: what the page sends the game's keyboard
  // The game's Keyboard decides which arrows are down at a tick and lets go
  // of them all at a blur. The page keeps only what it needs to send each
  // key once: the keys that went down to the game (their keyups are sent
  // wherever the focus went), and the pointers on each touch key (a key held
  // by the keyboard and a finger at once is one hold).

  const keysDown = new Set(); // arrows the keyboard holds
  const charactersDown = new Map(); // other keys the keyboard holds: code -> key
  const padPointers = new Map(); // touch key -> the pointers resting on it

  function held(key) {
    return keysDown.has(key) || (padPointers.get(key)?.size ?? 0) > 0;
  }

  function showHeld(key) {
    const button = document.querySelector(`#pad button[data-key="${key}"]`);
    if (button) button.classList.toggle('held', held(key));
  }

  // Where the keys go: to the game, unless a form control has the focus
  // (then it takes them all), or a button or link (then Enter and space are
  // its own). The terminal and the page itself give every key to the game.
  function gameTakes(key) {
    const el = document.activeElement;
    if (!el || el === document.body || el.closest('#terminal')) return true;
    if (el.matches('input, select, textarea, [contenteditable]')) return false;
    if (el.matches('button, a[href], summary')) return key !== ' ' && key !== 'Enter';
    return true;
  }

  // The key as the game names it, or null for one it does not take. F1
  // (help) is the game's, not the browser's help.
  function gameKey(event) {
    if (kArrows.has(event.key) || event.key === 'Escape' || event.key === 'F1') return event.key;
    if ([...event.key].length === 1) return event.key; // a character, space included
    return null;
  }

  function onKeyDown(event) {
    // Browser shortcuts stay the browser's.
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    const key = gameKey(event);
    if (key === null || !gameTakes(key)) return;
    event.preventDefault();
    if (kArrows.has(key)) {
      // A repeat of an arrow the page saw go down is a repeat; one it did not
      // (it went down while a control had the focus) starts a hold here.
      const wasHeld = held(key);
      keysDown.add(key);
      send(wasHeld ? 'repeat' : 'press', key);
      showHeld(key);
    } else {
      const repeat = event.repeat && charactersDown.get(event.code) === key;
      charactersDown.set(event.code, key);
      send(repeat ? 'repeat' : 'press', key);
    }
  }

  function onKeyUp(event) {
    // Every key that went down to the game comes up in it, wherever the
    // focus went meanwhile and whatever modifier is down now. A character
    // is known by its place on the keyboard: with Shift let go first, 'N'
    // comes up as 'n'.
    if (charactersDown.has(event.code)) {
      event.preventDefault();
      send('release', charactersDown.get(event.code));
      charactersDown.delete(event.code);
      return;
    }
    if (!keysDown.has(event.key)) return;
    event.preventDefault();
    keysDown.delete(event.key);
    if (!held(event.key)) send('release', event.key);
    showHeld(event.key);
  }

  // Nothing that is down now will be seen coming up.
  function releaseAll() {
    keysDown.clear();
    charactersDown.clear();
    padPointers.clear();
    for (const key of kArrows) showHeld(key);
    send('blur', '');
  }

  // Capture on the window: the page hears a key before anything in the page
  // could stop it.
  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('keyup', onKeyUp, true);
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      releaseAll();
      send('hidden', '');
    }
  });

  for (const button of document.querySelectorAll('#pad button')) {
    const key = button.dataset.key;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      if (!kArrows.has(key)) {
        send('press', key);
        padPointers.set(key, new Set([event.pointerId]));
        return;
      }
      const wasHeld = held(key);
      if (!padPointers.has(key)) padPointers.set(key, new Set());
      padPointers.get(key).add(event.pointerId);
      if (!wasHeld) send('press', key);
      showHeld(key);
    });
    const lift = (event) => {
      const pointers = padPointers.get(key);
      if (!pointers || !pointers.delete(event.pointerId)) return;
      if (!held(key)) send('release', key);
      if (kArrows.has(key)) showHeld(key);
    };
    button.addEventListener('pointerup', lift);
    button.addEventListener('pointercancel', lift);
    button.addEventListener('lostpointercapture', lift);
    // The focus stays where it was (the terminal), and a long press opens
    // no menu.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }
  $('pad').addEventListener('contextmenu', (event) => event.preventDefault());

  // ---- games

  let latest = 0; // the number of the game asked for last
  let queue = Promise.resolve();
  let replaced = false; // the running game was ended for a newer one

  // Plays a game of these words once the running one has ended. A game asked
  // for while another waits its turn takes that one's place.
  function start(words, { showScreen = false, script = null } = {}) {
    if (page.state === 'failed') {
      say('The game cannot run in this page any more: reload the page.');
      return Promise.resolve(null);
    }
    const number = ++latest;
    if (page.playing) replaced = true;
    stop();
    const job = queue
      .then(() => (number === latest ? play(words, showScreen, script) : null))
      .catch((error) => {
        fail(`The game stopped: ${printable(error?.message ?? error)}`);
        return null;
      });
    queue = job;
    page.running = job;
    return job;
  }

  function stop() {
    send('stop', '');
  }

  // The module cannot go on (it could not be loaded, or it aborted): said
  // once, and every control says to reload.
  function fail(why) {
    if (page.state === 'failed') return;
    setState('failed');
    tell(`${why}. Reload the page to play again.`);
  }

  // The opened script's file name as the module's file system takes it: one
  // name (no '/'), no control characters, not an option's look.
  function scriptName(name) {
    let safe = [...String(name)]
      .map((c) => (/[\u0000-\u001f\u007f-\u009f/\\]/.test(c) ? '_' : c))
      .slice(0, 120)
      .join('');
    if (safe === '' || safe === '.' || safe === '..') safe = 'script.keys';
    return safe.startsWith('-') ? `./${safe}` : safe;
  }

  async function play(words, showScreen, script) {
    const game = await page.ready;
    if (script !== null) {
      // Only the script opened last is kept.
      for (const old of game.FS.readdir(kScriptDir)) {
        if (old !== '.' && old !== '..') game.FS.unlink(`${kScriptDir}/${old}`);
      }
      game.FS.writeFile(`${kScriptDir}/${scriptName(script.name)}`, script.bytes);
    }
    $('summary').textContent = '';
    gameErrors = 0;
    replaced = false;
    releaseAll();
    // Inputs meant for the game before (a stop that came as it ended) are
    // not this one's. A game that starts in a hidden tab starts paused, as
    // hiding the tab pauses one that runs.
    game.fliplineInput.length = 0;
    if (document.visibilityState === 'hidden') game.fliplineInput.push({ kind: 'hidden', key: '' });
    // A full reset, in turn after whatever the last game wrote that xterm
    // has not taken in yet.
    term.write('\x1bc');
    game.fliplineTick = 0;
    page.games++;
    setState('playing');
    const status = await game.ccall('flipline_run', 'number', ['string'], [words.join('\n')], { async: true });
    if (page.state === 'failed') return null;
    page.status = status;
    // A game the player replaced by another, or quit, ends as the player
    // chose.
    const alarm = status !== 0 && status !== kStatusInterrupted && gameErrors === 0 && !replaced;
    setState('ended');
    $('summary').textContent = game.ccall('flipline_summary', 'string', [], []);
    if (alarm) tell(`The game ended with status ${status}.`);
    // The key script of the game: its recording, or the script it replayed
    // when the game took it.
    const recording = game.ccall('flipline_recording', 'string', [], []);
    const replayed = script?.text ?? null;
    page.script = recording !== '' ? recording : replayed !== null && (status === 0 || status === kStatusInterrupted) ? replayed : '';
    $('download').disabled = page.script === '';
    $('share').disabled = page.script === '';
    if (showScreen) $('screen').textContent = game.ccall('flipline_screen_text', 'string', [], []);
    return status;
  }

  function randomSeed() {
    return String(crypto.getRandomValues(new Uint32Array(1))[0]);
  }

  // The words every game takes from the controls.
  function chosenWords() {
    return ['--lang', $('lang').value, '--speed', $('pace').value];
  }

  // A game the player starts leaves the shared game's address: reloading
  // the page then does not replay it.
  function leaveShared() {
    if (location.hash !== '') history.replaceState(null, '', location.pathname + location.search);
  }

  function newGame() {
    say('');
    leaveShared();
    start(['--seed', randomSeed(), ...chosenWords()]);
    term.focus();
  }

  // ---- the address's parameters: checked here, so that only good words
  // ever reach the game

  // Looked up only among these names (a Map: no name of an object's own,
  // such as toString or __proto__, is one of them).
  const kParameters = new Map([
    ['seed', { pattern: /^[0-9]{1,10}$/, low: 0, high: 4294967295, what: 'a whole number from 0 to 4294967295' }],
    ['speed', { pattern: /^[0-9]{1,3}$/, low: 10, high: 100, what: 'a whole number from 10 to 100' }],
    ['ticks', { pattern: /^[0-9]{1,7}$/, low: 1, high: 1000000, what: 'a whole number from 1 to 1000000' }],
  ]);

  // The address's parameters that are good; every other one is ignored, and
  // the page says why. A parameter given twice is refused (either value
  // could be meant), as the command line refuses an option given twice.
  function readParameters() {
    const given = new Map();
    const problems = [];
    const all = [...new URLSearchParams(location.search)];
    const counts = new Map();
    for (const [name] of all) counts.set(name, (counts.get(name) ?? 0) + 1);
    const said = new Set();
    for (const [name, value] of all) {
      const known = name === 'lang' || kParameters.has(name);
      if (said.has(name)) continue;
      if (!known) {
        problems.push(`there is no parameter "${printable(name)}"`);
        said.add(name);
      } else if (counts.get(name) > 1) {
        problems.push(`${name} is given ${counts.get(name)} times`);
        said.add(name);
      } else if (name === 'lang') {
        if (value === 'zh' || value === 'en') given.set('lang', value);
        else problems.push(`lang is zh or en, not "${printable(value)}"`);
      } else {
        const rule = kParameters.get(name);
        if (rule.pattern.test(value) && Number(value) >= rule.low && Number(value) <= rule.high) {
          given.set(name, String(Number(value)));
        } else {
          problems.push(`${name} is ${rule.what}, not "${printable(value)}"`);
        }
      }
    }
    if (problems.length > 0) say(`Ignored in the address: ${problems.join('; ')}.`);
    return given;
  }

  // ---- the controls

  // Never a call into the module while a game runs in it: the game itself
  // answers (fliplineScores) at its next tick or wait.
  function refreshScores() {
    if (page.playing) send('scores', '');
    else if (page.state === 'ended') $('scores').textContent = page.game.ccall('flipline_scores', 'string', [], []);
  }

  $('new-game').addEventListener('click', newGame);

  $('demo').addEventListener('click', () => {
    say('');
    leaveShared();
    start(['--demo', ...chosenWords()]);
    term.focus();
  });

  $('pace').addEventListener('input', () => {
    $('pace-value').textContent = `${$('pace').value} %`;
  });

  $('best').addEventListener('click', () => {
    const box = $('scores-box');
    box.hidden = !box.hidden;
    $('best').setAttribute('aria-expanded', String(!box.hidden));
    if (!box.hidden) refreshScores();
  });
  $('best').setAttribute('aria-expanded', 'false');
  $('best').setAttribute('aria-controls', 'scores-box');

  // The record and the damaged ones set aside: gone for good, so asked
  // first. A record too large to set aside can be removed only so.
  function kept() {
    try {
      const keys = [];
      for (let i = 0; i < localStorage.length; i++) {
        const key = localStorage.key(i);
        if (key === kScoresKey || key.startsWith(`${kScoresKey}.damaged`)) keys.push(key);
      }
      return keys;
    } catch {
      return [];
    }
  }

  function clearScores(game) {
    for (const key of kept()) {
      if (key === kScoresKey) game.fliplineStore(key, null);
      else localStorage.removeItem(key);
    }
  }

  $('clear-scores').addEventListener('click', async () => {
    const keys = kept();
    if (keys.length === 0) {
      say('This browser keeps no best games.');
      return;
    }
    const aside = keys.filter((key) => key !== kScoresKey).length;
    const question =
      'Remove the best games kept in this browser' +
      (aside > 0 ? ` and the ${aside} damaged record${aside === 1 ? '' : 's'} set aside` : '') +
      '? This cannot be undone.';
    if (!window.confirm(question)) return;
    try {
      // Under the lock a game takes to keep itself, and written as it
      // writes: no tab then writes back a record read before.
      const game = await page.ready;
      await game.fliplineUnderLock(kScoresKey, () => clearScores(game));
      say('The best games kept in this browser are removed.');
    } catch (error) {
      say(`The best games could not be removed: ${printable(error?.message ?? error)}`);
    }
    refreshScores();
  });

  // The name a key script is saved under: flipline-SEED.keys.
  function scriptFileName(text) {
    const seed = /^# seed ([0-9]+)$/m.exec(text);
    return `flipline-${seed ? seed[1] : 'game'}.keys`;
  }

  $('download').addEventListener('click', () => {
    if (page.script === '') return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([page.script], { type: 'text/plain' }));
    link.download = scriptFileName(page.script);
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });

  $('open').addEventListener('change', async () => {
    const input = $('open');
    const file = input.files[0];
    input.value = ''; // the same file may be opened again
    if (!file) return;
    if (file.size > kMostScriptBytes) {
      say(`"${printable(file.name)}" is larger than any key script (${kMostScriptBytes} bytes).`);
      return;
    }
    say('');
    leaveShared();
    const bytes = new Uint8Array(await file.arrayBuffer());
    start(['--replay', scriptName(file.name), ...chosenWords()], { script: { name: file.name, bytes, text: textOf(bytes) } });
    term.focus();
  });
  $('open').addEventListener('cancel', () => term.focus());

  // ---- sharing a game: its address, and its key script as a file

  // The text of bytes in UTF-8, or null where they are not.
  function textOf(bytes) {
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
      return null;
    }
  }

  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // What a shared game's fragment holds cannot be read: why, as the page
  // says it.
  class Unreadable extends Error {}

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Unreadable('it is not base64url');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  async function gzip(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The text packed in a shared game's fragment, read no further than
  // kMostSharedBytes unpacked.
  async function unpackShared(encoded) {
    if (encoded === '') throw new Unreadable('it is empty');
    const packed = fromBase64Url(encoded);
    const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip')).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      let chunk;
      try {
        chunk = await reader.read();
      } catch {
        throw new Unreadable('it is not gzip data');
      }
      if (chunk.done) break;
      size += chunk.value.length;
      if (size > kMostSharedBytes) {
        reader.cancel().catch(() => {});
        throw new Unreadable(`it unpacks to more than ${kMostSharedBytes} bytes`);
      }
      parts.push(chunk.value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    const text = textOf(bytes);
    if (text === null) throw new Unreadable('it is not text in UTF-8');
    if (text.trim() === '') throw new Unreadable('it holds no key script');
    return text;
  }

  // The page's own address with the key script in its fragment.
  async function sharedAddress(script) {
    const address = new URL(location.href);
    address.search = '';
    address.hash = kSharedPrefix + toBase64Url(await gzip(script));
    return address.href;
  }

  let fileAddress = null; // the object URL of the key script offered
  $('share').addEventListener('click', async () => {
    const script = page.script;
    if (script === '') return;
    // No page would replay a longer one: the file alone is offered.
    const long = new TextEncoder().encode(script).length > kMostSharedBytes;
    $('share-link').value = long ? '' : await sharedAddress(script);
    $('share-link').hidden = $('copy-link').hidden = long;
    $('share-what').textContent = long
      ? `This game's key script is longer than an address can hold (${kMostSharedBytes} bytes): share the file.`
      : 'The address of this game, to share:';
    if (fileAddress !== null) URL.revokeObjectURL(fileAddress);
    fileAddress = URL.createObjectURL(new Blob([script], { type: 'text/plain' }));
    $('share-file').href = fileAddress;
    $('share-file').download = scriptFileName(script);
    $('share-box').hidden = false;
  });

  $('copy-link').addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText($('share-link').value);
      say('The address is copied.');
    } catch {
      say('The browser did not let the page copy: select the address and copy it.');
    }
  });
  $('share-link').addEventListener('focus', () => $('share-link').select());

  // Replays the game a shared address holds, as a key script opened; a
  // fragment that holds none is said, and the page plays as it would
  // without it.
  async function playShared(encoded) {
    let text;
    try {
      text = await unpackShared(encoded);
    } catch (error) {
      const why = error instanceof Unreadable ? error.message : printable(error?.message ?? error);
      tell(`The game in the address cannot be replayed: ${why}.`);
      return startFirst();
    }
    // The language the script names, or else the page's.
    const words = ['--replay', kSharedName];
    if (!/^# args:.*\s--lang\b/m.test(text)) words.push('--lang', $('lang').value);
    const status = await start(words, { script: { name: kSharedName, bytes: new TextEncoder().encode(text), text } });
    // Refused (the game said why): the page plays as it would without it.
    if (status !== null && status !== 0 && status !== kStatusInterrupted) return startFirst();
    return status;
  }

  function sharedFragment() {
    return location.hash.startsWith(kSharedPrefix) ? location.hash.slice(kSharedPrefix.length) : null;
  }

  window.addEventListener('hashchange', () => {
    const shared = sharedFragment();
    if (shared !== null) {
      say('');
      playShared(shared);
      term.focus();
    }
  });

  // ---- the keys go back to the game after a click on a control: the
  // focus leaves the control for the terminal, so that space pauses the
  // game instead of pressing the control again. The shared address keeps
  // the focus, for its copying; a list or a slider keeps it while the
  // keyboard works it.

  $('side').addEventListener('click', (event) => {
    if (event.target.closest('button, summary, a[href]')) term.focus();
  });
  for (const id of ['lang', 'pace']) {
    let byPointer = false;
    $(id).addEventListener('pointerdown', () => {
      byPointer = true;
    });
    $(id).addEventListener('keydown', () => {
      byPointer = false;
    });
    $(id).addEventListener('change', () => {
      if (byPointer) term.focus();
    });
  }

  // ---- the help, in the page's language

  function showHelp() {
    const lang = $('lang').value;
    window.fliplineHelp($('help-body'), lang);
    $('help-title').textContent = lang === 'zh' ? '玩法' : 'How to play';
  }
  $('lang').addEventListener('change', showHelp);

  // ---- start: the module, then the first game

  // The language where the address names none: the browser's first one,
  // Chinese for zh*, English for any other, Chinese where it names none.
  function browserLanguage() {
    const first = navigator.languages?.[0] ?? navigator.language ?? '';
    if (first === '') return 'zh';
    return /^zh(-|$)/i.test(first) ? 'zh' : 'en';
  }

  const given = readParameters();
  $('lang').value = given.get('lang') ?? browserLanguage();
  showHelp();
  fitLayout();
  document.fonts?.ready.then(fitLayout);
  if (given.has('speed')) $('pace').value = given.get('speed');
  $('pace-value').textContent = `${$('pace').value} %`;

  page.ready = createFlipline({
    fliplineWrite,
    fliplineProbe,
    fliplineWaiting,
    fliplineScores,
    // A game that aborts never returns from flipline_run.
    onAbort: (what) => fail(`The game broke: ${printable(what)}`),
    print: (text) => console.log(text),
    printErr: (text) => {
      gameErrors++;
      tell(text);
    },
  }).then((game) => {
    page.game = game;
    game.FS.mkdir(kScriptDir);
    game.FS.chdir(kScriptDir);
    setState('ended');
    return game;
  });
  page.ready.catch((error) => fail(`The game could not be loaded: ${printable(error?.message ?? error)}`));

  // The first game: the one the address shares, or a new one of the
  // address's parameters.
  function startFirst() {
    const first = ['--seed', given.get('seed') ?? randomSeed(), ...chosenWords()];
    if (given.has('ticks')) first.push('--ticks', given.get('ticks'));
    return start(first, { showScreen: given.has('ticks') });
  }
  const shared = sharedFragment();
  if (shared !== null) playShared(shared);
  else startFirst();
  term.focus();
})();
