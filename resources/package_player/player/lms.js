/*
 * Link to a learning-management system, when the package runs inside one.
 * Finds the SCORM 2004 API ("API_1484_11") or the SCORM 1.2 API ("API") in the
 * windows above this one and reports the session: the current page and the
 * pages' states (to resume), completion, the score and result of a played
 * test, and the session time. Without either API (a plain web server, the
 * HTML5 package) the progress is kept in the browser's local storage instead.
 */
(function (global) {
    "use strict";

    function findIn(win, name) {
        for (var depth = 0; win && depth < 16; depth++) {
            try {
                if (win[name]) {
                    return win[name];
                }
            } catch (e) {
                return null;    // a window of another origin: the API cannot be there
            }
            if (!win.parent || win.parent === win) {
                break;
            }
            win = win.parent;
        }
        return null;
    }

    function locate(name) {
        var found = findIn(global, name);
        if (!found) {
            try {
                found = global.opener ? findIn(global.opener, name) : null;
            } catch (e) {
                found = null;
            }
        }
        return found;
    }

    // Element names of the two editions for what this player reports.
    var EDITIONS = {
        "2004": {
            init: "Initialize", get: "GetValue", set: "SetValue", commit: "Commit", finish: "Terminate",
            location: "cmi.location", status: "cmi.completion_status", exit: "cmi.exit",
            suspendData: "cmi.suspend_data", sessionTime: "cmi.session_time", score: "cmi.score.",
            success: "cmi.success_status", suspend: "suspend", normal: "normal", done: ["completed"]
        },
        "1.2": {
            init: "LMSInitialize", get: "LMSGetValue", set: "LMSSetValue", commit: "LMSCommit", finish: "LMSFinish",
            location: "cmi.core.lesson_location", status: "cmi.core.lesson_status", exit: "cmi.core.exit",
            suspendData: "cmi.suspend_data", sessionTime: "cmi.core.session_time", score: "cmi.core.score.",
            success: "cmi.core.lesson_status", suspend: "suspend", normal: "", done: ["completed", "passed", "failed"]
        }
    };
    // SCORM 1.2 keeps at most this many characters of suspend data.
    var SUSPEND_LIMIT = 4096;
    var STORAGE_PREFIX = "px-lesson-progress:";

    function pad(value, width) {
        var text = String(value);
        while (text.length < width) {
            text = "0" + text;
        }
        return text;
    }

    /* A duration in milliseconds as SCORM 1.2's "HHHH:MM:SS.SS". */
    function timespan12(ms) {
        var hundredths = Math.max(0, Math.round(ms / 10));
        var hours = Math.min(9999, Math.floor(hundredths / 360000));
        var minutes = Math.floor(hundredths / 6000) % 60;
        var seconds = Math.floor(hundredths / 100) % 60;
        if (hours === 9999) {
            minutes = 59;
            seconds = 59;
            hundredths = 99;
        }
        return pad(hours, 4) + ":" + pad(minutes, 2) + ":" + pad(seconds, 2) + "." + pad(hundredths % 100, 2);
    }

    /* A duration in milliseconds as SCORM 2004's ISO 8601 "PT#H#M#S". */
    function timespan2004(ms) {
        var hundredths = Math.max(0, Math.round(ms / 10));
        var hours = Math.floor(hundredths / 360000);
        var minutes = Math.floor(hundredths / 6000) % 60;
        var seconds = (hundredths % 6000) / 100;
        return "PT" + hours + "H" + minutes + "M" + seconds.toFixed(2) + "S";
    }

    function number(value) {
        return String(Math.round(value * 10000) / 10000);
    }

    function storage() {
        try {
            return global.localStorage || null;
        } catch (e) {
            return null;    // storage switched off for the page
        }
    }

    function Lms() {
        this.api = locate("API_1484_11");
        this.edition = this.api ? "2004" : null;
        if (!this.api) {
            this.api = locate("API");
            this.edition = this.api ? "1.2" : null;
        }
        this.names = this.edition ? EDITIONS[this.edition] : null;
        this.open = false;
        this.completed = false;
        this.hasResult = false;
        this.startedAt = 0;
        this.storageKey = "";
        this.saved = null;
    }

    Lms.prototype.call = function (method, a, b) {
        if (!this.api || typeof this.api[method] !== "function") {
            return "";
        }
        try {
            return String(this.api[method](a, b));
        } catch (e) {
            return "";
        }
    };

    Lms.prototype.set = function (name, value) {
        return this.call(this.names.set, name, value) === "true";
    };

    Lms.prototype.start = function () {
        if (!this.api || this.open) {
            return;
        }
        this.open = this.call(this.names.init, "") === "true";
        if (!this.open) {
            return;
        }
        this.startedAt = Date.now();
        var status = this.call(this.names.get, this.names.status);
        // SCORM 1.2 has one status: a test's "passed" or "failed" stays
        // there, while the exit keeps resuming until every page was visited.
        this.completed = status === "completed";
        this.hasResult = this.edition === "1.2" && (status === "passed" || status === "failed");
        if (this.names.done.indexOf(status) < 0) {
            this.set(this.names.status, "incomplete");
        }
    };

    /* The progress of an earlier session: { location, state } with empty texts
       when there is none. "lesson" names the lesson for the local storage. */
    Lms.prototype.loadProgress = function (lesson) {
        if (this.open) {
            return {
                location: this.call(this.names.get, this.names.location),
                state: this.call(this.names.get, this.names.suspendData)
            };
        }
        var store = this.api ? null : storage();
        this.storageKey = STORAGE_PREFIX + global.location.pathname.replace(/[^\/]*$/, "") + ":" + lesson;
        try {
            var saved = store ? JSON.parse(store.getItem(this.storageKey) || "{}") : {};
            return {
                location: typeof saved.location === "string" ? saved.location : "",
                state: typeof saved.state === "string" ? saved.state : ""
            };
        } catch (e) {
            return { location: "", state: "" };
        }
    };

    /* Keeps the current page and the pages' states for the next session. */
    Lms.prototype.saveProgress = function (location, state) {
        if (this.saved && this.saved.location === location && this.saved.state === state) {
            return;
        }
        this.saved = { location: location, state: state };
        if (this.open) {
            this.set(this.names.location, location);
            if (state.length <= SUSPEND_LIMIT) {
                this.set(this.names.suspendData, state);
            }
            this.call(this.names.commit, "");
            return;
        }
        var store = this.api ? null : storage();
        if (store && this.storageKey) {
            try {
                store.setItem(this.storageKey, JSON.stringify(this.saved));
            } catch (e) {
                // storage full or refused: the lesson plays on without it
            }
        }
    };

    Lms.prototype.setCompleted = function () {
        if (this.open && !this.completed) {
            this.completed = true;
            if (!this.hasResult) {
                this.set(this.names.status, "completed");
            }
            this.call(this.names.commit, "");
        }
    };

    /* Reports a played test: { score, maxScore, passed }. SCORM 1.2 takes
       scores between 0 and 100, so there a test outside that range is
       reported in percent of its maximum. */
    Lms.prototype.reportTest = function (result) {
        if (!this.open) {
            return;
        }
        var raw = result.score;
        var min = Math.min(0, raw);
        var max = Math.max(result.maxScore, raw);
        if (this.edition === "1.2" && (min < 0 || max > 100)) {
            raw = result.maxScore > 0 ? Math.max(0, Math.min(100, 100 * result.score / result.maxScore)) : 0;
            min = 0;
            max = 100;
        }
        var prefix = this.names.score;
        this.set(prefix + "min", number(min));
        this.set(prefix + "max", number(max));
        this.set(prefix + "raw", number(raw));
        if (this.edition === "2004") {
            var scaled = result.maxScore > 0 ? result.score / result.maxScore : 0;
            this.set(prefix + "scaled", number(Math.max(-1, Math.min(1, scaled))));
        } else {
            this.hasResult = true;
        }
        this.set(this.names.success, result.passed ? "passed" : "failed");
        this.call(this.names.commit, "");
    };

    Lms.prototype.finish = function () {
        if (!this.open) {
            return;
        }
        this.open = false;
        var elapsed = Date.now() - this.startedAt;
        this.set(this.names.sessionTime, this.edition === "1.2" ? timespan12(elapsed) : timespan2004(elapsed));
        this.set(this.names.exit, this.completed ? this.names.normal : this.names.suspend);
        this.call(this.names.commit, "");
        this.call(this.names.finish, "");
    };

    global.PxLms = { Lms: Lms, timespan12: timespan12, timespan2004: timespan2004 };
}(window));
