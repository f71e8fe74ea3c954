// Shows the formatted texts of an exported package in headless Chromium and compares
// what the browser computes and lays out with what Qt lays out of the same texts:
//   node check-text-styles.js EXPORTER
// EXPORTER (export-text-styles) writes html5.zip and rows.json: one row a text holding
// one formatted sample, with Qt's measure of it. The browser is the oracle here: the
// sample's width, start, line pitch, paragraph advance and line breaks as Chromium lays
// it out. Both lay the texts out in the same system fonts.
// Fails, naming what is missing, when puppeteer or Chromium can't be had.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");

let puppeteer;
try {
    puppeteer = require("puppeteer-core");
} catch (e) {
    console.log("FAIL: the browser-test modules are missing (npm ci --prefix " + __dirname + "): " + e.message);
    process.exit(1);
}
const CHROMIUM = process.env.PX_CHROMIUM || "/usr/bin/chromium";
const VALIDATOR = path.join(__dirname, "..", "..", "..", "tests", "data", "xsd", "validate-manifest.sh");
// How far Chromium's and Qt's layouts of the same text in the same font may lie apart:
// both place glyphs at fractional positions, but round some metrics otherwise.
const SLACK = { value: 1.5, pitch: 0.5, advance: 1, lines: 0, second: 0 };

/* What the browser shows of every row's sample. */
function browserMeasures(rows) {
    const plain = (text) => text.replace(/\u00a0/g, " ");
    // the text node holding a sample, and the element that holds the whole text
    function find(row) {
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        const first = row.sample.split("\u2028")[0];
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            if (plain(node.data) === first) {
                return node;
            }
        }
        return null;
    }
    return rows.map((row) => {
        const node = find(row);
        if (!node) {
            return { missing: true };
        }
        const holder = node.parentElement.closest(row.holder);
        const range = document.createRange();
        range.selectNodeContents(node);
        const rect = range.getBoundingClientRect();
        switch (row.measure) {
        case "width":
            return { value: rect.width };
        case "left":
            return { value: rect.left - holder.getBoundingClientRect().left };
        case "wrap": {
            // the lines the characters are drawn on, by their tops
            const tops = [];
            let second = -1;
            for (let i = 0; i < node.data.length; i++) {
                const character = document.createRange();
                character.setStart(node, i);
                character.setEnd(node, i + 1);
                const top = Math.round(character.getBoundingClientRect().top);
                if (tops.length && top > tops[tops.length - 1] && second < 0) {
                    second = i;
                }
                if (!tops.length || top > tops[tops.length - 1]) {
                    tops.push(top);
                }
            }
            return { lines: tops.length, second };
        }
        default: {
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            walker.currentNode = node;
            const second = document.createRange();
            second.selectNodeContents(walker.nextNode());
            const paragraph = node.parentElement.closest("p");
            return { pitch: second.getBoundingClientRect().top - rect.top,
                     advance: paragraph.nextElementSibling.getBoundingClientRect().top -
                         paragraph.getBoundingClientRect().top };
        }
        }
    });
}

function compare(row, shown) {
    if (shown.missing) {
        return "the sample is not on the page";
    }
    const apart = Object.keys(row.qt).filter((key) => !(Math.abs(shown[key] - row.qt[key]) <= SLACK[key]));
    return apart.length === 0 ? null
        : apart.map((key) => key + ": Qt " + row.qt[key].toFixed(2) + ", browser " + shown[key].toFixed(2)).join("; ");
}

async function main() {
    const exporter = process.argv[2];
    if (!exporter) {
        console.error("usage: node check-text-styles.js EXPORTER");
        return 2;
    }
    const root = fs.mkdtempSync(path.join(os.tmpdir(), "px-text-styles-"));
    let browser = null;
    try {
        childProcess.execFileSync(exporter, [path.join(root, "out")], { stdio: "inherit" });
        // Python's zipfile unpacks, independently of the exporter's zip code
        childProcess.execFileSync("python3", ["-m", "zipfile", "-e", path.join(root, "out", "html5.zip"),
                                              path.join(root, "pkg")]);
        const written = JSON.parse(fs.readFileSync(path.join(root, "out", "rows.json"), "utf8"));
        // the package as the package checks read it: every page parses as XML
        let packageProblem = null;
        try {
            childProcess.execFileSync("python3", [path.join(__dirname, "..", "check-package.py"),
                                                  path.join(root, "out", "html5.zip"), "scorm2004", VALIDATOR]);
        } catch (error) {
            packageProblem = String(error.stdout || error.message);
        }
        try {
            browser = await puppeteer.launch({
                executablePath: CHROMIUM, ignoreDefaultArgs: true, pipe: true, timeout: 60000,
                args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-sync",
                       "--disable-background-networking", "--disable-component-update",
                       "--user-data-dir=" + path.join(root, "profile"), "about:blank"]
            });
        } catch (error) {
            console.log("FAIL: Chromium cannot start (" + CHROMIUM + "; apt-get install chromium): " + error.message);
            return 1;
        }
        const page = await browser.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        await page.goto(pathToFileURL(path.join(root, "pkg", written.page)).href, { waitUntil: "load" });
        await page.evaluate(() => document.fonts.ready);
        const shown = await page.evaluate(browserMeasures, written.rows);
        let failed = 0;
        written.rows.forEach((row, i) => {
            const problem = compare(row, shown[i]);
            failed += problem ? 1 : 0;
            console.log((problem ? "FAIL   " : "PASS   ") + row.name + (problem ? "\n       " + problem : ""));
        });
        if (packageProblem) {
            failed++;
            console.log("FAIL   the package passes check-package.py\n       " + packageProblem);
        }
        if (errors.length) {
            failed++;
            console.log("FAIL   the page logs no error\n       " + errors.join("\n       "));
        }
        console.log((written.rows.length - failed) + " passed, " + failed + " failed");
        return failed || !written.rows.length ? 1 : 0;
    } finally {
        if (browser) {
            await browser.close();
        }
        fs.rmSync(root, { recursive: true, force: true });
    }
}

main().then((code) => process.exit(code), (error) => {
    console.error(error && error.stack ? error.stack : error);
    process.exit(1);
});
