/*
 * Course model of an exported lesson: the page tree of "CourseTree.json", the
 * locked/passed/visited flags of every page, the reading order used by the
 * Back and Next buttons, and the scenario of every page file.
 *
 * A page file carries its scenario as a commented object inside
 * <script id="idName">: keys are event names ("onVisit", or
 * "onTestPassed" + "test" + N + "xml" for a test launcher) and values are
 * functions calling course.<action><target>(...). The object is parsed here,
 * never evaluated: only the four known actions and the five target forms are
 * taken, anything else in the block is ignored.
 */
(function (global) {
    "use strict";

    // action name -> [flag, value the flag takes, event the page then runs]
    var ACTIONS = {
        setPass: ["passed", true, "onPass"],
        setUnPass: ["passed", false, "onUnPass"],
        setLock: ["access", false, "onLock"],
        setUnLock: ["access", true, "onUnLock"]
    };
    var TARGETS = ["", "Next", "Prev", "PageChilds", "Other"];
    var ENTRY = /([A-Za-z_][A-Za-z0-9_]*)\s*:\s*function\s*\(\s*\)\s*\{([^{}]*)\}/g;
    var CALL = /course\.(setPass|setUnPass|setLock|setUnLock)(Next|Prev|PageChilds|Other)?\(\s*(?:"([^"]*)"|'([^']*)')?\s*\)/g;
    var SCRIPT = /<script\b[^>]*\bid\s*=\s*["']idName["'][^>]*>([\s\S]*?)<\/script\s*>/i;
    // Page files are plain names in the package folder; anything else (a scheme,
    // a folder) is not a page this player opens.
    var PAGE_FILE = /^page[A-Za-z0-9_-]+\.html$/;
    var TEST_FILE = /^test[0-9]+\.xml$/;
    // Scenarios may trigger each other in a circle (a page passing itself on
    // its own "onPass"); chains deeper than this are cut off.
    var MAX_DEPTH = 32;

    function isPageFile(name) {
        return typeof name === "string" && PAGE_FILE.test(name);
    }

    function isTestFile(name) {
        return typeof name === "string" && TEST_FILE.test(name);
    }

    /* The text of the scenario block of a page file, without its comment
       markers; empty when the page has none. */
    function extractScenario(pageText) {
        var match = SCRIPT.exec(String(pageText || ""));
        if (!match) {
            return "";
        }
        return match[1].replace(/^\s*\/\*/, "").replace(/\*\/\s*$/, "");
    }

    /* Scenario text -> { key: [ { action, target, file } ] } */
    function parseScenario(text) {
        var events = {};
        var entry;
        ENTRY.lastIndex = 0;
        while ((entry = ENTRY.exec(String(text || ""))) !== null) {
            var calls = [];
            var call;
            CALL.lastIndex = 0;
            while ((call = CALL.exec(entry[2])) !== null) {
                calls.push({
                    action: call[1],
                    target: call[2] || "",
                    file: call[3] !== undefined ? call[3] : (call[4] !== undefined ? call[4] : "")
                });
            }
            events[entry[1]] = calls;
        }
        return events;
    }

    function Course() {
        this.pages = [];        // every page in reading order (tree pre-order)
        this.roots = [];        // the top-level pages
        this.byFile = {};       // idPage -> page
        this.scenarios = {};    // idPage -> parsed scenario
        this.listeners = [];
        this.depth = 0;
        this.scriptPage = null; // page whose scenario runs, for the course.setX() calls
    }

    /* Takes the parsed "CourseTree.json". Each page keeps the members of its
       entry; "parent" is filled with the parent page (null at the top) and
       "objPage" is left for the player's own use. */
    Course.prototype.load = function (data) {
        if (!data || !Array.isArray(data.courseTree)) {
            throw new Error("CourseTree.json holds no \"courseTree\" array");
        }
        var self = this;
        this.pages = [];
        this.roots = [];
        this.byFile = {};
        function walk(entries, parent, level) {
            var list = [];
            (Array.isArray(entries) ? entries : []).forEach(function (entry) {
                if (!entry || !isPageFile(entry.idPage) || self.byFile[entry.idPage]) {
                    return;
                }
                var page = {
                    idPage: entry.idPage,
                    name: entry.name === undefined || entry.name === null ? "" : String(entry.name),
                    objPage: null,
                    parent: parent,
                    access: entry.access !== false,
                    passed: entry.passed === true,
                    visited: entry.visited === true,
                    childs: [],
                    level: level,
                    index: self.pages.length
                };
                self.pages.push(page);
                self.byFile[page.idPage] = page;
                page.childs = walk(entry.childs, page, level + 1);
                list.push(page);
            });
            return list;
        }
        this.roots = walk(data.courseTree, null, 0);
        return this;
    };

    Course.prototype.page = function (idPage) {
        return Object.prototype.hasOwnProperty.call(this.byFile, idPage) ? this.byFile[idPage] : null;
    };

    Course.prototype.next = function (page) {
        return page && page.index + 1 < this.pages.length ? this.pages[page.index + 1] : null;
    };

    Course.prototype.prev = function (page) {
        return page && page.index > 0 ? this.pages[page.index - 1] : null;
    };

    /* The nearest open page after (step 1) or before (step -1) the given one. */
    Course.prototype.nextOpen = function (page, step) {
        var i = page ? page.index + step : (step > 0 ? 0 : this.pages.length - 1);
        for (; i >= 0 && i < this.pages.length; i += step) {
            if (this.pages[i].access) {
                return this.pages[i];
            }
        }
        return null;
    };

    Course.prototype.allVisited = function () {
        return this.pages.every(function (page) { return page.visited; });
    };

    Course.prototype.onChange = function (listener) {
        this.listeners.push(listener);
    };

    Course.prototype.changed = function (page) {
        this.listeners.forEach(function (listener) { listener(page); });
    };

    /* Stores the scenario of a page from the text of its scenario block. */
    Course.prototype.addScenario = function (idPage, scenarioText) {
        if (this.page(idPage)) {
            this.scenarios[idPage] = parseScenario(scenarioText);
        }
    };

    Course.prototype.actionsOf = function (idPage, key) {
        var scenario = this.scenarios[idPage];
        return scenario && Object.prototype.hasOwnProperty.call(scenario, key) ? scenario[key] : [];
    };

    /* Pages an action reaches. Actions of a test launcher reach only the page
       they name ("Other"); those of a page also reach itself, its neighbours
       in reading order and its direct child pages. */
    Course.prototype.targetsOf = function (page, call, ofPage) {
        if (call.target === "Other") {
            var other = this.page(call.file);
            return other ? [other] : [];
        }
        if (!ofPage) {
            return [];
        }
        switch (call.target) {
        case "":
            return [page];
        case "Next":
            return this.next(page) ? [this.next(page)] : [];
        case "Prev":
            return this.prev(page) ? [this.prev(page)] : [];
        case "PageChilds":
            return (this.page(call.file) || page).childs.slice();
        default:
            return [];
        }
    };

    Course.prototype.run = function (page, calls, ofPage) {
        if (this.depth >= MAX_DEPTH) {
            if (global.console) {
                global.console.warn("Scenario chain too deep, stopped at " + page.idPage);
            }
            return;
        }
        var self = this;
        var outer = this.scriptPage;
        this.depth++;
        this.scriptPage = page;
        try {
            calls.forEach(function (call) {
                self.targetsOf(page, call, ofPage).forEach(function (target) {
                    self.apply(target, call.action);
                });
            });
        } finally {
            this.depth--;
            this.scriptPage = outer;
        }
    };

    /* Runs one event of a page's own scenario ("onVisit", "onPass", ...). */
    Course.prototype.fire = function (page, eventName) {
        if (page) {
            this.run(page, this.actionsOf(page.idPage, eventName), true);
        }
    };

    /* Runs the scenario of the test launcher "testN.xml" on a page once its
       test has been played. */
    Course.prototype.testFinished = function (page, testFile, passed) {
        if (!page || !isTestFile(testFile)) {
            return;
        }
        var key = (passed ? "onTestPassed" : "onTestFailed") + testFile.replace(".", "");
        this.run(page, this.actionsOf(page.idPage, key), false);
    };

    /* Sets a page's flag and then runs the page's matching event, also when the
       flag already had that value. */
    Course.prototype.apply = function (page, action) {
        var effect = ACTIONS[action];
        if (!page || !effect) {
            return;
        }
        page[effect[0]] = effect[1];
        this.changed(page);
        this.fire(page, effect[2]);
    };

    Course.prototype.visit = function (page) {
        if (!page) {
            return;
        }
        page.visited = true;
        this.changed(page);
        this.fire(page, "onVisit");
    };

    // The calls a page scenario is written in: course.setPass(),
    // course.setPassNext(), course.setPassPageChilds("page...html"),
    // course.setPassOther('page...html') and the same for the other actions,
    // acting for the page whose scenario is running.
    Object.keys(ACTIONS).forEach(function (action) {
        TARGETS.forEach(function (target) {
            Course.prototype[action + target] = function (file) {
                var page = this.scriptPage;
                if (page) {
                    this.run(page, [{ action: action, target: target, file: file || "" }], true);
                }
            };
        });
    });

    // Page states in the learner's progress: three flags per page, two pages
    // per character, so even SCORM 1.2's 4,096 characters hold thousands of pages.
    var STATE_DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    var STATE_FORMAT = /^1\.([0-9a-f]{8})\.([0-9]+)\.([A-Za-z0-9_-]*)$/;

    function pageBits(page) {
        return (page.access ? 4 : 0) | (page.passed ? 2 : 0) | (page.visited ? 1 : 0);
    }

    /* A short fingerprint of the lesson's pages: progress saved for another
       lesson, or for an earlier export with other pages, is not applied. */
    Course.prototype.signature = function () {
        var hash = 0x811c9dc5;
        var text = this.pages.map(function (page) { return page.idPage; }).join("|");
        for (var i = 0; i < text.length; i++) {
            hash ^= text.charCodeAt(i);
            hash = Math.imul(hash, 0x01000193) >>> 0;
        }
        return ("0000000" + hash.toString(16)).slice(-8);
    };

    /* The locked, passed and visited flags of every page as a short text. */
    Course.prototype.saveState = function () {
        var packed = "";
        for (var i = 0; i < this.pages.length; i += 2) {
            var second = i + 1 < this.pages.length ? pageBits(this.pages[i + 1]) : 0;
            packed += STATE_DIGITS.charAt((pageBits(this.pages[i]) << 3) | second);
        }
        return "1." + this.signature() + "." + this.pages.length + "." + packed;
    };

    /* Takes back the flags saved by saveState; false, changing nothing, for a
       text of another lesson or no saved state at all. */
    Course.prototype.restoreState = function (text) {
        var match = STATE_FORMAT.exec(String(text || ""));
        if (!match || match[1] !== this.signature() || Number(match[2]) !== this.pages.length ||
                match[3].length !== Math.ceil(this.pages.length / 2)) {
            return false;
        }
        var self = this;
        this.pages.forEach(function (page, i) {
            var digit = STATE_DIGITS.indexOf(match[3].charAt(i >> 1));
            var bits = i % 2 ? digit & 7 : digit >> 3;
            page.access = (bits & 4) !== 0;
            page.passed = (bits & 2) !== 0;
            page.visited = (bits & 1) !== 0;
            self.changed(page);
        });
        return true;
    };

    var api = {
        Course: Course,
        parseScenario: parseScenario,
        extractScenario: extractScenario,
        isPageFile: isPageFile,
        isTestFile: isTestFile
    };
    if (typeof module !== "undefined" && module.exports) {
        module.exports = api;
    } else {
        global.PxCourse = api;
    }
}(typeof window !== "undefined" ? window : this));
