// The page's side of the UCI conversation with the engine in its worker.
//
// The engine answers every "go" with exactly one "bestmove", in the order the searches were
// asked for, so each "go" sent is queued here and each "bestmove" belongs to the oldest one
// still waiting. The page asks for at most one search at a time: a new request while one runs
// sends "stop", marks the running search as discarded (its bestmove is then read and dropped)
// and waits for that bestmove before sending its own "position" and "go". Asking for several
// searches before the first is answered only keeps the newest, so fast clicks never pile up.
import { parseBestmove, parseInfo, parseOption } from "./uci.js";

// How long a stopped search may take to send its bestmove before the page says so.
const STOP_ANSWER_MS = 10000;
// Lines of engine output kept for the page's log and the tests.
const LOG_LINES = 1000;

export class EngineClient {
  // handlers: onReady(client), onFailed(text), onInfo(info, search), onBestmove(bestmove, search),
  // onSearchStart(search), onLine(line), onStall(text) - all optional.
  constructor(workerUrl, handlers = {}) {
    this.handlers = handlers;
    this.options = new Map();
    this.sentOptions = new Map();
    this.waiting = []; // searches sent, oldest first, whose bestmove has not come
    this.pending = null; // the search to send once the engine is free
    this.readyWaiters = [];
    this.nextId = 1;
    this.state = "loading";
    this.log = [];
    this.name = "";
    this.stats = {
      createdAt: performance.now(),
      readyMs: null,
      gosSent: 0,
      rawGosSent: 0,
      bestmoves: 0,
      unmatchedBestmoves: 0,
      stopsSent: 0,
      readyoks: 0,
      stderrLines: 0,
      linesReceived: 0,
      infoStrings: [],
      searches: [],
      failed: null,
    };
    try {
      this.worker = new Worker(workerUrl);
    } catch (failure) {
      queueMicrotask(() => this.fail("the engine worker could not be created: " + failure.message));
      return;
    }
    this.worker.onmessage = (event) => this.receive(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.fail("the engine worker failed: " + (event.message || "its script could not be loaded"));
    };
    this.worker.onmessageerror = () => this.fail("the engine sent a message that could not be read");
    this.send("uci");
    this.firstReady = this.ping();
  }

  get busy() {
    return this.waiting.length > 0;
  }

  // The search the engine is running now (or about to run), if the page asked for it.
  get current() {
    const head = this.waiting[0];
    return head && !head.raw ? head : null;
  }

  send(text) {
    if (this.state === "failed" || !this.worker) return;
    this.worker.postMessage(text);
  }

  // For tests and the console: lines go to the engine as they are, and each "go" among them is
  // queued like the page's own so that its bestmove is not taken for one of the page's.
  postRaw(text) {
    for (const line of String(text).split("\n")) {
      if (/^\s*go\b/.test(line)) {
        this.waiting.push({ id: this.nextId++, raw: true, go: line.trim(), bestmoveCount: 0 });
        this.stats.rawGosSent += 1;
        this.stats.gosSent += 1;
      }
    }
    this.send(text);
  }

  // Resolves at the engine's next "readyok": the engine answers "isready" during a search too.
  ping() {
    return new Promise((resolve) => {
      this.readyWaiters.push(resolve);
      this.send("isready");
    });
  }

  // request: {kind, fen, startFen, moves, go, options}. Options are sent just before the search
  // that needs them, so a search never runs with the settings of the one before.
  search(request) {
    if (this.state === "failed") return null;
    const search = { ...request, id: this.nextId++, raw: false, discarded: false, stopSent: false, bestmoveCount: 0 };
    this.pending = search;
    if (this.busy) this.discardWaiting();
    else if (this.state === "ready") this.launchPending();
    return search;
  }

  // Ends whatever the page asked for; nothing it finds will be used.
  cancel() {
    this.pending = null;
    this.discardWaiting();
  }

  // Ends the running search but still hands its result to onBestmove (the analysis Stop button).
  stop() {
    this.pending = null;
    const head = this.current;
    if (head) this.sendStop(head);
  }

  setOptionNow(name, value) {
    if (!this.options.has(name)) return false;
    const text = String(value);
    if (this.sentOptions.get(name) === text) return true;
    this.sentOptions.set(name, text);
    this.send(`setoption name ${name} value ${text}`);
    return true;
  }

  discardWaiting() {
    for (const search of this.waiting) if (!search.raw) search.discarded = true;
    const head = this.current;
    if (head) this.sendStop(head);
  }

  sendStop(search) {
    if (search.stopSent) return;
    search.stopSent = true;
    this.stats.stopsSent += 1;
    this.send("stop");
    clearTimeout(this.stallTimer);
    this.stallTimer = setTimeout(() => {
      if (this.waiting[0] === search && this.state !== "failed") {
        this.handlers.onStall?.(`the engine has not answered "stop" after ${STOP_ANSWER_MS / 1000} s`);
      }
    }, STOP_ANSWER_MS);
  }

  launchPending() {
    const search = this.pending;
    this.pending = null;
    if (!search) return;
    for (const [name, value] of Object.entries(search.options || {})) this.setOptionNow(name, value);
    const moves = search.moves && search.moves.length ? " moves " + search.moves.join(" ") : "";
    const base = search.startFen ? "fen " + search.startFen : "startpos";
    this.waiting.push(search);
    this.stats.gosSent += 1;
    this.stats.searches.push({
      id: search.id,
      kind: search.kind,
      fen: search.fen,
      go: search.go,
      bestmove: null,
      bestmoveCount: 0,
      discarded: false,
    });
    search.record = this.stats.searches[this.stats.searches.length - 1];
    this.send(`position ${base}${moves}\ngo ${search.go}`);
    this.handlers.onSearchStart?.(search);
  }

  fail(text) {
    if (this.state === "failed") return;
    this.state = "failed";
    this.stats.failed = text;
    this.waiting = [];
    this.pending = null;
    clearTimeout(this.stallTimer);
    if (this.worker) this.worker.terminate();
    console.error("Sarvik: " + text);
    this.handlers.onFailed?.(text);
  }

  remember(line) {
    this.log.push(line);
    if (this.log.length > LOG_LINES) this.log.splice(0, this.log.length - LOG_LINES);
  }

  receive(data) {
    if (this.state === "failed") return;
    if (data && typeof data === "object") {
      if ("failed" in data) this.fail(String(data.failed));
      else if ("error" in data) {
        this.stats.stderrLines += 1;
        this.stats.linesReceived += 1;
        this.remember("stderr: " + data.error);
        console.debug("Sarvik stderr: " + data.error);
      }
      return;
    }
    const line = String(data);
    this.stats.linesReceived += 1;
    this.remember(line);
    this.handlers.onLine?.(line);
    const word = line.trimStart().split(/\s/, 1)[0];
    if (word === "info") this.receiveInfo(line);
    else if (word === "bestmove") this.receiveBestmove(line);
    else if (word === "readyok") this.receiveReadyok();
    else if (word === "option") {
      const option = parseOption(line);
      if (option) this.options.set(option.name, option);
    } else if (word === "id") {
      const match = /^id name (.*)$/.exec(line.trim());
      if (match) this.name = match[1];
    } else if (word === "uciok") {
      // No book file exists in the browser, and scores with chances read better than without.
      this.setOptionNow("OwnBook", "false");
      this.setOptionNow("UCI_ShowWDL", "true");
    }
  }

  receiveReadyok() {
    this.stats.readyoks += 1;
    if (this.state === "loading") {
      this.stats.readyMs = performance.now() - this.stats.createdAt;
      this.state = "ready";
      this.handlers.onReady?.(this);
      if (!this.busy) this.launchPending();
    }
    const waiter = this.readyWaiters.shift();
    if (waiter) waiter();
  }

  receiveInfo(line) {
    const info = parseInfo(line);
    if (!info) return;
    if (info.string !== undefined) {
      this.stats.infoStrings.push(info.string);
      if (this.stats.infoStrings.length > 50) this.stats.infoStrings.shift();
      return;
    }
    const head = this.current;
    if (head && !head.discarded) this.handlers.onInfo?.(info, head);
  }

  receiveBestmove(line) {
    this.stats.bestmoves += 1;
    const bestmove = parseBestmove(line);
    const search = this.waiting.shift();
    if (!search) {
      this.stats.unmatchedBestmoves += 1;
      console.error("Sarvik: a bestmove came that no search asked for: " + line);
      return;
    }
    clearTimeout(this.stallTimer);
    search.bestmoveCount += 1;
    search.bestmove = bestmove.move;
    if (search.record) {
      search.record.bestmove = bestmove.move;
      search.record.bestmoveCount += 1;
      search.record.discarded = search.discarded;
    }
    // A search behind this one that was discarded while it waited its turn is stopped as soon
    // as it is the one running.
    const next = this.current;
    if (next && next.discarded) this.sendStop(next);
    if (!search.raw && !search.discarded) this.handlers.onBestmove?.(bestmove, search);
    if (!this.busy && this.state === "ready") this.launchPending();
  }
}
