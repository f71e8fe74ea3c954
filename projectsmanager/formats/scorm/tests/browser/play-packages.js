// Plays exported lesson packages in headless Chromium, with scorm-again as the
// learning-management system around the SCORM packages:
//   node play-packages.js EXPORTER
//   node play-packages.js --largest LARGEST_EXPORTER
// LARGEST_EXPORTER writes html5.zip of a lesson launching the largest test the
// test-authoring program saves, and largest.json of what its questions show:
// every question must show whole and the answers score.
// EXPORTER writes scorm2004.zip, scorm12.zip and html5.zip of a lesson whose
// first page launches a test that unlocks the locked page "Reward" when passed.
// For every edition the test is played to a pass and to a fail; score, status,
// session time and resume state must reach the runtime (the HTML5 package keeps
// its progress in local storage), and no page may log an error. Every edition's
// pages are titled with their slides' names, show the table of "Middle" as the
// editor draws it and carry its links only to what a lesson means: each other
// link is clicked, and no script may run nor the page be left. Test files at
// and just beyond the limits the package carries (player/limits.js) play or are
// refused as the desktop programs read or refuse them, and a test file whose
// values lie beyond what a teacher can type (testsupport/data/values) reads and
// scores as the desktop programs read and score it.
// Fails, naming what is missing, when the browser-test modules or Chromium
// can't be had: a check that can't run is no check passed.
//
// Every wait waits for its cause: a frame showing the page the player opened,
// that page loaded, the page's requests all ended. None waits for a time.
"use strict";

const assert = require("assert");
const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

// The browser modules come from the npm registry ("./build.sh test" installs them).
let puppeteer;
try {
    puppeteer = require("puppeteer-core");
    require.resolve("scorm-again");
} catch (e) {
    console.log("FAIL: the browser-test modules are missing (npm ci --prefix " + __dirname + "): " + e.message);
    process.exit(1);
}
const TIMEOUT = 45000;
// The test file of values beyond their ranges, and what every reader of tests reads
// of it and scores, as the desktop programs' tests expect it too.
const VALUES = path.join(__dirname, "..", "..", "..", "..", "..", "testsupport", "data", "values");
// How long a page's requests must stay ended to call its network idle, and how
// long the wait for that may take before it names the requests still open.
const QUIET = 200;
const IDLE_TIMEOUT = 60000;
const CHROMIUM = process.env.PX_CHROMIUM || "/usr/bin/chromium";
const RUNTIME = path.join(__dirname, "node_modules", "scorm-again", "dist", "scorm-again.js");
const TIME_12 = /^\d{2,4}:\d{2}:\d{2}(\.\d{1,2})?$/;
const TIME_2004 = /^PT(\d+H)?(\d+M)?(\d+(\.\d{1,2})?S)?$/;
const TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css",
    ".json": "application/json", ".xml": "application/xml", ".png": "image/png"
};

let passed = 0;
let failed = 0;

// The runtime page: scorm-again's API for the edition, every call logged, the
// package in a frame. "initial" carries what an earlier session left.
const LMS_PAGE = `<!DOCTYPE html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<script src="/runtime/scorm-again.js"></script></head>
<body style="margin:0"><iframe id="sco" style="width:1100px;height:760px;border:0"></iframe>
<script>
"use strict";
const params = new URLSearchParams(location.search);
const edition = params.get("edition");
const settings = { autocommit: false, logLevel: 4 };
const api = edition === "1.2" ? new Scorm12API(settings) : new Scorm2004API(settings);
if (params.get("initial")) {
    api.loadFromJSON(JSON.parse(params.get("initial")));
}
window.lmsLog = [];
const methods = edition === "1.2"
    ? ["LMSInitialize", "LMSGetValue", "LMSSetValue", "LMSCommit", "LMSFinish"]
    : ["Initialize", "GetValue", "SetValue", "Commit", "Terminate"];
const lastError = (edition === "1.2" ? api.LMSGetLastError : api.GetLastError).bind(api);
methods.forEach((name) => {
    const call = api[name].bind(api);
    api[name] = (...args) => {
        const result = call(...args);
        window.lmsLog.push({ name, args, result: String(result), error: String(lastError()) });
        return result;
    };
});
window[edition === "1.2" ? "API" : "API_1484_11"] = api;
document.getElementById("sco").src = params.get("sco");
</script></body></html>`;

/* Runs one check in a fresh browser context: body({ page, errors }) gets its
   page and the list of errors the page logged. The context is closed after. */
async function check(browser, name, body) {
    let opened = null;
    try {
        opened = await openPage(browser);
        await body(opened);
        passed++;
        console.log("PASS   " + name);
    } catch (error) {
        failed++;
        console.log("FAIL   " + name + "\n       " + (error && error.stack ? error.stack : error));
    } finally {
        if (opened) {
            await opened.context.close().catch(() => {});
        }
    }
}

function serve(root) {
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, "http://127.0.0.1");
        let file = null;
        if (url.pathname === "/lms.html") {
            response.writeHead(200, { "Content-Type": TYPES[".html"] });
            response.end(LMS_PAGE);
            return;
        }
        if (url.pathname === "/runtime/scorm-again.js") {
            file = RUNTIME;
        } else if (url.pathname.startsWith("/pkg/")) {
            const wanted = path.normalize(path.join(root, decodeURIComponent(url.pathname.slice(5))));
            file = wanted.startsWith(root + path.sep) ? wanted : null;
        }
        fs.readFile(file || "", (error, data) => {
            if (error) {
                response.writeHead(404);
                response.end();
                return;
            }
            response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
            response.end(data);
        });
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

/* The requests of a page that are still open. puppeteer runs a page's "request"
   listeners queued behind request interception, after the listeners of the same
   request's end when both arrive together, so a count kept by them (as its own
   network-idle wait keeps) can hold an ended request open for ever. These
   listeners run at once, and a request already ended is never counted open,
   whatever the order its events come in. */
class OpenRequests {
    constructor(page) {
        this.open = new Set();
        this.ended = new WeakSet();
        this.changed = new Set();
        puppeteer.EventEmitter.prototype.on.call(page, "request", (request) => {
            if (!this.ended.has(request)) {
                this.open.add(request);
                this.notify();
            }
        });
        const end = (request) => {
            this.ended.add(request);
            this.open.delete(request);
            this.notify();
        };
        page.on("requestfinished", end);
        page.on("requestfailed", end);
    }

    notify() {
        this.changed.forEach((listener) => listener());
    }

    /* Resolves once no request is open and none has started or ended for
       QUIET ms; rejects naming the requests still open after IDLE_TIMEOUT. */
    idle() {
        return new Promise((resolve, reject) => {
            let quiet = null;
            const stop = () => {
                clearTimeout(quiet);
                clearTimeout(giveUp);
                this.changed.delete(changed);
            };
            const changed = () => {
                clearTimeout(quiet);
                if (this.open.size === 0) {
                    quiet = setTimeout(() => {
                        stop();
                        resolve();
                    }, QUIET);
                }
            };
            const giveUp = setTimeout(() => {
                stop();
                reject(new Error("requests still open after " + IDLE_TIMEOUT + " ms: " +
                                 (Array.from(this.open, (request) => request.url()).join(", ") || "none")));
            }, IDLE_TIMEOUT);
            this.changed.add(changed);
            changed();
        });
    }
}

const openRequests = new WeakMap();

/* A fresh browser context and page that records every error the pages log and
   keeps its open requests. */
async function openPage(browser) {
    const errors = [];
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    openRequests.set(page, new OpenRequests(page));
    page.setDefaultTimeout(TIMEOUT);
    page.on("console", (message) => {
        if (message.type() === "error") {
            errors.push("console: " + message.text());
        }
    });
    page.on("pageerror", (error) => errors.push("page error: " + error.message));
    page.on("requestfailed", (request) => errors.push("request failed: " + request.url()));
    page.on("response", (response) => {
        if (response.status() >= 400) {
            errors.push("HTTP " + response.status() + ": " + response.url());
        }
    });
    return { context, page, errors };
}

async function playerFrame(page) {
    const frame = await page.waitForFrame((f) => /\/launchfull\.html$/.test(f.url()));
    await frame.waitForSelector("#px-toc .px-toc-page");
    await frame.waitForFunction(() => document.querySelector(".px-current") !== null);
    return frame;
}

/* The frame of the page the player shows, once that page has loaded. The
   player has set the frame's address when it marks the page current; the
   frame shows the page once the browser has committed its load. */
async function currentContent(player) {
    const file = await player.evaluate(() => window.PxPlayer.currentPage().idPage);
    const content = await player.page().waitForFrame(
        (f) => f.parentFrame() === player && f.url().endsWith("/" + file));
    await content.waitForFunction(() => document.readyState === "complete");
    return content;
}

/* The page the player shows has loaded and every request of the browser page
   has ended: a page still loading when the session ends or the learner moves
   on would have its requests cancelled, counted as failures. */
async function settled(player) {
    await currentContent(player);
    const page = player.page();
    await openRequests.get(page).idle();
    for (const frame of page.frames()) {
        await frame.waitForFunction(() => document.readyState === "complete");
    }
}

/* The toc button of the page named "name" in the player. */
function tocState(player, name) {
    return player.evaluate((wanted) => {
        const button = Array.from(document.querySelectorAll(".px-toc-page")).find((b) => b.textContent === wanted);
        return button ? { enabled: !button.disabled, current: button.parentNode.classList.contains("px-current") } : null;
    }, name);
}

async function click(frame, selector) {
    await frame.waitForSelector(selector + ":not([disabled])", { visible: true });
    await frame.click(selector);
}

async function type(frame, text) {
    await frame.waitForSelector("#px-test-response", { visible: true });
    await frame.type("#px-test-response", text);
}

async function next(player, number) {
    await click(player, "#px-test-next");
    await player.waitForFunction((n) => document.querySelector(".px-test-counter").textContent.startsWith(
        "Question " + n + " "), {}, number);
}

/* Opens the test of the launcher on the current page up to its start page. */
async function openTest(player) {
    const content = await currentContent(player);
    // hooked by the player once the page has loaded
    await content.waitForSelector("a.showBlock[title='Start the test']");
    await click(content, "a.showBlock");
    await player.waitForSelector("#px-test-start", { visible: true });
}

/* Opens the test of the launcher on the first page and answers it; returns
   the result text the learner sees. */
async function playTest(player, pass) {
    await openTest(player);
    // the lesson's arrow keys do not turn the page under an open test
    await player.page().keyboard.press("ArrowRight");
    assert.deepStrictEqual(await tocState(player, "Start"), { enabled: true, current: true }, "page kept");
    await click(player, "#px-test-start");
    const startTexts = await player.evaluate(() => ({
        title: document.querySelector("#px-test-title").textContent,
        injected: window.injected === 1 || document.querySelector("#px-test img:not(.px-test-picture)") !== null ||
            document.querySelector("#px-test b") !== null
    }));
    assert.strictEqual(startTexts.title, "Capitals & <b>more</b>", "test name shown as text");
    assert(!startTexts.injected, "markup of the test file stays text");
    // 1: single selection with a picture of the test
    await click(player, "#px-answer-0");
    const picture = await player.waitForFunction(() => {
        const img = document.querySelector(".px-test-picture");
        return img && img.complete && img.naturalWidth === 16 ? img.getAttribute("src") : null;
    });
    assert(/^test\d+\/map\.png$/.test(await picture.jsonValue()), "question picture from the test's folder");
    assert.strictEqual(await player.evaluate(() => document.querySelectorAll(".px-test-answer-text")[1].textContent),
                       "<b onclick=\"window.injected=1\">Rome</b>");
    // 2: multiple selection, answers worth 2, 2 and -1, 3 to pass
    await next(player, 2);
    await click(player, "#px-answer-0");
    await click(player, pass ? "#px-answer-1" : "#px-answer-2");
    // back and forth keeps the answers
    await click(player, "#px-test-prev");
    await player.waitForFunction(() => document.querySelector("#px-answer-0") && document.querySelector("#px-answer-0").checked);
    await next(player, 2);
    assert(await player.evaluate(() => document.querySelector("#px-answer-0").checked), "ticks kept");
    // 3: number, 4: text, 5: yes or no, 6: essay, 7: no kind
    await next(player, 3);
    await type(player, pass ? " 042" : "41");
    await next(player, 4);
    await type(player, pass ? "cat" : "Cat");
    await next(player, 5);
    await click(player, pass ? "#px-answer-1" : "#px-answer-0");
    await next(player, 6);
    await type(player, pass ? "A town by the river" : " ");
    await next(player, 7);
    await click(player, "#px-test-finish");
    await player.waitForSelector(".px-test-result");
    const result = await player.evaluate(() => document.querySelector(".px-test-result").textContent);
    await click(player, "#px-test-close");
    return result;
}

function lastSet(log, element) {
    const sets = log.filter((entry) => /SetValue$/.test(entry.name) && entry.args[0] === element);
    assert(sets.length, element + " was never set");
    const last = sets[sets.length - 1];
    assert.strictEqual(last.result, "true", element + " = " + last.args[1] + " refused with error " + last.error);
    return last.args[1];
}

async function endSession(player, names) {
    await settled(player);
    const page = player.page();
    await page.evaluate(() => { document.getElementById("sco").src = "about:blank"; });
    await page.waitForFunction((finish) => window.lmsLog.some((entry) => entry.name === finish), {}, names.finish);
    const log = await page.evaluate(() => window.lmsLog);
    const finish = log.find((entry) => entry.name === names.finish);
    assert.strictEqual(finish.result, "true", "session finished");
    return log;
}

const EDITIONS = {
    "2004": {
        zip: "scorm2004.zip", finish: "Terminate", score: "cmi.score.", status: "cmi.success_status",
        location: "cmi.location", sessionTime: "cmi.session_time", exit: "cmi.exit", time: TIME_2004,
        resume: (location, data) => ({ location: location, suspend_data: data, entry: "resume" })
    },
    "1.2": {
        zip: "scorm12.zip", finish: "LMSFinish", score: "cmi.core.score.", status: "cmi.core.lesson_status",
        location: "cmi.core.lesson_location", sessionTime: "cmi.core.session_time", exit: "cmi.core.exit",
        time: TIME_12,
        resume: (location, data) => ({ core: { lesson_location: location, entry: "resume" }, suspend_data: data })
    }
};

/* Opens the package at url and moves on to the page "Middle"; returns its frame. The
   whole page is in sight, so a click lands on the page and not on the player around
   it. */
async function openMiddle(page, url) {
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(url);
    const player = await playerFrame(page);
    await settled(player);
    await click(player, "#px-next");
    await player.waitForFunction(() => document.querySelector(".px-current > .px-toc-page").textContent === "Middle");
    await settled(player);
    return { player, content: await currentContent(player) };
}

/* The page "Middle" of a package as the editor drew it: every page titled with its
   slide's name; the table as wide and high as the editor's grid (within a pixel or
   two) with its lines single; the links only to what a lesson means. Every other link
   is clicked: no script may run, no page be left. */
async function middlePage(browser, label, url, middle) {
    await check(browser, label + ": pages are titled with their slides' names", async ({ page, errors }) => {
        await page.goto(url);
        const player = await playerFrame(page);
        assert.strictEqual(await (await currentContent(player)).evaluate(() => document.title), "Start");
        await settled(player);
        const { content } = await openMiddle(page, url);
        assert.strictEqual(await content.evaluate(() => document.title), "Middle");
        assert.deepStrictEqual(errors, []);
    });
    await check(browser, label + ": a table is as wide and high as drawn, its lines single",
                async ({ page, errors }) => {
        const { content } = await openMiddle(page, url);
        const table = await content.evaluate(() => {
            const element = document.querySelector("table");
            const box = element.getBoundingClientRect();
            const style = getComputedStyle(element);
            const widths = (td) => {
                const s = getComputedStyle(td);
                return [s.borderLeftWidth, s.borderTopWidth, s.borderRightWidth, s.borderBottomWidth].map(parseFloat);
            };
            return {
                box: { left: box.left + scrollX, top: box.top + scrollY, width: box.width, height: box.height },
                separate: style.borderCollapse === "separate", spacing: style.borderSpacing,
                outer: ["Left", "Top", "Right", "Bottom"].map((side) => parseFloat(style["border" + side + "Width"])),
                rows: Array.from(element.rows, (row) => Array.from(row.cells, widths))
            };
        });
        for (const side of ["left", "top", "width", "height"]) {
            assert(Math.abs(table.box[side] - middle.table[side]) <= 2,
                   "table " + side + " " + table.box[side] + ", drawn " + middle.table[side]);
        }
        // one line between two cells and around them: no table border, no gap between cells
        assert.deepStrictEqual(table.outer, [0, 0, 0, 0], "no border of the table besides the grid");
        if (table.separate) {
            assert.match(table.spacing, /^0px( 0px)?$/, "no gap between the cells' lines");
        }
        const rows = table.rows;
        rows.forEach((cells, r) => cells.forEach(([left, top, right, bottom], c) => {
            const before = c > 0 ? cells[c - 1][2] : 0;
            const above = r > 0 ? rows[r - 1][c][3] : 0;
            assert.strictEqual(left + before, 1, "one line left of cell " + r + "," + c);
            assert.strictEqual(top + above, 1, "one line above cell " + r + "," + c);
            if (c === cells.length - 1) {
                assert.strictEqual(right, 1, "one line right of cell " + r + "," + c);
            }
            if (r === rows.length - 1) {
                assert.strictEqual(bottom, 1, "one line below cell " + r + "," + c);
            }
        }));
        assert.deepStrictEqual(errors, []);
    });
    await check(browser, label + ": links lead only where a lesson means, clicking the others runs no script",
                async ({ page, errors }) => {
        const { player, content } = await openMiddle(page, url);
        const address = content.url();
        const anchors = await content.$$("a");
        assert.strictEqual(anchors.length, middle.links.length, "every link shown");
        const ran = [];
        let hits = 0;
        for (const [i, link] of middle.links.entries()) {
            if (link.written !== null) {
                continue;
            }
            await anchors[i].click();
            // a script the click started has run once the page has run a task after it
            await content.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
            const now = await page.evaluate(() => window.pxHits || 0);
            if (now > hits) {
                ran.push(link.text);
                hits = now;
            }
            if (content.url() !== address) {
                ran.push(link.text + " (left the page)");
                break; // the page's links are gone with it
            }
        }
        assert.deepStrictEqual(ran, [], "links that ran a script or left the page");
        const shown = await content.evaluate(() => Array.from(document.querySelectorAll("a"),
            (a) => ({ text: a.textContent, href: a.getAttribute("href") })));
        assert.deepStrictEqual(shown, middle.links.map((link) => ({ text: link.text, href: link.written })));
        await settled(player);
        assert.deepStrictEqual(errors, []);
    });
}

async function scormEdition(browser, base, edition, middle) {
    const names = EDITIONS[edition];
    const lmsUrl = (initial) => base + "/lms.html?edition=" + edition + "&sco=" +
        encodeURIComponent("/pkg/" + edition + "/launchfull.html") +
        (initial ? "&initial=" + encodeURIComponent(JSON.stringify(initial)) : "");
    let resume = null;

    await check(browser, "SCORM " + edition + ": test passed, score and status reported, session time",
                async ({ page, errors }) => {
        await page.goto(lmsUrl(null));
        const player = await playerFrame(page);
        assert.deepStrictEqual(await tocState(player, "Reward"), { enabled: false, current: false });
        assert.strictEqual(await playTest(player, true), "Test passed! You scored 10 of 10 points!");
        assert.deepStrictEqual(await tocState(player, "Reward"), { enabled: true, current: false },
                               "the passed test unlocked Reward");
        const log = await endSession(player, names);
        assert.strictEqual(lastSet(log, names.score + "raw"), "10");
        assert.strictEqual(lastSet(log, names.score + "min"), "0");
        assert.strictEqual(lastSet(log, names.score + "max"), "10");
        if (edition === "2004") {
            assert.strictEqual(lastSet(log, "cmi.score.scaled"), "1");
            assert.strictEqual(lastSet(log, "cmi.completion_status"), "incomplete");
        }
        assert.strictEqual(lastSet(log, names.status), "passed");
        assert.match(lastSet(log, names.sessionTime), names.time);
        assert.strictEqual(lastSet(log, names.exit), "suspend");
        const data = lastSet(log, "cmi.suspend_data");
        assert(data.length > 0 && data.length <= 4096, "suspend data within 4,096 characters");
        resume = names.resume(lastSet(log, names.location), data);
        assert.deepStrictEqual(errors, []);
    });

    await check(browser, "SCORM " + edition + ": resume keeps the unlocked page unlocked", async ({ page, errors }) => {
        assert(resume, "needs the passed session");
        await page.goto(lmsUrl(resume));
        const player = await playerFrame(page);
        assert.deepStrictEqual(await tocState(player, "Start"), { enabled: true, current: true }, "resumed at Start");
        assert.deepStrictEqual(await tocState(player, "Reward"), { enabled: true, current: false });
        // the learner moves on once the resumed page is there
        await currentContent(player);
        await player.evaluate(() => Array.from(document.querySelectorAll(".px-toc-page"))
            .find((b) => b.textContent === "Reward").click());
        await player.waitForFunction(() => document.querySelector(".px-current > .px-toc-page").textContent === "Reward");
        assert.deepStrictEqual(await tocState(player, "Reward"), { enabled: true, current: true });
        const log = await endSession(player, names);
        assert.match(lastSet(log, names.sessionTime), names.time);
        assert.deepStrictEqual(errors, []);
    });

    await check(browser, "SCORM " + edition + ": test failed, score and status reported, page stays locked",
                async ({ page, errors }) => {
        await page.goto(lmsUrl(null));
        const player = await playerFrame(page);
        // single right (2) and the essay of one space (2): 4 of 10, 6 needed
        assert.strictEqual(await playTest(player, false), "Test failed! You scored 4 of 10 points!");
        assert.deepStrictEqual(await tocState(player, "Reward"), { enabled: false, current: false });
        const log = await endSession(player, names);
        assert.strictEqual(lastSet(log, names.score + "raw"), "4");
        assert.strictEqual(lastSet(log, names.score + "max"), "10");
        if (edition === "2004") {
            assert.strictEqual(lastSet(log, "cmi.score.scaled"), "0.4");
        }
        assert.strictEqual(lastSet(log, names.status), "failed");
        assert.match(lastSet(log, names.sessionTime), names.time);
        assert.deepStrictEqual(errors, []);
    });
    await middlePage(browser, "SCORM " + edition, lmsUrl(null), middle);
}

/* A test file of single-selection questions, each with "answers" answers, texts
   of textLength characters, a test name of nameLength and notifications of
   notificationLength; without answers and texts a question is a bare element.
   padding adds a comment of that many characters, which no limit but the
   file's own length counts. */
function testXml(questions, answers, textLength = 8, nameLength = 4, notificationLength = 4, padding = 0) {
    const answerXml = Array.from({ length: answers }, (_, i) =>
        "<Answer number=\"" + (i + 1) + "\">" + "a".repeat(textLength) + "</Answer>").join("");
    const notification = "\u0436".repeat(notificationLength);
    const question = answers === 0 && textLength === 0 ? "<Question/>"
        : "<Question type=\"0\" score=\"1\" correctAnswer=\"1\" rightNotification=\"" + notification +
          "\" wrongNotification=\"" + notification + "\"><Text>" + "q".repeat(textLength) + "</Text>" +
          answerXml + "</Question>";
    return "<Version_20130212>" + (padding ? "<!--" + "x".repeat(padding) + "-->" : "") +
        "<Project><TestObjectRow><Test name=\"" + "n".repeat(nameLength) +
        "\"><Description>d</Description><Questions>" + question.repeat(questions) +
        "</Questions></Test></TestObjectRow></Project></Version_20130212>";
}

/* [name, test file, what its start page says] of the limits the package carries. */
function sizedTests(limits) {
    const small = testXml(1, 1);
    // a comment fills the file up to the most characters the programs read
    const filling = limits.fileLength - small.length - "<!---->".length;
    return [
        ["most questions and answers", testXml(limits.questions, limits.testAnswers / limits.questions),
         limits.questions + " questions"],
        ["longest texts", testXml(2, 2, limits.textLength, limits.nameLength), "2 questions"],
        ["longest notifications", testXml(limits.questions, 1, 8, 4, limits.notificationLength),
         limits.questions + " questions"],
        ["the longest file", testXml(1, 1, 8, 4, 4, filling), "1 question"],
        ["100,000 questions", testXml(100000, 0, 0), null],
        ["one question too many", testXml(limits.questions + 1, 1), null],
        ["one answer too many", testXml(1, limits.answers + 1), null],
        ["too many answers in the test", testXml(limits.testAnswers / 100 + 1, 100), null],
        ["too long a text", testXml(1, 1, limits.textLength + 1), null],
        ["too long a name", testXml(1, 1, 8, limits.nameLength + 1), null],
        ["a notification longer than its line", testXml(1, 1, 8, 4, limits.notificationLength + 1), "1 question"],
        ["one character too many in the file", testXml(1, 1, 8, 4, 4, filling + 1), null]
    ];
}

/* A test file whose description and first question are plain texts full of
   markup characters, and whose second question is marked formatted. */
const PLAIN_DESCRIPTION = "Marks: \"5 > 3\" & <b>not bold</b> &amp;\n  two  spaces";
const PLAIN_QUESTION = "Pick all true facts if a<b and b>c hold";
const FORMATTED_QUESTION = "<p><b>Water</b> boils at <i>t</i>&gt;99 &amp; more.</p>" +
    "<p><img src=\"flask.png\" onload=\"window.injected=1\"><img src=\"../outside.png\">" +
    "<img src=\"/pkg/html5/outside.png\"><img src=\"http://127.0.0.2:9/outside.png\"></p>" +
    "<script>window.injected=1</script><a href=\"javascript:window.injected=1\">link</a> " +
    "<span style=\"color:#ff0000; background:url(outside.png)\">red</span>";

function escapeXml(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
        .replace(/\n/g, "&#10;");
}

function textsTestXml() {
    return "<Version_20130212><Project><TestObjectRow><Test name=\"" + escapeXml("Texts & <i>more</i>") +
        "\" accuracy=\"50\"><Description>" + escapeXml(PLAIN_DESCRIPTION) + "</Description><Questions>" +
        "<Question number=\"1\" type=\"0\" score=\"1\" correctAnswer=\"1\"><Text>" + escapeXml(PLAIN_QUESTION) +
        "</Text><Answer number=\"1\">" + escapeXml("a<b") + "</Answer></Question>" +
        "<Question number=\"2\" type=\"6\" score=\"1\"><Text format=\"html\">" + escapeXml(FORMATTED_QUESTION) +
        "</Text></Question></Questions></Test></TestObjectRow></Project></Version_20130212>";
}

/* What the package's test reader holds of a test, in the shape of the values'
   expected.json. */
function valuesOf(test) {
    return {
        test: { tries: test.tries, accuracy: test.accuracy, timeLimited: test.timeLimited, timeLimit: test.timeLimit },
        questions: test.questions.map((q) => ({
            score: q.score, passingScore: q.passingScore, tries: q.tries,
            answers: [0, 1, 3, 5].includes(q.type) ? q.answers.map((a) => ({ text: a.text, score: a.score })) : [],
            accepted: [2, 3].includes(q.type) ? q.correctList : []
        }))
    };
}

/* Plays the test file "file" of the package as a launcher opens it, giving each
   question in turn the answers ticked (places from 0) or the text typed; returns
   what the reader read of the file and the result the lesson player got. */
async function playValues(player, file, answers) {
    await player.evaluate((f) => {
        const parse = window.PxTest.parseTest;
        window.PxTest.parseTest = (text, Parser) => {
            const parsed = parse(text, Parser);
            window.valuesRead = JSON.parse(JSON.stringify(parsed.test || null));
            return parsed;
        };
        const play = window.PxTestPlayer.play;
        window.PxTestPlayer.play = (name, read, done) => play(name, read, (result) => {
            window.valuesResult = result;
            done(result);
        });
        window.PxPlayer.showTest(window.PxPlayer.currentPage(), f);
    }, file);
    await click(player, "#px-test-start");
    for (const [i, given] of answers.entries()) {
        if (i > 0) {
            await next(player, i + 1);
        }
        if (typeof given === "string") {
            await type(player, given);
        } else {
            for (const index of given) {
                await click(player, "#px-answer-" + index);
            }
        }
    }
    await click(player, "#px-test-finish");
    await player.waitForSelector(".px-test-result");
    const outcome = await player.evaluate(() => ({ read: window.valuesRead, result: window.valuesResult }));
    await click(player, "#px-test-close");
    return outcome;
}

async function valuesChecks(browser, url, folder) {
    const expected = JSON.parse(fs.readFileSync(path.join(VALUES, "expected.json"), "utf8"));
    const file = "test9100.xml";
    fs.copyFileSync(path.join(VALUES, "test.xml"), path.join(folder, file));
    for (const play of expected.plays) {
        await check(browser, "HTML5: values beyond their ranges read and score as the desktop programs' do: " +
                    play.name, async ({ page, errors }) => {
            await page.goto(url);
            const player = await playerFrame(page);
            await settled(player);
            const { read, result } = await playValues(player, file, play.answers);
            assert.deepStrictEqual(valuesOf(read), { test: expected.test, questions: expected.questions });
            assert.deepStrictEqual(result, { score: play.score, maxScore: play.maxScore,
                                             passingScore: play.passingScore, passed: play.passed });
            await settled(player);
            assert.deepStrictEqual(errors, []);
        });
    }
}

async function html5Edition(browser, base, folder, middle) {
    const url = base + "/pkg/html5/launchfull.html";
    await middlePage(browser, "HTML5", url, middle);
    await check(browser, "HTML5: changing page closes an open test and the arrow keys move on",
                async ({ page, errors }) => {
        await page.goto(url);
        const player = await playerFrame(page);
        await openTest(player);
        await click(player, "#px-next");
        await player.waitForFunction(() => document.getElementById("px-test").hidden);
        assert.deepStrictEqual(await tocState(player, "Middle"), { enabled: true, current: true }, "moved on");
        await settled(player);
        await player.page().keyboard.press("ArrowLeft");
        await player.waitForFunction(() => document.querySelector(".px-current > .px-toc-page").textContent === "Start");
        await settled(player);
        // the page list closes it as well
        await openTest(player);
        await player.evaluate(() => Array.from(document.querySelectorAll(".px-toc-page"))
            .find((b) => b.textContent === "Middle").click());
        await player.waitForFunction(() => document.getElementById("px-test").hidden);
        await settled(player);
        await player.page().keyboard.press("ArrowLeft");
        await player.waitForFunction(() => document.querySelector(".px-current > .px-toc-page").textContent === "Start");
        await settled(player);
        // Escape closes it where it is
        await openTest(player);
        await click(player, "#px-test-start");
        await player.page().keyboard.press("Escape");
        await player.waitForFunction(() => document.getElementById("px-test").hidden);
        assert.deepStrictEqual(await tocState(player, "Start"), { enabled: true, current: true }, "page kept");
        await player.page().keyboard.press("ArrowRight");
        await player.waitForFunction(() => document.querySelector(".px-current > .px-toc-page").textContent === "Middle");
        await settled(player);
        assert.deepStrictEqual(errors, []);
    });
    await check(browser, "HTML5: plain texts are shown as written, a formatted one formatted with the test's pictures",
                async ({ page, errors }) => {
        const file = "test9500.xml";
        fs.writeFileSync(path.join(folder, file), textsTestXml());
        // the test's folder holds its picture; a picture beside the package is not the test's
        const exported = fs.readdirSync(folder).find((name) => /^test\d+$/.test(name) &&
            fs.existsSync(path.join(folder, name, "map.png")));
        fs.mkdirSync(path.join(folder, "test9500"), { recursive: true });
        fs.copyFileSync(path.join(folder, exported, "map.png"), path.join(folder, "test9500", "flask.png"));
        fs.copyFileSync(path.join(folder, exported, "map.png"), path.join(folder, "outside.png"));
        const requested = [];
        page.on("request", (request) => requested.push(request.url()));
        await page.goto(url);
        const player = await playerFrame(page);
        await settled(player);
        await player.evaluate((f) => window.PxPlayer.showTest(window.PxPlayer.currentPage(), f), file);
        await player.waitForSelector("#px-test-start", { visible: true });
        const start = await player.evaluate(() => {
            const description = document.querySelector("#px-test .px-test-description");
            return { title: document.querySelector("#px-test-title").textContent, text: description.textContent,
                     shown: description.innerText, elements: description.children.length };
        });
        assert.deepStrictEqual(start, { title: "Texts & <i>more</i>", text: PLAIN_DESCRIPTION, shown: PLAIN_DESCRIPTION,
                                        elements: 0 });
        await click(player, "#px-test-start");
        const plain = await player.evaluate(() => {
            const question = document.querySelector("#px-test .px-test-question");
            return { text: question.textContent, shown: question.innerText, elements: question.children.length,
                     answer: document.querySelector(".px-test-answer-text").textContent };
        });
        assert.deepStrictEqual(plain, { text: PLAIN_QUESTION, shown: PLAIN_QUESTION, elements: 0, answer: "a<b" });
        await next(player, 2);
        await player.waitForFunction(() => {
            const img = document.querySelector("#px-test .px-test-question img");
            return img && img.complete && img.naturalWidth === 16;
        });
        const formatted = await player.evaluate(() => {
            const question = document.querySelector("#px-test .px-test-question");
            const red = question.querySelector("span");
            return {
                bold: Array.from(question.querySelectorAll("b"), (b) => b.textContent),
                italic: Array.from(question.querySelectorAll("i"), (i) => i.textContent),
                text: question.textContent.replace(/\s+/g, " ").trim(),
                pictures: Array.from(question.querySelectorAll("img"), (img) => img.getAttribute("src")),
                handlers: Array.from(question.querySelectorAll("*")).filter((e) =>
                    Array.from(e.attributes).some((a) => /^on/i.test(a.name))).length,
                scripts: question.querySelectorAll("script, a").length,
                colour: red ? getComputedStyle(red).color : null,
                background: red ? getComputedStyle(red).backgroundImage : null,
                injected: window.injected === 1
            };
        });
        assert.deepStrictEqual(formatted, {
            bold: ["Water"], italic: ["t"], text: "Water boils at t>99 & more.link red",
            pictures: ["test9500/flask.png"], handlers: 0, scripts: 0, colour: "rgb(255, 0, 0)", background: "none",
            injected: false
        });
        await settled(player);
        const strays = requested.filter((address) => /outside\.png/.test(address) ||
            !address.startsWith(base) && !address.startsWith("data:"));
        assert.deepStrictEqual(strays, [], "nothing but the test's own picture is asked for");
        assert.deepStrictEqual(errors, []);
    });
    await check(browser, "HTML5: a test without questions says it can't be taken", async ({ page, errors }) => {
        await page.goto(url);
        const player = await playerFrame(page);
        await player.evaluate(() => window.PxTestPlayer.play("empty.xml", (file, done) => done(
            "<Version_20130212><Project><TestObjectRow><Test name=\"Empty\"><Description>D</Description>" +
            "<Questions/></Test></TestObjectRow></Project></Version_20130212>"), () => {}));
        await player.waitForSelector("#px-test-start[disabled]");
        assert.strictEqual(await player.evaluate(() => document.querySelector("#px-test .px-test-counter").textContent),
                           "This test has no questions, so it can't be taken.");
        await settled(player);
        assert.deepStrictEqual(errors, []);
    });
    await check(browser, "HTML5: a test file beyond the programs' limits is refused as damaged",
                async ({ page, errors }) => {
        // the limits the package carries; files a package of an older export may hold
        const sized = sizedTests(require(path.join(folder, "player", "limits.js")));
        const files = sized.map(([, xml], i) => {
            const file = "test" + (9000 + i) + ".xml";
            fs.writeFileSync(path.join(folder, file), xml);
            return file;
        });
        await page.goto(url);
        const player = await playerFrame(page);
        await settled(player);
        for (const [i, [name, , expected]] of sized.entries()) {
            const file = files[i];
            await player.evaluate((f) => window.PxPlayer.showTest(window.PxPlayer.currentPage(), f), file);
            // the test is read once its start page or the reason it is not shows
            await player.waitForFunction(() => document.querySelector("#px-test-start") !== null ||
                (document.querySelector("#px-test .px-test-description") || {}).textContent === "The test file is damaged.");
            const shown = await player.evaluate(() => ({
                start: document.querySelector("#px-test-start") !== null,
                counter: (document.querySelector("#px-test .px-test-counter") || {}).textContent || null,
                description: document.querySelector("#px-test .px-test-description").textContent
            }));
            if (expected) {
                assert.deepStrictEqual([name, shown.start, shown.counter], [name, true, expected]);
            } else {
                assert.deepStrictEqual([name, shown.start, shown.description], [name, false, "The test file is damaged."]);
            }
            await click(player, "#px-test-close");
            await player.waitForFunction(() => document.getElementById("px-test").hidden);
        }
        await settled(player);
        assert.deepStrictEqual(errors, []);
    });
    await valuesChecks(browser, url, folder);
    await check(browser, "HTML5: test passed, progress kept in local storage across a reload", async ({ page, errors }) => {
        await page.goto(url);
        let player = await playerFrame(page);
        assert.strictEqual(await playTest(player, true), "Test passed! You scored 10 of 10 points!");
        assert.deepStrictEqual(await tocState(player, "Reward"), { enabled: true, current: false });
        await settled(player);
        await page.reload();
        player = await playerFrame(page);
        assert.deepStrictEqual(await tocState(player, "Reward"), { enabled: true, current: false }, "kept");
        assert.deepStrictEqual(await tocState(player, "Start"), { enabled: true, current: true });
        await settled(player);
        assert.deepStrictEqual(errors, []);
    });
    await check(browser, "HTML5: test failed leaves the page locked", async ({ page, errors }) => {
        await page.goto(url);
        let player = await playerFrame(page);
        assert.strictEqual(await playTest(player, false), "Test failed! You scored 4 of 10 points!");
        await settled(player);
        await page.reload();
        player = await playerFrame(page);
        assert.deepStrictEqual(await tocState(player, "Reward"), { enabled: false, current: false });
        await settled(player);
        assert.deepStrictEqual(errors, []);
    });
}

/* Plays the largest test through: checks every question as shown, answers all
   but the last one right and expects them scored. */
async function largestEdition(browser, base, expected) {
    await check(browser, "HTML5: the largest test the authoring program saves plays whole",
                async ({ page, errors }) => {
        await page.goto(base + "/pkg/largest/launchfull.html");
        const player = await playerFrame(page);
        const content = await currentContent(player);
        await content.waitForSelector("a.showBlock[title='Start the test']");
        await click(content, "a.showBlock");
        // read whole, or refused at once
        await player.waitForFunction(() => document.querySelector("#px-test-start") !== null ||
            (document.querySelector("#px-test .px-test-description") || {}).textContent === "The test file is damaged.");
        const start = await player.evaluate(() => ({
            title: document.querySelector("#px-test-title").textContent,
            description: document.querySelector("#px-test .px-test-description").textContent,
            counter: document.querySelector("#px-test .px-test-counter").textContent
        }));
        const count = expected.questions.length;
        assert.deepStrictEqual(start, { title: expected.name, description: expected.description,
                                        counter: count + " questions" });
        await click(player, "#px-test-start");
        for (const [i, question] of expected.questions.entries()) {
            if (i > 0) {
                await next(player, i + 1);
            }
            const shown = await player.evaluate(() => ({
                counter: document.querySelector("#px-test .px-test-counter").textContent,
                text: document.querySelector("#px-test .px-test-question").textContent,
                answers: Array.from(document.querySelectorAll(".px-test-answer-text"), (a) => a.textContent),
                response: document.querySelector("#px-test-response") !== null
            }));
            const choice = question.type !== 3;
            assert.deepStrictEqual(shown, {
                counter: "Question " + (i + 1) + " of " + count, text: question.text,
                answers: choice ? question.answers : [], response: !choice
            }, "question " + (i + 1));
            if (i + 1 === count) {
                break; // left unanswered: wrong
            }
            if (choice) {
                for (const index of question.tick) {
                    await click(player, "#px-answer-" + index);
                }
            } else {
                await player.focus("#px-test-response");
                await player.page().keyboard.sendCharacter(question.response);
            }
        }
        await click(player, "#px-test-finish");
        await player.waitForSelector(".px-test-result");
        assert.strictEqual(await player.evaluate(() => document.querySelector(".px-test-result").textContent),
                           "Test passed! You scored " + (count - 1) + " of " + count + " points!");
        await click(player, "#px-test-close");
        await settled(player);
        assert.deepStrictEqual(errors, []);
    });
}

async function launch(profile) {
    return puppeteer.launch({
        executablePath: CHROMIUM,
        ignoreDefaultArgs: true,
        pipe: true,
        args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "about:blank"],
        timeout: 60000
    });
}

async function main() {
    const largest = process.argv[2] === "--largest";
    const exporter = process.argv[largest ? 3 : 2];
    if (!exporter) {
        console.error("usage: node play-packages.js [--largest] EXPORTER");
        return 2;
    }
    const root = fs.mkdtempSync(path.join(os.tmpdir(), "px-packages-"));
    let browser = null;
    let server = null;
    try {
        childProcess.execFileSync(exporter, [path.join(root, "zips")], { stdio: "inherit" });
        const editions = largest ? ["largest"] : ["2004", "1.2", "html5"];
        editions.forEach((edition) => {
            const zip = path.join(root, "zips", EDITIONS[edition] ? EDITIONS[edition].zip : "html5.zip");
            // Python's zipfile unpacks, independently of the exporter's zip code
            childProcess.execFileSync("python3", ["-m", "zipfile", "-e", zip, path.join(root, "pkg", edition)]);
        });
        try {
            browser = await launch(path.join(root, "profile"));
        } catch (error) {
            console.log("FAIL: Chromium cannot start (" + CHROMIUM + "; apt-get install chromium): " + error.message);
            return 1;
        }
        server = await serve(path.join(root, "pkg"));
        const base = "http://127.0.0.1:" + server.address().port;
        if (largest) {
            await largestEdition(browser, base, JSON.parse(fs.readFileSync(path.join(root, "zips", "largest.json"), "utf8")));
        } else {
            const middle = JSON.parse(fs.readFileSync(path.join(root, "zips", "middle.json"), "utf8"));
            await scormEdition(browser, base, "2004", middle);
            await scormEdition(browser, base, "1.2", middle);
            await html5Edition(browser, base, path.join(root, "pkg", "html5"), middle);
        }
    } finally {
        if (browser) {
            await browser.close();
        }
        if (server) {
            server.close();
        }
        fs.rmSync(root, { recursive: true, force: true });
    }
    console.log(passed + " passed, " + failed + " failed");
    return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (error) => {
    console.error(error && error.stack ? error.stack : error);
    process.exit(1);
});
