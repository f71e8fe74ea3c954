/*
 * Test player of an exported lesson: plays the test of a launcher ("testN.xml",
 * its pictures in the folder "testN") over the page frame. A start page with
 * the test's name and description, one page per question with Back, Next and
 * Finish, and a result page; the result goes to the lesson player, which runs
 * the launcher's scenario and reports it.
 *
 * Every text of the test file is put into the page as text, never as markup,
 * but for a description or question text the file marks formatted, which
 * PxTestText draws from its markup with the test's own pictures only.
 */
(function (global) {
    "use strict";

    var doc = global.document;
    var state = null;   // { test, file, folder, page, index, done }

    function element(tag, className, text) {
        var node = doc.createElement(tag);
        if (className) {
            node.className = className;
        }
        if (text !== undefined) {
            node.textContent = text;
        }
        return node;
    }

    function button(id, label, onClick, disabled) {
        var node = element("button", "px-test-button", label);
        node.type = "button";
        node.id = id;
        node.disabled = !!disabled;
        node.addEventListener("click", onClick);
        return node;
    }

    function picture(name, className) {
        var img = element("img", className);
        img.src = state.folder + "/" + encodeURIComponent(name);
        img.alt = "";
        return img;
    }

    function overlay() {
        return doc.getElementById("px-test");
    }

    /* Replaces the overlay's content: a heading, the body nodes, the buttons. */
    function show(heading, bodyNodes, buttons) {
        var root = overlay();
        root.textContent = "";
        var box = element("div", "px-test-box");
        var title = element("h2", "px-test-title", heading);
        title.id = "px-test-title";
        box.appendChild(title);
        var body = element("div", "px-test-body");
        bodyNodes.forEach(function (node) { body.appendChild(node); });
        box.appendChild(body);
        var bar = element("div", "px-test-buttons");
        buttons.forEach(function (node) { bar.appendChild(node); });
        box.appendChild(bar);
        root.appendChild(box);
        root.hidden = false;
        var focus = bar.querySelector("button:not([disabled])");
        if (focus) {
            focus.focus();
        }
    }

    function close() {
        var root = overlay();
        if (root) {
            root.hidden = true;
            root.textContent = "";
        }
        state = null;
    }

    function choiceAnswers(question) {
        var list = element("div", "px-test-answers");
        var kind = question.type === 1 ? "checkbox" : "radio";
        question.answers.forEach(function (answer, index) {
            var row = element("label", "px-test-answer");
            var input = element("input");
            input.type = kind;
            input.name = "px-test-answer";
            input.id = "px-answer-" + index;
            input.checked = answer.checked;
            input.addEventListener("change", function () {
                PxTest.select(question, index);
                question.answers.forEach(function (each, i) {
                    var box = doc.getElementById("px-answer-" + i);
                    if (box) {
                        box.checked = each.checked;
                    }
                });
            });
            row.appendChild(input);
            row.appendChild(element("span", "px-test-answer-number", answer.number + "."));
            row.appendChild(element("span", "px-test-answer-text", answer.text));
            if (answer.picture) {
                row.appendChild(picture(answer.picture, "px-test-answer-picture"));
            }
            list.appendChild(row);
        });
        return list;
    }

    function responseField(question) {
        var field = element(question.type === 6 ? "textarea" : "input", "px-test-response");
        field.id = "px-test-response";
        if (question.type !== 6) {
            field.type = "text";
            field.autocomplete = "off";
            if (question.type === 2) {
                field.inputMode = "numeric";
            }
        } else {
            field.rows = 8;
        }
        field.value = question.response;
        field.setAttribute("aria-label", "Your answer");
        field.addEventListener("input", function () { question.response = field.value; });
        return field;
    }

    function showQuestion(index) {
        var test = state.test;
        var question = test.questions[index];
        state.index = index;
        question.visited = true;
        var nodes = [
            element("p", "px-test-counter", "Question " + (index + 1) + " of " + test.questions.length),
            PxTestText.textElement(doc, "px-test-question", question.text, question.textFormatted, state.folder)
        ];
        if (question.picture) {
            nodes.push(picture(question.picture, "px-test-picture"));
        }
        if ([0, 1, 5].indexOf(question.type) >= 0) {
            nodes.push(choiceAnswers(question));
        } else if ([2, 3, 6].indexOf(question.type) >= 0) {
            nodes.push(responseField(question));
        }
        show(test.name, nodes, [
            button("px-test-prev", "\u25C0 Back", function () { showQuestion(index - 1); }, index === 0),
            button("px-test-next", "Next \u25B6", function () { showQuestion(index + 1); },
                   index + 1 >= test.questions.length),
            button("px-test-finish", "Finish", finish)
        ]);
    }

    function showStart() {
        var test = state.test;
        var count = test.questions.length;
        show(test.name, [
            PxTestText.textElement(doc, "px-test-description", test.description, test.descriptionFormatted,
                                   state.folder),
            element("p", "px-test-counter", count === 0 ? "This test has no questions, so it can't be taken."
                    : count === 1 ? "1 question" : count + " questions")
        ], [
            button("px-test-close", "Close", close),
            button("px-test-start", "Start", function () { showQuestion(0); }, count === 0)
        ]);
    }

    function finish() {
        var result = PxTest.result(state.test);
        var done = state.done;
        show(state.test.name, [
            element("p", "px-test-result " + (result.passed ? "px-test-passed" : "px-test-failed"),
                    (result.passed ? "Test passed!" : "Test failed!") + " You scored " + result.score +
                    " of " + result.maxScore + " points!")
        ], [button("px-test-close", "Close", close)]);
        done(result);
    }

    /* Plays the test file "file" (testN.xml) of a launcher. read(url, ok,
       failed) reads a package file; done(result) gets { score, maxScore,
       passingScore, passed } when the learner finishes the test. */
    function play(file, read, done) {
        state = { test: null, file: file, folder: file.replace(/\.xml$/, ""), index: -1, done: done };
        var mine = state;
        show("Test", [element("p", "px-test-description", "Loading the test\u2026")],
             [button("px-test-close", "Close", close)]);
        read(file, function (text) {
            if (state !== mine) {
                return;
            }
            var parsed = PxTest.parseTest(text, global.DOMParser);
            if (parsed.error) {
                show("Test", [element("p", "px-test-description", parsed.error)],
                     [button("px-test-close", "Close", close)]);
                return;
            }
            state.test = parsed.test;
            showStart();
        }, function () {
            if (state === mine) {
                show("Test", [element("p", "px-test-description", "The test \"" + file + "\" could not be read.")],
                     [button("px-test-close", "Close", close)]);
            }
        });
    }

    global.PxTestPlayer = { play: play, close: close };
}(window));
