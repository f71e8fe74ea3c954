/*
 * The texts of a test as the learner sees them. A plain text goes into the page
 * as text, character for character. A text the test file marks formatted
 * (format="html" on "Description" or a question's "Text") is drawn from its
 * markup as the desktop player draws it: the elements and styles of rich text
 * are rebuilt one by one from an allow-list, so nothing of the markup runs,
 * links anywhere or loads anything but the test's own pictures (files of the
 * test's folder, or data: pictures the text holds itself).
 */
(function (global) {
    "use strict";

    // Elements drawn as they are. Any other element gives its content only, as
    // the desktop's rich text shows what it does not know.
    var KEPT = ("b,big,blockquote,br,center,cite,code,dd,dfn,div,dl,dt,em,font,h1,h2,h3,h4,h5,h6,hr,i," +
                "img,kbd,li,ol,p,pre,s,samp,small,span,strike,strong,sub,sup,table,tbody,td,tfoot,th," +
                "thead,tr,tt,u,ul,var").split(",");
    // Elements left out with their content: what is not text to read.
    var DROPPED = ("head,title,meta,link,style,script,noscript,template,iframe,frame,frameset,object," +
                   "embed,applet,svg,math,form,input,button,select,textarea,audio,video,canvas,base").split(",");
    // Attributes kept, by element ("*": on every kept element).
    var ATTRIBUTES = {
        "*": ["align", "dir", "style"],
        font: ["color", "face", "size"],
        img: ["width", "height", "alt"],
        ol: ["type", "start"],
        ul: ["type"],
        table: ["border", "cellpadding", "cellspacing", "width", "bgcolor"],
        td: ["colspan", "rowspan", "width", "bgcolor", "valign"],
        th: ["colspan", "rowspan", "width", "bgcolor", "valign"],
        tr: ["bgcolor", "valign"]
    };
    // Style properties kept; a value that could name an address is not.
    var STYLES = ("background-color,color,font-family,font-size,font-style,font-weight,letter-spacing," +
                  "line-height,margin,margin-bottom,margin-left,margin-right,margin-top,text-align," +
                  "text-decoration,text-indent,vertical-align,white-space,word-spacing").split(",");
    var UNSAFE_STYLE = /url\s*\(|expression\s*\(|image-set|\\|@|\/\*|</i;
    var DATA_PICTURE = /^data:image\/(png|jpe?g|gif|bmp|webp);base64,[a-z0-9+\/=\s]*$/i;
    var SCHEME = /^[a-z][a-z0-9+.\-]*:/i;

    /* The address of a picture the text names, relative to the page: a path
       inside the test's folder, or a data: picture; null for any other. */
    function pictureAddress(source, folder) {
        source = String(source || "").trim();
        if (DATA_PICTURE.test(source)) {
            return source;
        }
        var path = source.split(/[?#]/)[0];
        if (!path || SCHEME.test(path) || path.charAt(0) === "/" || path.indexOf("\\") >= 0) {
            return null;
        }
        var kept = [];
        var parts = path.split("/");
        for (var i = 0; i < parts.length; i++) {
            var part;
            try {
                part = decodeURIComponent(parts[i]);
            } catch (e) {
                return null;
            }
            if (part.indexOf("/") >= 0 || part.indexOf("\\") >= 0) {
                return null;
            }
            if (part === "" || part === ".") {
                continue;
            }
            if (part === "..") {
                if (!kept.length) {
                    return null; // out of the test's folder
                }
                kept.pop();
                continue;
            }
            kept.push(encodeURIComponent(part));
        }
        return kept.length ? folder + "/" + kept.join("/") : null;
    }

    function copyStyle(from, to) {
        String(from.getAttribute("style") || "").split(";").forEach(function (declaration) {
            var colon = declaration.indexOf(":");
            if (colon < 0) {
                return;
            }
            var name = declaration.slice(0, colon).trim().toLowerCase();
            var value = declaration.slice(colon + 1).trim();
            if (STYLES.indexOf(name) >= 0 && value && !UNSAFE_STYLE.test(value)) {
                to.style.setProperty(name, value);
            }
        });
    }

    function copyAttributes(from, to, tag) {
        (ATTRIBUTES["*"].concat(ATTRIBUTES[tag] || [])).forEach(function (name) {
            if (name === "style") {
                copyStyle(from, to);
            } else if (from.hasAttribute(name)) {
                to.setAttribute(name, from.getAttribute(name));
            }
        });
    }

    /* Rebuilds the children of "from" (a parsed, inert tree) into "to" of doc. */
    function rebuild(from, to, doc, folder) {
        for (var node = from.firstChild; node; node = node.nextSibling) {
            if (node.nodeType === 3) {
                to.appendChild(doc.createTextNode(node.nodeValue));
                continue;
            }
            if (node.nodeType !== 1) {
                continue;
            }
            var tag = node.nodeName.toLowerCase();
            if (DROPPED.indexOf(tag) >= 0) {
                continue;
            }
            if (KEPT.indexOf(tag) < 0) {
                rebuild(node, to, doc, folder); // an unknown element, a link: its content
                continue;
            }
            var copy = doc.createElement(tag);
            copyAttributes(node, copy, tag);
            if (tag === "img") {
                var address = pictureAddress(node.getAttribute("src"), folder);
                if (address === null) {
                    continue; // not the test's: not drawn, not asked for
                }
                copy.src = address;
            }
            rebuild(node, copy, doc, folder);
            to.appendChild(copy);
        }
    }

    /* An element of class className showing text: as written, or formatted when
       the test file marked it so, its pictures from the test's folder. */
    function textElement(doc, className, text, formatted, folder) {
        var node = doc.createElement(formatted ? "div" : "p");
        node.className = className + (formatted ? " px-test-formatted" : "");
        if (!formatted) {
            node.textContent = text;
            return node;
        }
        // An inert document: parsing it neither runs nor loads anything.
        var parsed = new global.DOMParser().parseFromString(String(text), "text/html");
        if (parsed && parsed.body) {
            rebuild(parsed.body, node, doc, folder);
        }
        return node;
    }

    var api = { textElement: textElement, pictureAddress: pictureAddress };
    if (typeof module !== "undefined" && module.exports) {
        module.exports = api;
    } else {
        global.PxTestText = api;
    }
}(typeof window !== "undefined" ? window : this));
