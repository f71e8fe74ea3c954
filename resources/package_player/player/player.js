/*
 * Player of an exported lesson: reads "CourseTree.json" and the scenario block
 * of every page file, lists the pages, shows one page file at a time in the
 * page frame and moves between pages with Back/Next, the page list and the
 * arrow keys. Locked pages are listed but cannot be opened. The tests of the
 * pages' launchers are played by the test player; the current page and the
 * pages' states are kept for the next session (resume).
 *
 * The files are read with XMLHttpRequest, so the package has to be served
 * over HTTP (by a learning-management system or any web server); opened
 * straight from disk, browsers refuse the reads and the player says so.
 */
(function () {
    "use strict";

    var course = new PxCourse.Course();
    var lms = new PxLms.Lms();
    var current = null;
    var ui = {};

    function byId(id) {
        return document.getElementById(id);
    }

    function readText(url, done, failed) {
        var request = new XMLHttpRequest();
        request.open("GET", url, true);
        request.overrideMimeType("text/plain; charset=utf-8");
        request.onload = function () {
            // status 0 is what some browsers give for a file read from disk
            if (request.status === 200 || (request.status === 0 && request.responseText)) {
                done(request.responseText);
            } else {
                failed(request.status);
            }
        };
        request.onerror = function () { failed(0); };
        request.send(null);
    }

    function showMessage(text) {
        ui.message.textContent = text;
        ui.message.hidden = !text;
    }

    function pageLabel(page) {
        return page.name || ("Page " + (page.index + 1));
    }

    function buildList(pages, container) {
        var list = document.createElement("ul");
        pages.forEach(function (page) {
            var item = document.createElement("li");
            var link = document.createElement("button");
            link.type = "button";
            link.className = "px-toc-page";
            link.textContent = pageLabel(page);
            link.addEventListener("click", function () { openPage(page); });
            item.appendChild(link);
            page.objPage = item;
            if (page.childs.length) {
                buildList(page.childs, item);
            }
            list.appendChild(item);
        });
        container.appendChild(list);
    }

    function renderPage(page) {
        var item = page.objPage;
        if (!item) {
            return;
        }
        item.classList.toggle("px-current", page === current);
        item.classList.toggle("px-locked", !page.access);
        item.classList.toggle("px-passed", page.passed);
        item.classList.toggle("px-visited", page.visited);
        item.firstChild.disabled = !page.access;
    }

    function render() {
        course.pages.forEach(renderPage);
        ui.prev.disabled = !course.nextOpen(current, -1) || !current;
        ui.next.disabled = !course.nextOpen(current, 1);
        ui.title.textContent = current ? pageLabel(current) : "";
        ui.counter.textContent = current ? (current.index + 1) + " / " + course.pages.length : "";
    }

    function saveProgress() {
        lms.saveProgress(current ? current.idPage : "", course.saveState());
    }

    function openPage(page) {
        if (!page || !page.access) {
            return;
        }
        // A test stays with the page that launched it.
        PxTestPlayer.close();
        current = page;
        showMessage("");
        ui.frame.src = page.idPage;
        course.visit(page);
        if (course.allVisited()) {
            lms.setCompleted();
        }
        saveProgress();
        render();
    }

    function step(direction) {
        openPage(course.nextOpen(current, direction));
    }

    /* Test launchers of a page are anchors of class "showBlock" naming their
       test file; the test player hooks in through PxPlayer.showTest. */
    function hookLaunchers(pageDocument) {
        var anchors = pageDocument.querySelectorAll("a.showBlock");
        Array.prototype.forEach.call(anchors, function (anchor) {
            anchor.style.cursor = "pointer";
            anchor.title = "Start the test";
            anchor.addEventListener("click", function (event) {
                event.preventDefault();
                var file = anchor.getAttribute("filename");
                if (PxCourse.isTestFile(file)) {
                    window.PxPlayer.showTest(current, file);
                }
            });
        });
        pageDocument.addEventListener("keydown", onKey);
    }

    function onFrameLoad() {
        var pageDocument = null;
        try {
            pageDocument = ui.frame.contentDocument;
        } catch (e) {
            pageDocument = null;
        }
        if (pageDocument && current) {
            hookLaunchers(pageDocument);
        }
    }

    function onKey(event) {
        var tag = event.target && event.target.tagName ? event.target.tagName.toLowerCase() : "";
        var test = byId("px-test");
        if (test && !test.hidden) {
            if (event.key === "Escape" || event.key === "Esc") {
                PxTestPlayer.close();
                event.preventDefault();
            }
            return;     // a test is being played over the page
        }
        if (["input", "textarea", "select", "audio", "video"].indexOf(tag) >= 0) {
            return;     // typing
        }
        if (event.key === "ArrowRight" || event.key === "PageDown") {
            step(1);
        } else if (event.key === "ArrowLeft" || event.key === "PageUp") {
            step(-1);
        } else {
            return;
        }
        event.preventDefault();
    }

    function loadScenarios(done) {
        var left = course.pages.length;
        if (!left) {
            done();
            return;
        }
        function one() {
            left -= 1;
            if (!left) {
                done();
            }
        }
        course.pages.forEach(function (page) {
            readText(page.idPage, function (text) {
                course.addScenario(page.idPage, PxCourse.extractScenario(text));
                one();
            }, one);
        });
    }

    function begin() {
        buildList(course.roots, ui.toc);
        course.onChange(function (page) {
            if (page.objPage) {
                renderPage(page);
            }
        });
        if (!course.pages.length) {
            showMessage("This lesson has no pages.");
            render();
            return;
        }
        var progress = lms.loadProgress(course.signature());
        course.restoreState(progress.state);
        var resumed = course.page(progress.location);
        openPage(resumed && resumed.access ? resumed : course.nextOpen(null, 1));
        if (!current) {
            showMessage("Every page of this lesson is locked.");
            render();
        }
    }

    function start() {
        ui = {
            toc: byId("px-toc"),
            frame: byId("px-frame"),
            prev: byId("px-prev"),
            next: byId("px-next"),
            title: byId("px-title"),
            counter: byId("px-counter"),
            message: byId("px-message"),
            tocToggle: byId("px-toc-toggle")
        };
        ui.prev.addEventListener("click", function () { step(-1); });
        ui.next.addEventListener("click", function () { step(1); });
        ui.tocToggle.addEventListener("click", function () {
            document.body.classList.toggle("px-toc-hidden");
        });
        ui.frame.addEventListener("load", onFrameLoad);
        document.addEventListener("keydown", onKey);
        lms.start();
        readText("CourseTree.json", function (text) {
            try {
                course.load(JSON.parse(text));
            } catch (e) {
                showMessage("The lesson's page list (CourseTree.json) is damaged: " + e.message);
                return;
            }
            loadScenarios(begin);
        }, function () {
            showMessage("The lesson's page list (CourseTree.json) could not be read. " +
                        "Open the lesson through a learning-management system or a web server.");
        });
    }

    function finish() {
        if (course.pages.length) {
            saveProgress();
        }
        lms.finish();
    }

    /* A launcher's test has been played: its scenario runs, the result is
       reported and kept. */
    function testFinished(page, testFile, result) {
        course.testFinished(page, testFile, result.passed);
        lms.reportTest(result);
        saveProgress();
        render();
    }

    window.PxPlayer = {
        course: course,
        lms: lms,
        openPage: openPage,
        currentPage: function () { return current; },
        /* Plays the test of a launcher on the page. */
        showTest: function (page, testFile) {
            PxTestPlayer.play(testFile, readText, function (result) {
                testFinished(page, testFile, result);
            });
        },
        finish: finish
    };

    window.addEventListener("pagehide", finish);
    window.addEventListener("beforeunload", finish);
    if (document.readyState === "loading") {
        document.addEventListener("DOMContentLoaded", start);
    } else {
        start();
    }
}());
