#!/usr/bin/env node
// Checks the course model of the package player (resources/package_player/player/course.js)
// against the hand-made sample package in this folder: page order, scenario parsing
// and the effect of scenario actions. Usage: node check-player.js [resources folder]
"use strict";

const fs = require("fs");
const path = require("path");

const here = __dirname;
const resources = process.argv[2] || path.join(here, "..", "..", "..", "..", "..", "resources");
const templates = ["scorm_template", "scorm12_template", "HTML5_template"];
const PxCourse = require(path.join(resources, "package_player", "player", "course.js"));

const A = "page0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e.html";
const A1 = "page9f2c4e0a1b3d5f7092c4e6a8b0d2f4e6.html";
const B = "page3e5a7c9b1d2f4a6c8e0b2d4f6a8c0e1b.html";
const TEST = "test140734193254400.xml";

let passed = 0;
let failed = 0;

function check(name, fn) {
    try {
        fn();
        passed++;
    } catch (e) {
        failed++;
        console.log("FAIL " + name + ": " + (e && e.message ? e.message : e));
    }
}

function expect(condition, what) {
    if (!condition) {
        throw new Error(what);
    }
}

function read(file) {
    return fs.readFileSync(path.join(here, file), "utf8");
}

function sampleCourse() {
    const course = new PxCourse.Course().load(JSON.parse(read("CourseTree.json")));
    course.pages.forEach((page) => course.addScenario(page.idPage, PxCourse.extractScenario(read(page.idPage))));
    return course;
}

function flags(page) {
    return [page.access, page.passed, page.visited].map((f) => (f ? 1 : 0)).join("");
}

check("pages in reading order with their parents", () => {
    const course = sampleCourse();
    expect(course.pages.map((p) => p.idPage).join() === [A, A1, B].join(), "order " + course.pages.map((p) => p.idPage));
    expect(course.roots.length === 2, "two top-level pages");
    expect(course.page(A1).parent === course.page(A) && course.page(A).parent === null, "parents");
    expect(course.page(A1).name === "Details \"in depth\"", "escaped name read back");
    expect(flags(course.page(B)) === "000", "summary page starts locked");
    expect(course.next(course.page(A)) === course.page(A1) && course.prev(course.page(B)) === course.page(A1), "neighbours");
});

check("scenario blocks of the sample pages", () => {
    const events = PxCourse.parseScenario(PxCourse.extractScenario(read(A)));
    const keys = Object.keys(events);
    expect(keys.length === 7, "7 entries, got " + keys.join());
    expect(keys[0] === "onTestPassedtest140734193254400xml" && keys[1] === "onTestFailedtest140734193254400xml", "launcher entries first");
    expect(JSON.stringify(events.onVisit) === JSON.stringify([{ action: "setPass", target: "", file: "" }]), "onVisit");
    expect(events.onPass[0].target === "PageChilds" && events.onPass[0].file === A, "onPass reaches the child pages");
    expect(events.onTestPassedtest140734193254400xml[0].file === B, "launcher Other target");
});

check("visiting a page runs its scenario chain", () => {
    const course = sampleCourse();
    const changed = [];
    course.onChange((page) => changed.push(page.idPage));
    course.visit(course.page(A));
    expect(flags(course.page(A)) === "111", "A visited and passed: " + flags(course.page(A)));
    expect(flags(course.page(A1)) === "110", "A1 passed through A's onPass: " + flags(course.page(A1)));
    expect(changed.join() === [A, A, A1].join(), "change notifications " + changed.join());
    course.visit(course.page(A1));
    expect(course.page(B).access, "visiting A1 unlocks the next page");
    expect(course.nextOpen(course.page(A1), 1) === course.page(B), "B reachable with Next");
});

check("locked pages are skipped by navigation", () => {
    const course = sampleCourse();
    expect(course.nextOpen(course.page(A1), 1) === null, "nothing open after A1 while B is locked");
    expect(course.nextOpen(null, 1) === course.page(A), "first open page");
    expect(course.nextOpen(course.page(A), -1) === null, "nothing before the first page");
});

check("test launcher results reach only the pages they name", () => {
    const course = sampleCourse();
    course.testFinished(course.page(A), TEST, false);
    expect(!course.page(B).access, "failed test changes nothing");
    course.testFinished(course.page(A), TEST, true);
    expect(course.page(B).access, "passed test unlocks B");
    course.addScenario(A, "{fn: {onTestPassedtest1xml: function(){course.setPass();course.setLockNext();}}}");
    course.testFinished(course.page(A), "test1.xml", true);
    expect(!course.page(A).passed && course.page(A1).access, "Self and Next do nothing for a launcher");
    course.testFinished(course.page(A), "../test1.xml", true);
    course.testFinished(course.page(A), "test1.xml\"", true);
});

check("scenario text is parsed, never run", () => {
    global.__ran = false;
    const events = PxCourse.parseScenario(
        "{fn: {onVisit: function(){global.__ran = true;course.setVisit();course.setLock();course.setPassOther('page" +
        "x.html');course.setUnPassOther(\"http://x/\");},constructor: function(){}}}");
    expect(!global.__ran, "no evaluation");
    expect(events.onVisit.map((c) => c.action + c.target).join() === "setLock,setPassOther,setUnPassOther", "known calls only: " + JSON.stringify(events.onVisit));
    const course = sampleCourse();
    course.addScenario(A, "{fn: {onVisit: function(){course.setLockOther('http://x/');course.setLockOther('constructor');}}}");
    course.visit(course.page(A));
    expect(course.pages.every((p) => p.idPage === B || p.access), "unknown targets reach nothing");
    expect(PxCourse.extractScenario("<html><body><p>no script</p></body></html>") === "", "page without a block");
});

check("circular scenarios stop", () => {
    const course = sampleCourse();
    course.addScenario(A, "{fn: {onPass: function(){course.setPass();course.setUnPassNext();},onVisit: function(){course.setPass();}}}");
    course.addScenario(A1, "{fn: {onUnPass: function(){course.setPassPrev();}}}");
    course.visit(course.page(A));
    expect(course.page(A).passed, "A passed");
});

check("course tree entries that are no page file are dropped", () => {
    const course = new PxCourse.Course().load({ courseTree: [
        { idPage: "javascript:alert(1)", name: "x", childs: [] },
        { idPage: "../page1.html", name: "y", childs: [] },
        { idPage: "page1.html", name: 5, childs: [{ idPage: "page2.html", name: null }] },
        { idPage: "page1.html", name: "duplicate", childs: [] },
        null
    ] });
    expect(course.pages.map((p) => p.idPage + ":" + p.name).join() === "page1.html:5,page2.html:", course.pages.map((p) => p.idPage).join());
    expect(course.page("constructor") === null && course.page("__proto__") === null, "lookups by name only");
    let threw = false;
    try {
        new PxCourse.Course().load({ pages: [] });
    } catch (e) {
        threw = true;
    }
    expect(threw, "a file without courseTree is refused");
});

check("templates hold no player of their own; the shared one has every file they list", () => {
    templates.forEach((t) => {
        ["launchfull.html", "player", "CourseTree.json"].forEach((f) => {
            expect(!fs.existsSync(path.join(resources, t, f)), t + "/" + f + " should come from package_player");
        });
        const manifest = fs.readFileSync(path.join(resources, t, "imsmanifest.xml"), "utf8");
        const listed = Array.from(manifest.matchAll(/<file href="([^"]+)"/g), (m) => m[1]);
        expect(listed.indexOf("player/test.js") >= 0, t + " lists the test player");
        listed.filter((f) => f !== "CourseTree.json").forEach((f) => {
            expect(fs.existsSync(path.join(resources, "package_player", f)), t + " lists missing " + f);
        });
    });
});

console.log("player: " + passed + " passed, " + failed + " failed");
process.exit(failed ? 1 : 0);
