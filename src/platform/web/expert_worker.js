// Inside the Expert's Web Worker (a browser's, or node's worker_threads): the glue in front of the
// search module (expert/web/search_module.cpp). The page sends the module compiled once, then
// requests as bytes; each is answered in turn, first with a word that it has begun.
//   page -> worker  {module}               the compiled search module, before any request
//                   {id, bytes}            one request
//   worker -> page  {id, begun: true}      the search has started
//                   {id, answer, memory}   the decision's bytes; the module's memory in bytes
//                   {id, error}            the module failed on it
(function () {
  var node = typeof process == 'object' && typeof process.versions == 'object' && !!process.versions.node;
  var threads = node ? require('worker_threads') : null;
  // Under node the page takes the answers from a port of its own, even while it blocks, and a
  // shared counter wakes it.
  var out = node ? threads.workerData.port : self;
  var signal = node ? threads.workerData.signal : null;
  var compiled = null;
  var instantiate = null;
  var ready = false;
  var waiting = [];

  function reply(message) {
    out.postMessage(message);
    if (signal) {
      Atomics.add(signal, 0, 1);
      Atomics.notify(signal, 0);
    }
  }

  function decide(request) {
    reply({ id: request.id, begun: true });
    try {
      Module['HEAPU8'].set(request.bytes, Module['_spade_expert_inbox']());
      var size = Module['_spade_expert_decide'](request.bytes.length);
      if (size < 0) throw new Error('the bytes are no request');
      var at = Module['_spade_expert_outbox']();
      reply({ id: request.id, answer: Module['HEAPU8'].slice(at, at + size), memory: Module['HEAPU8'].length });
    } catch (e) {
      reply({ id: request.id, error: String(e && e.stack || e) });
    }
  }

  // The module comes compiled from the page: no fetch and no compile of its own.
  Module['instantiateWasm'] = function (imports, done) {
    instantiate = function () {
      WebAssembly.instantiate(compiled, imports).then(function (instance) { done(instance, compiled); });
    };
    if (compiled) instantiate();
    return {};
  };
  Module['onRuntimeInitialized'] = function () {
    ready = true;
    waiting.splice(0).forEach(decide);
  };

  function receive(message) {
    if (message.module) {
      compiled = message.module;
      if (instantiate) instantiate();
    } else if (ready) {
      decide(message);
    } else {
      waiting.push(message);
    }
  }
  if (node) {
    threads.parentPort.on('message', receive);
  } else {
    self.onmessage = function (e) { receive(e.data); };
  }
})();
