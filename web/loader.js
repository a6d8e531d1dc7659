// Loads the game module into the page: checks that the browser can run it, shows the download
// as a bar, lays the canvas out as a portrait column inside the safe area, starts sound on the
// first tap, and tells the player plainly when something keeps the game from running. Where the
// browser has service workers, the first visit keeps the page's files for playing offline (sw.js).
(function () {
  'use strict';

  var MODULE_BYTES = 0;  // korvanta.wasm's size, written in by the build (web/site.mjs)
  // The renderer's shader sources, { vertex, fragment }, written in by the build as well.
  var SHADERS = /* shaders */ null;

  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var overlay = document.getElementById('overlay');
  var statusText = document.getElementById('status');
  var bar = overlay.querySelector('.bar');
  var barFill = document.getElementById('bar-fill');
  var failed = false;
  var started = false;  // the game's script asked for the module

  var MESSAGES = {
    webgl2: 'Korvanta draws with WebGL 2, which this browser does not offer or has switched off. ' +
      'Open the page in an up-to-date Chrome, Safari, Firefox or Edge, and check that hardware ' +
      'acceleration is on in the browser\u2019s settings.',
    wasm: 'Korvanta needs WebAssembly, which this browser does not offer. ' +
      'Open the page in an up-to-date Chrome, Safari, Firefox or Edge.',
    network: 'The game could not be downloaded. Check the connection and reload the page.',
    module: 'The game\u2019s files do not fit together, as during an update of the site. Reload the ' +
      'page in a minute.',
    boot: 'The game could not start. Reload the page to try again.',
    crash: 'The game stopped because of an error. Your progress is saved; reload the page to play on.',
    contextlost: 'The browser reset the graphics. Your progress is saved; reload the page to play on.'
  };

  function fail(reason, detail) {
    if (failed) return;
    failed = true;
    if (detail) console.error('korvanta:', reason, detail);
    overlay.hidden = true;
    document.getElementById('failure-text').textContent = MESSAGES[reason] || MESSAGES.crash;
    var reload = document.getElementById('failure-reload');
    reload.hidden = reason === 'webgl2' || reason === 'wasm';
    reload.onclick = function () { location.reload(); };
    document.getElementById('failure').hidden = false;
    document.body.dataset.state = 'failed';
    document.body.dataset.failure = reason;
  }
  window.korvantaFail = fail;

  // ---- Layout: the whole safe area on a phone held upright; a portrait column elsewhere.
  var MAX_ASPECT = 3 / 4;  // width over height
  function layout() {
    var w = stage.clientWidth, h = stage.clientHeight;
    var cw = Math.min(w, Math.floor(h * MAX_ASPECT));
    canvas.style.width = cw + 'px';
    canvas.style.height = h + 'px';
  }
  layout();
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);

  // ---- No page gestures while playing: pinch zoom (iOS ignores user-scalable), double-tap zoom,
  // the long-press menu, pull-to-refresh.
  ['gesturestart', 'gesturechange', 'gestureend', 'dblclick', 'contextmenu'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) {
    if (e.target === canvas || e.touches.length > 1) e.preventDefault();
  }, { passive: false });

  // ---- Sound: browsers start an AudioContext only from a tap, and Chrome does not count a
  // touchstart, so every context the module makes is resumed on the first real gesture. While the
  // page is hidden the sound is suspended with the game.
  var contexts = [];
  var NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    var Tracked = function (options) {
      var ctx = options === undefined ? new NativeAudioContext() : new NativeAudioContext(options);
      contexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = NativeAudioContext.prototype;
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }
  var gestured = false;
  function resumeAudio() {
    if (document.hidden) return;
    contexts.forEach(function (ctx) {
      if (ctx.state === 'suspended') ctx.resume().catch(function () {});
    });
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    document.addEventListener(type, function () { gestured = true; resumeAudio(); }, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      contexts.forEach(function (ctx) { if (ctx.state === 'running') ctx.suspend().catch(function () {}); });
    } else if (gestured) {
      resumeAudio();
    }
  });

  // Asked at once: the answer comes while the page checks for WebGL.
  var workers = window.isSecureContext && navigator.serviceWorker;
  var registration = workers && workers.controller ? workers.getRegistration() : null;

  // ---- What the browser must offer before anything is downloaded.
  if (typeof WebAssembly !== 'object') { fail('wasm'); return; }
  // The check makes the context the game then draws with, on its canvas and with the attributes
  // the game asks for (src/engine/web/WebCanvas.cpp): where WebGL runs in software, making a
  // second context would take as long again. With a GPU the game draws with multisampling, which
  // is fixed when a context is made, so there the check's context is given back and the game
  // gets a fresh canvas to make its own on.
  var gl2 = null;
  try {
    gl2 = canvas.getContext('webgl2', {
      alpha: false, depth: true, stencil: false, antialias: false, premultipliedAlpha: false,
      preserveDrawingBuffer: false, powerPreference: 'high-performance', failIfMajorPerformanceCaveat: false
    });
  } catch (e) { gl2 = null; }
  if (!gl2) { fail('webgl2'); return; }
  var software = false;
  try {
    var info = gl2.getExtension('WEBGL_debug_renderer_info');
    var renderer = String(gl2.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl2.RENDERER));
    software = /SwiftShader|llvmpipe|softpipe|Software/i.test(renderer);
  } catch (e) { /* taken as a GPU */ }
  window.korvantaSoftwareGl = software;
  if (!software) {
    var lose = gl2.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    var fresh = canvas.cloneNode(false);
    canvas.parentNode.replaceChild(fresh, canvas);
    canvas = fresh;
  }
  var wasmCompile = download();  // the module, compiled as it arrives
  // The draws once the module is compiled: before that, the two cores are busy compiling it, and
  // the GPU process's work would only hold the download up. The programs are linked by then, so
  // WebGL's check of each at its first use does not wait.
  if (software) {
    var prepared = prepareFirstPrograms(gl2);
    wasmCompile.then(function () { prepareFirstDraws(prepared); }, function () {});
  }
  gl2 = null;

  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('contextlost');
  });

  // ---- The first frame's draws, made ready while the game starts. Where WebGL runs in software
  // (SwiftShader), the first draw with a shader program compiles that program's draw routines in
  // the browser's GPU process, about 100 ms for the first frame on two cores, and its picture
  // waits for them. So the loader builds the programs the renderer starts with, from the same
  // text (written in by the build, web/site.mjs), as soon as the context is there, and once the
  // module is compiled draws once with each in the states of the first frame into a small
  // framebuffer of its own (nothing reaches the screen), while the module's script starts and the
  // game is built; the renderer takes these programs over instead of building its own
  // (WebCanvas.cpp). Drawing with a program built anew from the same text would compile
  // everything again.
  function prepareFirstPrograms(gl) {
    if (!SHADERS) return null;
    try {
      var programs = [];
      // The renderer's first programs (GlRenderer::StartPrograms): lit and fogged, distance-field
      // text, plain; the defines as it writes them.
      var build = function (lit, fog, textured, distanceField) {
        var defines = '#version 300 es\n#define LIT ' + lit + '\n#define FOG ' + fog + '\n#define TEXTURED ' +
          textured + '\n#define DISTANCE_FIELD ' + distanceField + '\n';
        var entry = { context: gl, vertex: defines + SHADERS.vertex, fragment: defines + SHADERS.fragment };
        var vs = gl.createShader(gl.VERTEX_SHADER), fs = gl.createShader(gl.FRAGMENT_SHADER);
        gl.shaderSource(vs, entry.vertex);
        gl.compileShader(vs);
        gl.shaderSource(fs, entry.fragment);
        gl.compileShader(fs);
        entry.program = gl.createProgram();
        gl.attachShader(entry.program, vs);
        gl.attachShader(entry.program, fs);
        gl.linkProgram(entry.program);
        gl.deleteShader(vs);
        gl.deleteShader(fs);
        programs.push(entry);
        return entry.program;
      };
      var built = { gl: gl, programs: programs, litFog: build(1, 1, 0, 0), text: build(0, 0, 0, 1), plain: build(0, 0, 0, 0) };
      gl.flush();
      return built;
    } catch (e) {
      return null;
    }
  }
  function prepareFirstDraws(prepared) {
    if (!prepared) return;
    var gl = prepared.gl, litFog = prepared.litFog, text = prepared.text, plain = prepared.plain;
    try {
      // The canvas's own formats (no alpha, depth with stencil), so that the draw routines are
      // the ones its frames use.
      var framebuffer = gl.createFramebuffer();
      gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
      var colour = gl.createRenderbuffer(), depth = gl.createRenderbuffer();
      gl.bindRenderbuffer(gl.RENDERBUFFER, colour);
      gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGB8, 16, 16);
      gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER, colour);
      gl.bindRenderbuffer(gl.RENDERBUFFER, depth);
      gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH24_STENCIL8, 16, 16);
      gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_STENCIL_ATTACHMENT, gl.RENDERBUFFER, depth);
      // One triangle in the renderer's vertex layout (GlRenderer::SetupAttributes: position,
      // normal, uv, colour bytes; 36 bytes a vertex; 32-bit indices).
      var vao = gl.createVertexArray();
      gl.bindVertexArray(vao);
      var vertices = gl.createBuffer(), indices = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, vertices);
      gl.bufferData(gl.ARRAY_BUFFER, 36 * 3, gl.STREAM_DRAW);
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indices);
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint32Array([0, 1, 2]), gl.STREAM_DRAW);
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 36, 0);
      gl.enableVertexAttribArray(1);
      gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 36, 12);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(2, 2, gl.FLOAT, false, 36, 24);
      gl.enableVertexAttribArray(3);
      gl.vertexAttribPointer(3, 4, gl.UNSIGNED_BYTE, true, 36, 32);
      // The first frame's states (GlRenderer::Draw): the ground and the shapes opaque with the
      // depth test, then the text blended over them without it, from the one-channel glyph atlas.
      gl.viewport(0, 0, 16, 16);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      gl.disable(gl.CULL_FACE);
      gl.enable(gl.DEPTH_TEST);
      gl.depthFunc(gl.LEQUAL);
      gl.useProgram(litFog);
      gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_INT, 0);
      gl.useProgram(plain);
      gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_INT, 0);
      var atlas = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, atlas);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8, 4, 4, 0, gl.RED, gl.UNSIGNED_BYTE, null);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.disable(gl.DEPTH_TEST);
      gl.depthMask(false);
      gl.enable(gl.BLEND);
      gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.useProgram(text);
      gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_INT, 0);
      // The context as it was made, for the renderer.
      gl.useProgram(null);
      gl.blendFunc(gl.ONE, gl.ZERO);
      gl.disable(gl.BLEND);
      gl.depthMask(true);
      gl.depthFunc(gl.LESS);
      gl.bindTexture(gl.TEXTURE_2D, null);
      gl.deleteTexture(atlas);
      gl.bindVertexArray(null);
      gl.bindBuffer(gl.ARRAY_BUFFER, null);
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, null);
      gl.deleteBuffer(vertices);
      gl.deleteBuffer(indices);
      gl.deleteVertexArray(vao);
      gl.bindRenderbuffer(gl.RENDERBUFFER, null);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.deleteRenderbuffer(colour);
      gl.deleteRenderbuffer(depth);
      gl.deleteFramebuffer(framebuffer);
      gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
      gl.flush();
      window.korvantaPrograms = prepared.programs;
    } catch (e) {
      // Nothing taken over: the renderer builds its own.
      window.korvantaPrograms = null;
    }
  }
  function dropPreparedPrograms() {
    var left = window.korvantaPrograms;
    window.korvantaPrograms = null;
    if (left) left.forEach(function (e) { e.context.deleteProgram(e.program); });
  }

  // ---- The download, with the bar following the bytes.
  function setProgress(received, total) {
    if (total > 0) {
      bar.classList.remove('unknown');
      var pct = Math.min(100, Math.round(received * 100 / total));
      barFill.style.width = pct + '%';
      bar.setAttribute('aria-valuenow', String(pct));
    } else {
      bar.classList.add('unknown');
    }
  }

  // The bar counts the bytes of a copy of the response; the module is compiled from the response
  // itself, so that the browser can keep the compiled code with the file and skip the compile on
  // the next start (a response made up by a script has no address to keep it under).
  function countingResponse(response) {
    var total = Number(response.headers.get('Content-Length')) || 0;
    // A compressed transfer reports the compressed length, and the count is of decoded bytes.
    if (response.headers.get('Content-Encoding')) total = 0;
    if (!total) total = MODULE_BYTES;
    setProgress(0, total);
    if (!response.body) return response;
    var reader = response.clone().body.getReader();
    var received = 0;
    (function next() {
      reader.read().then(function (step) {
        if (step.done) return;
        received += step.value.byteLength;
        setProgress(received, total);
        next();
      }).catch(function () {});
    })();
    return response;
  }

  // ---- Offline play. A page served from the kept files first looks for a newer build that has
  // been downloaded whole and waits for the old one to end: when this is the only window it takes
  // the new build over before any of the old module runs, and reloads onto it. Otherwise
  // (or if that takes too long) the page plays the build it was served from.
  function takeNewBuild() {
    if (!registration) return Promise.resolve(false);
    return registration.then(function (reg) {
      if (!reg || !reg.waiting) return false;
      return new Promise(function (resolve) {
        var channel = new MessageChannel();
        var settled = false;
        function settle(taken) {
          if (settled) return;
          settled = true;
          channel.port1.close();
          resolve(taken);
        }
        channel.port1.onmessage = function (e) {
          // An answer after the wait has ended comes to a page that is starting its own build.
          if (settled || !e.data) { settle(false); return; }
          // The new build takes over: from here on the page reloads, whatever comes first.
          workers.addEventListener('controllerchange', function () { location.reload(); });
          setTimeout(function () { location.reload(); }, 3000);
          settle(true);
        };
        reg.waiting.postMessage({ type: 'take-over' }, [channel.port2]);
        // A worker that does not answer is of a build that cannot take over.
        setTimeout(function () { settle(false); }, 1000);
      });
    }).catch(function () { return false; });
  }
  function keepForOffline() {
    if (!workers) return;
    // Once the first picture is up, so that the copy never competes with the game's own download
    // and start.
    workers.register('sw.js', { scope: './', updateViaCache: 'none' }).catch(function (err) {
      console.warn('korvanta: the game cannot be kept for offline play:', err && err.message);
    });
  }

  // The module is compiled on the browser's other threads as it downloads, while the script that
  // runs it downloads and starts, so that the compile has ended by the time the script asks for
  // the module; from the response itself, as countingResponse says why. Gives the compiled module.
  function download() {
    var wasmDownload = fetch('korvanta.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (performance.mark) performance.mark('korvanta-response');
      if (!response.ok) throw new Error('HTTP ' + response.status + ' for korvanta.wasm');
      return countingResponse(response);
    });
    var compiled = wasmDownload.then(function (response) {
      if (typeof WebAssembly.compileStreaming === 'function') {
        var copy = response.clone();
        // A server that sends the module with another type: compiled from its bytes instead.
        return WebAssembly.compileStreaming(response).catch(function () {
          return copy.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
        });
      }
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
    // Seen by instantiateWasm; this keeps an early failure from being reported as unhandled.
    compiled.catch(function () {});
    return compiled;
  }

  // The overlay goes in the task that draws the first frame, so that the screen's next picture
  // is the game itself: a fade would keep the player waiting on a picture that is already there.
  window.korvantaFirstFrame = function () {
    statusText.textContent = '';
    overlay.hidden = true;
    if (performance.mark) performance.mark('korvanta-overlay-gone');
    document.body.dataset.state = 'playing';
    dropPreparedPrograms();
  };
  // The worker's install downloads and checks every file: started with the first frame, it took
  // the cores while the browser was putting that frame on the screen.
  window.korvantaFirstPictureShown = function () {
    keepForOffline();
  };

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { fail('crash', what); },
    instantiateWasm: function (imports, done) {
      started = true;
      wasmCompile.catch(function (err) {
        fail('network', err);
        throw err;
      }).then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          return { instance: instance, module: module };
        }, function (err) {
          // Imports that do not match: a module and a script from different builds.
          var mismatch = err instanceof WebAssembly.LinkError || /import/i.test(String(err && err.message));
          fail(mismatch ? 'module' : 'network', err);
          throw err;
        });
      }).then(function (result) {
        if (performance.mark) performance.mark('korvanta-instantiated');
        statusText.textContent = 'Starting\u2026';
        done(result.instance, result.module);
      }).catch(function () {});
      return {};
    }
  };
  window.addEventListener('error', function (e) {
    // Errors from the module's own code end the game; others (extensions, say) are left alone.
    if (e.filename && /korvanta\.js/.test(e.filename)) fail('crash', e.message);
  });

  document.body.dataset.state = 'loading';
  takeNewBuild().then(function (reloading) {
    if (reloading) return;
    var script = document.createElement('script');
    script.src = 'korvanta.js';
    script.async = true;
    script.onerror = function () { fail('network', 'korvanta.js'); };
    // The script asks for the module while it runs, before its load event. One that ran and did
    // not (a damaged download that decoded into something else, a cut-off file) will never
    // start the game: said after a moment, instead of the bar staying for good.
    script.onload = function () {
      setTimeout(function () {
        if (!started) fail('network', 'korvanta.js ran but did not start the game');
      }, 3000);
    };
    document.body.appendChild(script);
  });
})();
