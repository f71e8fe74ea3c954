/*
 * Link to a learning-management system, when the package runs inside one.
 * Finds the SCORM 2004 API ("API_1484_11") or the SCORM 1.2 API ("API") in the
 * windows above this one; without either (a plain web server, the HTML5
 * package) every call does nothing. Only the session, the current page and
 * completion are reported here.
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
            suspend: "suspend", normal: "normal", done: ["completed"]
        },
        "1.2": {
            init: "LMSInitialize", get: "LMSGetValue", set: "LMSSetValue", commit: "LMSCommit", finish: "LMSFinish",
            location: "cmi.core.lesson_location", status: "cmi.core.lesson_status", exit: "cmi.core.exit",
            suspend: "suspend", normal: "", done: ["completed", "passed", "failed"]
        }
    };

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

    Lms.prototype.start = function () {
        if (!this.api || this.open) {
            return;
        }
        this.open = this.call(this.names.init, "") === "true";
        if (!this.open) {
            return;
        }
        this.completed = this.names.done.indexOf(this.call(this.names.get, this.names.status)) >= 0;
        if (!this.completed) {
            this.call(this.names.set, this.names.status, "incomplete");
        }
    };

    /* The page the learner left off at in an earlier session, or "". */
    Lms.prototype.location = function () {
        return this.open ? this.call(this.names.get, this.names.location) : "";
    };

    Lms.prototype.setLocation = function (idPage) {
        if (this.open) {
            this.call(this.names.set, this.names.location, idPage);
            this.call(this.names.commit, "");
        }
    };

    Lms.prototype.setCompleted = function () {
        if (this.open && !this.completed) {
            this.completed = true;
            this.call(this.names.set, this.names.status, "completed");
            this.call(this.names.commit, "");
        }
    };

    Lms.prototype.finish = function () {
        if (!this.open) {
            return;
        }
        this.open = false;
        this.call(this.names.set, this.names.exit, this.completed ? this.names.normal : this.names.suspend);
        this.call(this.names.commit, "");
        this.call(this.names.finish, "");
    };

    global.PxLms = { Lms: Lms };
}(window));
