// The page's end of the Expert's Web Workers (expert/web/page_worker.cpp), linked with --js-library.
// A channel is one worker running the search module (spadetricks-expert.js beside the page's own
// script, or Module['expertWorker']), in the browser or under node's worker_threads; see
// expert_worker.js for the messages. The module is compiled once and handed to every worker, so a
// worker ended for a dropped request is replaced at the cost of an instance only.
// The page never blocks: answers wait in the channel until the game takes them. Under node, whose
// programs run to their end without returning to the event loop, the channel takes its worker's
// messages from a port by itself, and may block for them (a shared counter wakes it).
// Module['onExpertAnswer'](facts), when set, hears each answer's times in ms of performance.now()
// and the worker's memory in bytes: {sent, begun, answered, memory}.
mergeInto(LibraryManager.library, {
  $ExpertChannels: {
    list: [null],
    compiled: null,

    url: function () {
      return Module['expertWorker'] || locateFile('spadetricks-expert.js');
    },

    // The search module, compiled once for every worker: a promise of it in the browser.
    module: function () {
      if (ExpertChannels.compiled) return ExpertChannels.compiled;
      var wasm = ExpertChannels.url().replace(/\.js$/, '.wasm');
      if (ENVIRONMENT_IS_NODE) {
        ExpertChannels.compiled = new WebAssembly.Module(require('fs').readFileSync(wasm));
      } else {
        // A host that sends the file with another type than application/wasm still serves.
        ExpertChannels.compiled = WebAssembly.compileStreaming(fetch(wasm)).catch(function () {
          return fetch(wasm).then(function (r) { return r.arrayBuffer(); }).then(WebAssembly.compile);
        });
      }
      return ExpertChannels.compiled;
    },

    start: function (channel) {
      var worker;
      var module = ExpertChannels.module();
      if (ENVIRONMENT_IS_NODE) {
        var threads = require('worker_threads');
        var pipe = new threads.MessageChannel();
        channel.signal = channel.signal || new Int32Array(new SharedArrayBuffer(4));
        worker = new threads.Worker(ExpertChannels.url(), {
          workerData: { port: pipe.port2, signal: channel.signal }, transferList: [pipe.port2],
        });
        worker.unref();
        channel.port = pipe.port1;
        channel.sending = { then: function (f) { f(); } };
        worker.postMessage({ module: module });
      } else {
        worker = new Worker(ExpertChannels.url());
        worker.onmessage = function (e) {
          if (channel.worker === worker) ExpertChannels.heard(channel, e.data);
        };
        worker.onerror = function (e) {
          if (channel.worker === worker) ExpertChannels.failed(channel, 'the Expert worker failed: ' + e.message);
        };
        // Without its module the worker can answer nothing: its requests are dropped, and the seats
        // play the rule lists' cards.
        channel.sending = module.then(function (m) { worker.postMessage({ module: m }); }, function (e) {
          if (channel.worker === worker) ExpertChannels.failed(channel, 'the Expert worker has no module: ' + e);
          return new Promise(function () {});
        });
      }
      channel.worker = worker;
    },

    end: function (channel) {
      if (!channel.worker) return;
      channel.worker.terminate();
      if (channel.port) channel.port.close();
      channel.worker = channel.port = null;
    },

    post: function (channel, id, request) {
      if (!channel.worker) ExpertChannels.start(channel);
      var worker = channel.worker;
      channel.sending.then(function () {
        if (channel.worker !== worker || channel.requests.get(id) !== request) return;
        request.sent = performance.now();
        worker.postMessage({ id: id, bytes: request.bytes });
      });
    },

    heard: function (channel, message) {
      var request = channel.requests.get(message.id);
      if (!request) return;
      if (message.begun) {
        request.begun = performance.now();
      } else if (message.error) {
        console.error('The Expert worker failed on a request: ' + message.error);
        request.error = true;
        // Its module may be left in any state.
        ExpertChannels.restart(channel);
      } else {
        request.answer = message.answer;
        request.answered = performance.now();
        if (Module['onExpertAnswer']) {
          Module['onExpertAnswer']({ sent: request.sent, begun: request.begun, answered: request.answered, memory: message.memory });
        }
      }
    },

    failed: function (channel, why) {
      console.error(why);
      channel.requests.forEach(function (request) { request.error = true; });
      ExpertChannels.restart(channel);
    },

    // A fresh worker, and every request still out sent again.
    restart: function (channel) {
      ExpertChannels.end(channel);
      channel.requests.forEach(function (request, id) {
        if (!request.answer && !request.error) {
          request.begun = undefined;
          ExpertChannels.post(channel, id, request);
        }
      });
    },

    // Under node: whatever the worker has said so far.
    pump: function (channel) {
      if (!channel.port) return;
      var receive = require('worker_threads').receiveMessageOnPort;
      for (var m; (m = receive(channel.port));) ExpertChannels.heard(channel, m.message);
    },
  },

  spade_expert_open__deps: ['$ExpertChannels'],
  spade_expert_open: function () {
    var channel = { requests: new Map() };
    ExpertChannels.list.push(channel);
    return ExpertChannels.list.length - 1;
  },

  spade_expert_close__deps: ['$ExpertChannels'],
  spade_expert_close: function (handle) {
    var channel = ExpertChannels.list[handle];
    if (!channel) return;
    ExpertChannels.end(channel);
    ExpertChannels.list[handle] = null;
  },

  spade_expert_send__deps: ['$ExpertChannels'],
  spade_expert_send: function (handle, id, bytes, size) {
    var channel = ExpertChannels.list[handle];
    var request = { bytes: HEAPU8.slice(bytes, bytes + size) };
    channel.requests.set(id, request);
    ExpertChannels.post(channel, id, request);
  },

  spade_expert_drop__deps: ['$ExpertChannels'],
  spade_expert_drop: function (handle, id) {
    var channel = ExpertChannels.list[handle];
    var request = channel && channel.requests.get(id);
    if (!request) return;
    channel.requests.delete(id);
    // A search cannot be stopped from outside its worker: the worker is ended instead, and the next
    // request starts another.
    if (request.sent !== undefined && !request.answer && !request.error) ExpertChannels.restart(channel);
  },

  spade_expert_take__deps: ['$ExpertChannels'],
  spade_expert_take: function (handle, id, out, capacity) {
    var channel = ExpertChannels.list[handle];
    if (!channel) return -3;
    ExpertChannels.pump(channel);
    var request = channel.requests.get(id);
    if (!request || request.error) {
      channel.requests.delete(id);
      return -3;
    }
    if (!request.answer) return request.begun !== undefined ? -2 : -1;
    channel.requests.delete(id);
    if (request.answer.length > capacity) return -3;
    HEAPU8.set(request.answer, out);
    return request.answer.length;
  },

  spade_expert_wait__deps: ['$ExpertChannels'],
  spade_expert_wait: function (handle) {
    var channel = ExpertChannels.list[handle];
    if (!channel || !channel.signal) abort('a search is waited for only under node: the page may not block');
    var heard = Atomics.load(channel.signal, 0);
    ExpertChannels.pump(channel);
    Atomics.wait(channel.signal, 0, heard, 1000);
  },
});
