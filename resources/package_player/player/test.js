/*
 * Test model of an exported lesson: reads the "testN.xml" of a test launcher
 * (the "test.xml" of the lesson's test file) and scores the learner's answers
 * exactly like the desktop test player does.
 *
 * Reading: the root's first "Project", its first "TestObjectRow" and that
 * one's first "Test"; questions are the "Question" children of the first
 * "Questions", answers the "Answer" children of a question. Missing
 * attributes take the test file's defaults; numbers that do not read as whole
 * decimal numbers count as 0. A value beyond what the test-authoring program
 * lets a teacher type (LIMITS.values) reads as the nearest one it allows, and
 * the text of an answer line (single, multiple, text input) and an accepted
 * text are cut where that line ends, as the desktop programs read them. A test
 * beyond the sizes the desktop programs read (LIMITS) is refused as damaged,
 * as those programs refuse it.
 *
 * Scoring, per question kind (a question whose page was never shown is wrong):
 *   0 single selection  the last ticked answer is the right one
 *   1 multiple          sum of the ticked answers' scores >= passing score,
 *                       and the question has answers
 *   2 number input      the response reads as a whole number equal to the
 *                       first accepted number
 *   3 text input        the response equals an accepted text exactly
 *   5 yes or no         the last ticked answer is the right one
 *   6 essay             the response is not empty
 * Other kinds are never right and add nothing to the maximum. The test is
 * passed when it has something to score and the points reach accuracy % of
 * the maximum.
 */
(function (global) {
    "use strict";

    var KINDS = [0, 1, 2, 3, 5, 6];
    // the kinds whose answers are text lines
    var LINE_KINDS = [0, 1, 3];
    var DAMAGED = "The test file is damaged.";
    // The sizes the desktop programs read a test up to (limits.js, written into
    // the package by the program that exported it); a test beyond them is
    // refused whole, before anything of it is built. The text itself may have
    // at most as many characters as the programs read bytes of a test file.
    var LIMITS = typeof PxTestLimits !== "undefined" ? PxTestLimits : null;
    var INT_TEXT = /^\s*([+-]?[0-9]+)\s*$/;
    // Media of a test lie in the folder named like the test file; their names
    // are bare file names.
    var BAD_MEDIA = /[\/\\:]/;

    /* A whole decimal number as the desktop programs read it; null when the
       text is none (empty, words, a fraction, outside 32 bits). */
    function readInt(text) {
        var match = INT_TEXT.exec(String(text === undefined || text === null ? "" : text));
        if (!match) {
            return null;
        }
        var value = Number(match[1]);
        return value >= -2147483648 && value <= 2147483647 ? value : null;
    }

    function toInt(text) {
        var value = readInt(text);
        return value === null ? 0 : value;
    }

    /* The value as the desktop programs read it: within the range "name" of
       LIMITS.values. */
    function within(name, value) {
        var range = LIMITS.values[name];
        return Math.min(Math.max(value, range[0]), range[1]);
    }

    function answerText(text) {
        return text.slice(0, LIMITS.values.answerTextLength);
    }

    function attr(element, name, fallback) {
        return element && element.hasAttribute(name) ? element.getAttribute(name) : (fallback || "");
    }

    /* A "Description" or "Text" marked format="html" holds markup; any other
       text is plain, shown as written. */
    function isFormatted(element) {
        return !!element && element.getAttribute("format") === "html";
    }

    function firstChild(element, name) {
        if (!element) {
            return null;
        }
        for (var node = element.firstElementChild; node; node = node.nextElementSibling) {
            if (node.nodeName === name) {
                return node;
            }
        }
        return null;
    }

    function children(element, name) {
        var list = [];
        for (var node = element ? element.firstElementChild : null; node; node = node.nextElementSibling) {
            if (node.nodeName === name) {
                list.push(node);
            }
        }
        return list;
    }

    function mediaName(name) {
        name = String(name || "");
        return name && name !== "." && name !== ".." && !BAD_MEDIA.test(name) ? name : "";
    }

    function readQuestion(element) {
        var type = toInt(attr(element, "type", "0"));
        var question = {
            number: toInt(attr(element, "number", "0")),
            type: type,
            score: within("questionScore", toInt(attr(element, "score"))),
            passingScore: within("passingScore", toInt(attr(element, "passingScore"))),
            tries: within("tries", toInt(attr(element, "tries", "1"))),
            /* cut where the editor's line holds them, as the desktop programs read them */
            rightNotification: attr(element, "rightNotification").slice(0, LIMITS.notificationLength),
            wrongNotification: attr(element, "wrongNotification").slice(0, LIMITS.notificationLength),
            picture: mediaName(attr(element, "picturePath")),
            text: firstChild(element, "Text") ? firstChild(element, "Text").textContent : "",
            textFormatted: isFormatted(firstChild(element, "Text")),
            correctAnswer: 0,
            correctList: [],
            answers: [],
            visited: false,
            response: ""
        };
        children(element, "Answer").forEach(function (answerElement) {
            var answer = {
                number: toInt(attr(answerElement, "number", "0")),
                text: answerElement.textContent,
                picture: mediaName(attr(answerElement, "picture")),
                score: 0,
                checked: false
            };
            switch (type) {
            case 0:
            case 5:
                question.correctAnswer = toInt(attr(element, "correctAnswer"));
                break;
            case 1:
                answer.score = within("answerScore", toInt(attr(answerElement, "score", "0")));
                break;
            case 2:
                question.correctList.push(within("number", toInt(attr(element, "correctList"))));
                break;
            case 3:
                question.correctList = attr(element, "correctList").split(";").map(answerText);
                break;
            default:
                break;
            }
            if (LINE_KINDS.indexOf(type) >= 0) {
                answer.text = answerText(answer.text);
            }
            if (type !== 6) {
                question.answers.push(answer);
            }
        });
        return question;
    }

    function textLength(element) {
        return element ? element.textContent.length : 0;
    }

    /* Whether the "Test" element is within the limits, counted question by
       question and stopped at the first one beyond them. */
    function withinLimits(element) {
        if (attr(element, "name").length > LIMITS.nameLength ||
                textLength(firstChild(element, "Description")) > LIMITS.descriptionLength) {
            return false;
        }
        var questions = 0;
        var answers = 0;
        var text = 0;
        function addText(length) {
            text += length;
            return length <= LIMITS.textLength && text <= LIMITS.testText;
        }
        var list = firstChild(element, "Questions");
        for (var q = list ? list.firstElementChild : null; q; q = q.nextElementSibling) {
            if (q.nodeName !== "Question") {
                continue;
            }
            if (++questions > LIMITS.questions || attr(q, "name").length > LIMITS.nameLength ||
                    !addText(textLength(firstChild(q, "Text")))) {
                return false;
            }
            var own = 0;
            for (var a = q.firstElementChild; a; a = a.nextElementSibling) {
                if (a.nodeName === "Answer" && (++own > LIMITS.answers || ++answers > LIMITS.testAnswers ||
                        !addText(a.textContent.length))) {
                    return false;
                }
            }
        }
        return true;
    }

    /* Parses the text of a test file with the given DOMParser. Returns
       { test } or { error } with the message the learner sees. */
    function parseTest(text, Parser) {
        text = String(text || "");
        // a package without its limits reads no test rather than any
        if (!LIMITS || !LIMITS.values || text.length > LIMITS.fileLength) {
            return { error: DAMAGED };
        }
        var doc = new Parser().parseFromString(text, "application/xml");
        if (!doc || !doc.documentElement || doc.getElementsByTagName("parsererror").length) {
            return { error: DAMAGED };
        }
        var project = firstChild(doc.documentElement, "Project");
        if (!project) {
            return { error: "Unknown object!" };
        }
        var row = firstChild(project, "TestObjectRow");
        if (!row) {
            return { error: "Object is not a test!" };
        }
        var element = firstChild(row, "Test");
        if (!withinLimits(element)) {
            return { error: DAMAGED };
        }
        var description = firstChild(element, "Description");
        var test = {
            name: attr(element, "name", "test"),
            description: description ? description.textContent : "",
            descriptionFormatted: isFormatted(description),
            accuracy: within("accuracy", toInt(attr(element, "accuracy", "1"))),
            /* kept as the desktop programs keep them, not acted on */
            tries: within("tries", toInt(attr(element, "tries", "1"))),
            timeLimited: toInt(attr(element, "isTimeLimited", "1")) === 1,
            timeLimit: within("timeLimit", toInt(attr(element, "elapsedTime", "1"))),
            questions: children(firstChild(element, "Questions"), "Question").map(readQuestion)
        };
        return { test: test };
    }

    function canBeCorrect(question) {
        return KINDS.indexOf(question.type) >= 0;
    }

    function ticked(question) {
        return question.answers.filter(function (answer) { return answer.checked; });
    }

    /* Whether the question's current answer is right. */
    function isCorrect(question) {
        var correct = false;
        var last;
        switch (question.type) {
        case 0:
        case 5:
            last = ticked(question).pop();
            correct = !!last && last.number === question.correctAnswer;
            break;
        case 1:
            correct = question.answers.length > 0 && ticked(question).reduce(function (sum, answer) {
                return sum + answer.score;
            }, 0) >= question.passingScore;
            break;
        case 2:
            var value = readInt(String(question.response).trim());
            correct = value !== null && question.correctList.length > 0 && value === question.correctList[0];
            break;
        case 3:
            correct = question.answers.length > 0 && question.response !== "" &&
                question.correctList.indexOf(question.response) >= 0;
            break;
        case 6:
            correct = question.response !== "";
            break;
        default:
            correct = false;
        }
        return correct && question.visited;
    }

    /* { score, maxScore, passingScore, passed } of a played test. */
    function result(test) {
        var score = 0;
        var maxScore = 0;
        test.questions.forEach(function (question) {
            if (!canBeCorrect(question)) {
                return;
            }
            maxScore += question.score;
            if (isCorrect(question)) {
                score += question.score;
            }
        });
        var passingScore = test.accuracy * maxScore / 100;
        return {
            score: score,
            maxScore: maxScore,
            passingScore: passingScore,
            passed: maxScore > 0 && score >= passingScore
        };
    }

    /* Ticks an answer: single selection and yes or no tick it alone, multiple
       selection toggles it. */
    function select(question, index) {
        var answer = question.answers[index];
        if (!answer) {
            return;
        }
        if (question.type === 1) {
            answer.checked = !answer.checked;
            return;
        }
        question.answers.forEach(function (each) { each.checked = each === answer; });
    }

    var api = {
        LIMITS: LIMITS,
        parseTest: parseTest,
        isCorrect: isCorrect,
        canBeCorrect: canBeCorrect,
        result: result,
        select: select,
        readInt: readInt
    };
    if (typeof module !== "undefined" && module.exports) {
        module.exports = api;
    } else {
        global.PxTest = api;
    }
}(typeof window !== "undefined" ? window : this));
