// Checks the package player's logic with node:
//   node check-package-player.js RESOURCES PRINT_TEST_LIMITS
// the test scoring (resources/package_player/player/test.js) against the desktop
// test player's rules, and the pages' states kept for resuming (course.js).
// PRINT_TEST_LIMITS prints the limits.js an export writes beside test.js.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const resources = process.argv[2];
if (!resources || !process.argv[3]) {
    console.error("usage: node check-package-player.js RESOURCES PRINT_TEST_LIMITS");
    process.exit(2);
}
// as the package's page loads it, before test.js
vm.runInThisContext(childProcess.execFileSync(process.argv[3], { encoding: "utf8" }));
const PxTest = require(path.join(resources, "package_player", "player", "test.js"));
const PxCourse = require(path.join(resources, "package_player", "player", "course.js"));
const PxTestText = require(path.join(resources, "package_player", "player", "testtext.js"));

let passed = 0;
let failed = 0;

function check(name, body) {
    try {
        body();
        passed++;
    } catch (error) {
        failed++;
        console.log("FAIL   " + name + ": " + error.message);
    }
}

function expect(value, what) {
    if (!value) {
        throw new Error(what);
    }
}

function question(type, fields) {
    return Object.assign({
        number: 1, type: type, score: 1, passingScore: 0, text: "", picture: "", correctAnswer: 0,
        correctList: [], answers: [], visited: true, response: ""
    }, fields);
}

function answers(count, scores) {
    const list = [];
    for (let i = 0; i < count; i++) {
        list.push({ number: i + 1, text: "", picture: "", score: scores ? scores[i] : 0, checked: false });
    }
    return list;
}

function tick(q, indexes) {
    indexes.forEach((i) => PxTest.select(q, i));
    return q;
}

const cases = [
    // [name, question, expected]
    ["single: right answer ticked", () => tick(question(0, { correctAnswer: 2, answers: answers(3) }), [1]), true],
    ["single: wrong answer ticked", () => tick(question(0, { correctAnswer: 2, answers: answers(3) }), [0]), false],
    ["single: nothing ticked", () => question(0, { correctAnswer: 2, answers: answers(3) }), false],
    ["single: the passing score does not matter",
        () => tick(question(0, { correctAnswer: 1, passingScore: 0, answers: answers(2) }), [0]), true],
    ["single: the last tick decides", () => tick(question(0, { correctAnswer: 1, answers: answers(2) }), [1, 0]), true],
    ["multiple: 2+2-1 reaches 3",
        () => tick(question(1, { passingScore: 3, answers: answers(3, [2, 2, -1]) }), [0, 1, 2]), true],
    ["multiple: 2-1 misses 3",
        () => tick(question(1, { passingScore: 3, answers: answers(3, [2, 2, -1]) }), [0, 2]), false],
    ["multiple: a second click unticks",
        () => tick(question(1, { passingScore: 2, answers: answers(2, [2, 2]) }), [0, 0]), false],
    ["multiple: nothing ticked reaches a passing score of 0", () => question(1, { answers: answers(2, [1, 1]) }), true],
    ["multiple: no answers is wrong even at 0", () => question(1, { answers: [] }), false],
    ["number: 007 is 7", () => question(2, { correctList: [7, 8], response: "007" }), true],
    ["number: only the first accepted number counts", () => question(2, { correctList: [7, 8], response: "8" }), false],
    ["number: blanks around the number", () => question(2, { correctList: [7], response: " 7\n" }), true],
    ["number: a plus sign", () => question(2, { correctList: [7], response: "+7" }), true],
    ["number: words are no 0", () => question(2, { correctList: [0], response: "zero" }), false],
    ["number: a fraction is no number", () => question(2, { correctList: [7], response: "7.0" }), false],
    ["number: beyond 32 bits", () => question(2, { correctList: [0], response: "4294967296" }), false],
    ["number: empty response", () => question(2, { correctList: [0], response: "" }), false],
    ["number: no accepted number", () => question(2, { correctList: [], response: "0" }), false],
    ["text: exact match", () => question(3, { correctList: ["Paris", ""], answers: answers(1), response: "Paris" }), true],
    ["text: case differs", () => question(3, { correctList: ["Paris", ""], answers: answers(1), response: "paris" }), false],
    ["text: trailing blank", () => question(3, { correctList: ["Paris", ""], answers: answers(1), response: "Paris " }), false],
    ["text: empty response never matches the empty last item",
        () => question(3, { correctList: ["Paris", ""], answers: answers(1), response: "" }), false],
    ["text: no answers", () => question(3, { correctList: ["Paris"], answers: [], response: "Paris" }), false],
    ["yes or no: right", () => tick(question(5, { correctAnswer: 2, answers: answers(2) }), [1]), true],
    ["yes or no: nothing ticked", () => question(5, { correctAnswer: 2, answers: answers(2) }), false],
    ["essay: one blank is an answer", () => question(6, { response: " " }), true],
    ["essay: empty", () => question(6, { response: "" }), false],
    ["never shown is wrong", () => Object.assign(question(6, { response: "text" }), { visited: false }), false],
    ["no kind is never right", () => question(4, {}), false]
];

cases.forEach(([name, make, expected]) => {
    check(name, () => expect(PxTest.isCorrect(make()) === expected, "expected " + expected));
});

check("passing score is accuracy % of the maximum", () => {
    const test = {
        accuracy: 60,
        questions: [question(6, { score: 2, response: "" }), question(6, { score: 3, response: "x" })]
    };
    let result = PxTest.result(test);
    expect(result.score === 3 && result.maxScore === 5 && result.passingScore === 3 && result.passed, "3 of 5 passes");
    test.questions[0].response = "x";
    test.questions[1].response = "";
    result = PxTest.result(test);
    expect(result.score === 2 && !result.passed, "2 of 5 fails");
});

check("a test with nothing to score is not passed", () => {
    const result = PxTest.result({ accuracy: 0, questions: [question(4, { score: 5 })] });
    expect(result.maxScore === 0 && result.score === 0 && !result.passed, JSON.stringify(result));
});

check("whole numbers as the desktop reads them", () => {
    expect(PxTest.readInt(" 42 ") === 42 && PxTest.readInt("-2147483648") === -2147483648, "valid");
    expect(PxTest.readInt("2147483648") === null && PxTest.readInt("0x10") === null && PxTest.readInt("") === null,
           "invalid");
});

function lesson(count) {
    const tree = [];
    for (let i = 0; i < count; i++) {
        tree.push({ idPage: "page" + i.toString(16).padStart(32, "0") + ".html", name: "P" + i, access: i % 3 !== 2,
                    passed: false, visited: false, childs: [] });
    }
    return new PxCourse.Course().load({ courseTree: tree });
}

check("page states survive a save and a restore", () => {
    const first = lesson(5);
    first.pages[2].access = true;       // unlocked by a scenario
    first.pages[0].visited = true;
    first.pages[4].passed = true;
    first.pages[1].access = false;
    const saved = first.saveState();
    const second = lesson(5);
    expect(second.restoreState(saved), "restored");
    const flags = (c) => c.pages.map((p) => [p.access, p.passed, p.visited].join()).join("|");
    expect(flags(second) === flags(first), flags(second) + " != " + flags(first));
});

check("states of another lesson are not applied", () => {
    const saved = lesson(4).saveState();
    const other = lesson(5);
    const before = other.pages.map((p) => p.access).join();
    expect(!other.restoreState(saved) && !other.restoreState("garbage") && !other.restoreState(""), "refused");
    expect(other.pages.map((p) => p.access).join() === before, "unchanged");
});

check("SCORM 1.2's 4,096 characters hold the states of 8,000 pages", () => {
    expect(lesson(8000).saveState().length <= 4096, "too long");
});

check("session times in the two editions' formats", () => {
    global.window = { location: { pathname: "/lesson/launchfull.html" } };
    require(path.join(resources, "package_player", "player", "lms.js"));
    const lms = global.window.PxLms;
    const cases = [
        [0, "0000:00:00.00", "PT0H0M0.00S"],
        [3723456, "0001:02:03.46", "PT1H2M3.46S"],
        [59999, "0000:01:00.00", "PT0H1M0.00S"],
        [1e12, "9999:59:59.99", "PT277777H46M40.00S"]
    ];
    cases.forEach(([ms, v12, v2004]) => {
        expect(lms.timespan12(ms) === v12, ms + " -> " + lms.timespan12(ms));
        expect(lms.timespan2004(ms) === v2004, ms + " -> " + lms.timespan2004(ms));
    });
});

check("the test reader's limits are the desktop programs'", () => {
    const header = fs.readFileSync(path.join(resources, "..", "platform", "testlimits", "pxtestlimits.h"), "utf8");
    const desktop = (name) => {
        const match = new RegExp("const int " + name + " = (\\d+);").exec(header);
        expect(match, name + " not found");
        return Number(match[1]);
    };
    const names = {
        questions: "MaxQuestions", answers: "MaxAnswers", testAnswers: "MaxTestAnswers", textLength: "MaxTextLength",
        nameLength: "MaxNameLength", descriptionLength: "MaxDescriptionLength", testText: "MaxTestText",
        notificationLength: "MaxNotificationLength"
    };
    Object.keys(names).forEach((key) => {
        expect(PxTest.LIMITS[key] === desktop(names[key]), key + ": " + PxTest.LIMITS[key] + " != " + desktop(names[key]));
    });
});

check("a formatted text's pictures come from the test's folder only", () => {
    const cases = [
        ["flask.png", "test7/flask.png"],
        ["pictures/a b.png", "test7/pictures/a%20b.png"],
        ["./x/../flask.png?size=2#top", "test7/flask.png"],
        ["data:image/png;base64,iVBORw0KGgo=", "data:image/png;base64,iVBORw0KGgo="],
        ["../flask.png", null],
        ["x/../../flask.png", null],
        ["%2e%2e/flask.png", null],
        ["a%2fb.png", null],
        ["/pkg/flask.png", null],
        ["//host/flask.png", null],
        ["file:///etc/passwd", null],
        ["http://127.0.0.1/flask.png", null],
        ["C:\\pictures\\flask.png", null],
        ["javascript:alert(1)", null],
        ["data:text/html,<b>x</b>", null],
        ["data:image/svg+xml;base64,PHN2Zy8+", null],
        ["", null]
    ];
    cases.forEach(([source, expected]) => {
        const address = PxTestText.pictureAddress(source, "test7");
        expect(address === expected, JSON.stringify(source) + " -> " + address);
    });
});

console.log("package player: " + passed + " passed, " + failed + " failed");
process.exit(failed ? 1 : 0);
