/*
 * Supplies the JavaScript that makes a web page the program's editing surface, and the name of the
 * channel object through which it reports back. Traffic goes both ways: listeners in the page send
 * context menus, keys, clicks, pastes and the first change through notify() to the host object,
 * while the program calls the functions of window.velmoraEditor, many of which act on the current
 * selection. Both halves live in one closure and share its state: the host, the events waiting for
 * it, the pictures copied so far and the changed mark. A page that already has velmoraEditor is
 * left alone, so a second run adds no second set of listeners.
 */
#include "platform/editing/EditingScript.h"

namespace velmora {

// The name under which the program's object has to be registered on the web channel; under another
// name the script finds no host and no event arrives. The object needs the methods
// notifyContextMenu, notifyKeyDown, notifyClick, notifyPaste and notifyChanged, because notify()
// calls them by name. notifyKeyDown gets the key code and a sum of modifiers, Shift 1, Ctrl 2 and
// Alt 4, so Ctrl+Shift arrives as 3. Tab is reported there too, before the script's second key
// listener moves to the next cell or inserts a tab.
QString editingChannelObjectName()
{
    // The name is pasted between single quotes in the script, so it must hold no quote or
    // backslash.
    return QStringLiteral("velmoraDocument");
}

// QWebChannel has to be defined in the page by the time connect() runs: at once when the transport
// is there, else at DOMContentLoaded. Events raised earlier wait in pending and are replayed in
// order. Changes are watched from the load event on and reported once, until markUnchanged arms
// the report again; restoreMarkup, setBodyBackground and setPictureSource count as changes like
// typing does. find returns false when it runs out of matches and moves the caret to the other
// end, so the caller must call it again to go round. query answers in the order asked, with null
// for an entry that fails.
QString editingScript()
{
    // The raw string passes backslashes such as '\t' and /\S/ to JavaScript unchanged; arg()
    // replaces %1, so the script may use that pair for nothing else. The longest part,
    // uniformity(), exists because queryCommandValue speaks only for the selection's start. With
    // Arial text in two sizes selected, the first font found is remembered, the second has the
    // same family but another size, so fontsize answers null and fontname still answers Arial.
    // Mixed faces end the first pass early, and a second pass compares sizes alone. Style sheets
    // that set fonts, or cannot be read, force the slower walk over all selected text.
    return QStringLiteral(R"JS(
(function () {
    'use strict';
    if (window.velmoraEditor)
        return;

    // Events raised before the channel is up wait here.
    var host = null;
    var pending = [];
    function notify(name, args) {
        if (host)
            host[name].apply(host, args);
        else
            pending.push([name, args]);
    }
    function elementOf(node) {
        while (node && node.nodeType !== 1)
            node = node.parentNode;
        return node;
    }
    function tagOf(node) {
        var element = elementOf(node);
        return element ? element.tagName : '';
    }
    // A picture clicked in the text is selected as a whole, so that the picture dialog and the
    // commands act on it.
    function selectPictureAt(target) {
        if (!target || target.nodeType !== 1 || target.tagName !== 'IMG')
            return;
        var range = document.createRange();
        range.selectNode(target);
        var selection = getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
    }
    function modifiers(e) {
        return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    }

    // Not prevented: the engine then looks at the word under the pointer for its spelling; the
    // window shows its own menu in place of the engine's.
    document.addEventListener('contextmenu', function (e) {
        selectPictureAt(e.target);
        notify('notifyContextMenu', [tagOf(e.target), e.clientX, e.clientY]);
    }, true);
    document.addEventListener('keydown', function (e) {
        notify('notifyKeyDown', [e.keyCode, modifiers(e)]);
    }, true);
    // Tab belongs to the text, as in a word processor: in a table it goes to the next cell, after
    // the last one to a new row; elsewhere it puts in a tab.
    function enclosingCell(node) {
        var element = elementOf(node);
        while (element && element.tagName !== 'TD' && element.tagName !== 'TH')
            element = element.parentElement;
        return element;
    }
    function nextCell(cell) {
        var table = cell.parentElement;
        while (table && table.tagName !== 'TABLE')
            table = table.parentElement;
        if (!table)
            return null;
        var cells = [];
        Array.prototype.forEach.call(table.rows, function (row) {
            Array.prototype.forEach.call(row.cells, function (c) { cells.push(c); });
        });
        var next = cells[cells.indexOf(cell) + 1];
        if (next)
            return next;
        var last = cell.parentElement;
        var row = table.insertRow(-1);
        Array.prototype.forEach.call(last.cells, function (model) {
            var added = row.insertCell(-1);
            if (model.hasAttribute('width'))
                added.setAttribute('width', model.getAttribute('width'));
            added.innerHTML = '&nbsp;';
        });
        return row.cells[0];
    }
    document.addEventListener('keydown', function (e) {
        if (e.key !== 'Tab' || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey)
            return;
        e.preventDefault();
        var range = selectionRange();
        var cell = range ? enclosingCell(range.startContainer) : null;
        var next = cell ? nextCell(cell) : null;
        if (!next) {
            document.execCommand('insertText', false, '\t');
            return;
        }
        var inside = document.createRange();
        inside.selectNodeContents(next);
        var selection = getSelection();
        selection.removeAllRanges();
        selection.addRange(inside);
    }, true);
    document.addEventListener('click', function (e) {
        selectPictureAt(e.target);
        notify('notifyClick', [tagOf(e.target)]);
    }, true);

    // Pictures copied or cut from this document: pasted back, they are the user's own, and keep
    // their files.
    var copiedPictures = [];
    function rememberCopiedPictures() {
        var range = selectionRange();
        if (!range)
            return;
        Array.prototype.forEach.call(range.cloneContents().querySelectorAll('img'), function (picture) {
            if (copiedPictures.indexOf(picture.src) < 0)
                copiedPictures.push(picture.src);
        });
    }
    function ownPictures() {
        var own = Array.prototype.map.call(document.images, function (picture) { return picture.src; });
        var b = body();
        if (b && b.background)
            own.push(b.background);
        return own.concat(copiedPictures);
    }
    document.addEventListener('copy', rememberCopiedPictures, true);
    document.addEventListener('cut', rememberCopiedPictures, true);
    // What is pasted is read and cleaned by the program, which then inserts it; the engine's own
    // paste would keep references to local files and frames.
    // A middle click pastes the primary selection, right after its mouseup, in the same task.
    var middleClickPaste = false;
    document.addEventListener('mouseup', function (e) {
        if (e.button !== 1)
            return;
        middleClickPaste = true;
        setTimeout(function () { middleClickPaste = false; }, 0);
    }, true);
    document.addEventListener('paste', function (e) {
        e.preventDefault();
        e.stopImmediatePropagation();
        var fromSelection = middleClickPaste;
        middleClickPaste = false;
        notify('notifyPaste', [ownPictures(), fromSelection]);
    }, true);
    // The first change of the document after it loaded, or after the window last took it as
    // unchanged, is reported once: the window then asks before the message is discarded.
    var changed = false;
    var changes = null;
    window.addEventListener('load', function () {
        changes = new MutationObserver(function () {
            if (changed)
                return;
            changed = true;
            notify('notifyChanged', []);
        });
        changes.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
    });

    function connect() {
        new QWebChannel(qt.webChannelTransport, function (channel) {
            host = channel.objects['%1'];
            var queued = pending;
            pending = [];
            queued.forEach(function (call) { host[call[0]].apply(host, call[1]); });
        });
    }
    if (typeof qt !== 'undefined' && qt.webChannelTransport)
        connect();
    else
        document.addEventListener('DOMContentLoaded', connect);

    function body() {
        return document.getElementsByTagName('BODY')[0] || null;
    }
    function selectionRange() {
        var selection = getSelection();
        return selection.rangeCount ? selection.getRangeAt(0) : null;
    }
    // Commands act on the selection; a document never clicked into has none, so the caret goes
    // to the end of the body first.
    function ensureSelection() {
        var b = body();
        if (!b || selectionRange())
            return;
        var range = document.createRange();
        range.selectNodeContents(b);
        range.collapse(false);
        getSelection().addRange(range);
    }
    // The first family of a font-family list, without its quotes.
    function firstFamily(list) {
        var family = String(list).split(',')[0].trim();
        var quote = family.charAt(0);
        if ((quote === '"' || quote === "'") && family.charAt(family.length - 1) === quote)
            family = family.substring(1, family.length - 1);
        return family;
    }
    // The first text node at or after a node, in document order; null when there is none.
    function firstTextFrom(node) {
        var b = body();
        if (!node || !b || !b.contains(node))
            return null;
        if (node.nodeType === 3)
            return node;
        var walker = document.createTreeWalker(b, NodeFilter.SHOW_TEXT);
        walker.currentNode = node;
        return walker.nextNode();
    }
    // The first node after a boundary point between the children of an element.
    function nodeAfter(container, offset) {
        if (offset < container.childNodes.length)
            return container.childNodes[offset];
        for (var node = container; node; node = node.parentNode) {
            if (node.nextSibling)
                return node.nextSibling;
        }
        return null;
    }
    function textAt(container, offset) {
        return container.nodeType === 3 ? container : firstTextFrom(nodeAfter(container, offset));
    }
    // Tags to which the engine's own style sheet gives a face or a size of their own (the
    // template is in quirks mode, where tables do not inherit sizes either).
    var OWN_FONT_TAG_NAMES = ['FONT', 'BIG', 'SMALL', 'SUB', 'SUP', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'CODE', 'KBD',
        'PRE', 'SAMP', 'TT', 'VAR', 'LISTING', 'PLAINTEXT', 'XMP', 'TEXTAREA', 'INPUT', 'SELECT', 'OPTION', 'OPTGROUP',
        'BUTTON', 'LEGEND', 'TABLE', 'CAPTION', 'TH', 'TD', 'RT', 'MARQUEE'];
    var OWN_FONT_TAGS = new RegExp('^(' + OWN_FONT_TAG_NAMES.join('|') + ')$');
    // The elements whose font fontOf asks the engine for, as a selector: those of the tags above
    // (a FONT only with a size once faces do not matter), with a style attribute, or outside
    // HTML (the pictures' and formulas' elements).
    function ownFontSelector(faceNeeded) {
        return OWN_FONT_TAG_NAMES.map(function (tag) {
            return tag === 'FONT' && !faceNeeded ? 'font[size]' : tag.toLowerCase();
        }).concat(['[style]', 'svg', 'svg *', 'math', 'math *']).join(', ');
    }
    function rulesSetFonts(rules) {
        for (var i = 0; i < rules.length; ++i) {
            var rule = rules[i];
            if (rule.type === CSSRule.IMPORT_RULE || (rule.cssRules && rulesSetFonts(rule.cssRules)))
                return true;
            var style = rule.style;
            if (style && (style.fontFamily || style.fontSize || style.font || style.all))
                return true;
        }
        return false;
    }
    // Whether a style sheet of the document may set a face or a size anywhere.
    function sheetsSetFonts() {
        try {
            for (var i = 0; i < document.styleSheets.length; ++i) {
                if (rulesSetFonts(document.styleSheets[i].cssRules))
                    return true;
            }
            return false;
        } catch (e) {
            return true;
        }
    }
    // An element's face list and size. Without style sheets that set fonts, an HTML element
    // without a style attribute and of a tag without a font of its own has its parent's: the
    // engine's style of every element is then not asked for, only that of the few that can
    // differ. Once the faces are known to be mixed only sizes matter, and a FONT element
    // without a size has its parent's. Found fonts are kept by element, and inheriting ones share
    // their parent's.
    function inheritsFont(element, inheritsPlainly, faceNeeded) {
        return inheritsPlainly && element.parentElement !== null
            && element.namespaceURI === 'http://www.w3.org/1999/xhtml' && !element.hasAttribute('style')
            && (!OWN_FONT_TAGS.test(element.tagName)
                || (!faceNeeded && element.tagName === 'FONT' && !element.hasAttribute('size')));
    }
    function fontOf(element, cache, inheritsPlainly, faceNeeded) {
        var font = cache.get(element);
        if (font !== undefined)
            return font;
        if (inheritsFont(element, inheritsPlainly, faceNeeded)) {
            font = fontOf(element.parentElement, cache, inheritsPlainly, faceNeeded);
        } else {
            var style = getComputedStyle(element);
            font = [style.fontFamily, style.fontSize];
        }
        cache.set(element, font);
        return font;
    }
    // Whether the selected text has one face and one size all through it, found in one walk over
    // the text from the selection's start to its end, which ends once both are known to be
    // mixed: for documents whose style sheets may give any element a font.
    function walkedUniformity(b, ends, inheritsPlainly) {
        var result = { family: true, size: true };
        var start = ends.start;
        var startOffset = ends.startOffset;
        var end = ends.end;
        var endOffset = ends.endOffset;
        var node = textAt(start, startOffset);
        var stop = end.nodeType === 3 ? null : textAt(end, endOffset);
        var walker = document.createTreeWalker(b, NodeFilter.SHOW_TEXT);
        var cache = new Map();
        var first = null;
        var familyName = null;
        var last = null;
        for (walker.currentNode = node || b; node && node !== stop; node = walker.nextNode()) {
            var data = node.data;
            var from = node === start ? startOffset : 0;
            var to = node === end ? endOffset : data.length;
            if (to > from && /\S/.test(from === 0 && to === data.length ? data : data.substring(from, to))) {
                var font = fontOf(node.parentNode, cache, inheritsPlainly, result.family);
                // The same font as the text before (most text) needs no comparing.
                if (font !== last) {
                    last = font;
                    if (first === null) {
                        first = font;
                        familyName = firstFamily(font[0]).toLowerCase();
                    }
                    if (result.family)
                        result.family = font[0] === first[0] || firstFamily(font[0]).toLowerCase() === familyName;
                    if (result.size)
                        result.size = font[1] === first[1];
                    if (!result.family && !result.size)
                        break;
                }
            }
            if (node === end)
                break;
        }
        return result;
    }
    // Whether a text node holds selected text other than blanks. Blanks alone do not count.
    function holdsSelectedText(node, range, ends) {
        if (!range.intersectsNode(node))
            return false;
        var data = node.data;
        var from = node === ends.start ? ends.startOffset : 0;
        var to = node === ends.end ? ends.endOffset : data.length;
        return to > from && /\S/.test(from === 0 && to === data.length ? data : data.substring(from, to));
    }
    // Whether selected text inside `root` takes its font from `owner`: text inside another
    // element of a font of its own is passed over. Stops at the first such text.
    function ownsSelectedText(root, owner, faceNeeded, range, ends) {
        var walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
            acceptNode: function (node) {
                if (node.nodeType === 1)
                    return node !== owner && !inheritsFont(node, true, faceNeeded) ? NodeFilter.FILTER_REJECT
                                                                                  : NodeFilter.FILTER_SKIP;
                return holdsSelectedText(node, range, ends) ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP;
            }
        });
        return walker.nextNode() !== null;
    }
    // The elements that selected text can take a font from: the one above the selection's
    // common ancestor that its plain text has, those of a font of their own that hold the
    // selection's start, and those that begin inside the selection. Each comes with the part of
    // the document in which text takes its font from it. Found by a selector and a binary search
    // over its matches in document order, not by visiting every element of a long body.
    function fontOwners(common, faceNeeded, range, ends) {
        var owners = [];
        var top = common;
        while (inheritsFont(top, true, faceNeeded))
            top = top.parentElement;
        owners.push({ element: top, root: common });
        var holding = [];
        for (var e = ends.start.nodeType === 1 ? ends.start : ends.start.parentElement; e && e !== common;
             e = e.parentElement) {
            if (!inheritsFont(e, true, faceNeeded))
                holding.push(e);
        }
        for (var i = holding.length - 1; i >= 0; --i)
            owners.push({ element: holding[i], root: holding[i] });
        var matches = common.querySelectorAll(ownFontSelector(faceNeeded));
        var low = 0;
        var high = matches.length;
        while (low < high) {
            var middle = (low + high) >> 1;
            if (range.comparePoint(matches[middle], 0) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        return {
            next: function () {
                if (owners.length)
                    return owners.shift();
                if (low < matches.length && range.comparePoint(matches[low], 0) === 0) {
                    var element = matches[low++];
                    return { element: element, root: element };
                }
                return null;
            }
        };
    }
    // The engine answers for the start of a selection; whether the selected text has one face
    // and one size all through it is found here. Without style sheets that set fonts, only the
    // few elements that can have a font of their own are looked at, and the text under one of
    // them only when its font differs.
    function uniformity() {
        var result = { family: true, size: true };
        var range = selectionRange();
        var b = body();
        if (!b || !range || range.collapsed || range.commonAncestorContainer.nodeType !== 1)
            return result;
        // The range's ends are read once: each read is a call into the engine.
        var ends = { start: range.startContainer, startOffset: range.startOffset, end: range.endContainer,
                     endOffset: range.endOffset };
        if (sheetsSetFonts())
            return walkedUniformity(b, ends, false);
        var common = range.commonAncestorContainer;
        var cache = new Map();
        var first = null;
        var familyName = null;
        for (var faceNeeded = true; result.family || result.size; faceNeeded = false) {
            var owners = fontOwners(common, faceNeeded, range, ends);
            // Which text an element gives its font to depends on which elements have their own.
            var owning = new Map();
            for (var owner = owners.next(); owner && (result.family || result.size); owner = owners.next()) {
                var font = fontOf(owner.element, cache, true, faceNeeded);
                var family = first !== null && result.family && font[0] !== first[0]
                    && firstFamily(font[0]).toLowerCase() !== familyName;
                var size = first !== null && result.size && font[1] !== first[1];
                if (first !== null && !family && !size)
                    continue;
                var key = owner.element;
                if (!owning.has(key))
                    owning.set(key, ownsSelectedText(owner.root, owner.element, faceNeeded, range, ends));
                if (!owning.get(key))
                    continue;
                if (first === null) {
                    first = font;
                    familyName = firstFamily(font[0]).toLowerCase();
                }
                if (family)
                    result.family = false;
                if (size)
                    result.size = false;
                // Once the faces are mixed, only sizes matter: fewer elements have a size of their own.
                if (!result.family && faceNeeded)
                    break;
            }
            if (!faceNeeded || result.family || !result.size)
                break;
        }
        return result;
    }
    // `uniform` gives the selection's uniformity, found at most once per query.
    function commandValue(name, uniform) {
        var command = String(name).toLowerCase();
        if (command === 'fontname' && !uniform().family)
            return null;
        if (command === 'fontsize' && !uniform().size)
            return null;
        var value = document.queryCommandValue(name);
        if (value === 'true')
            return true;
        if (value === 'false')
            return false;
        if (value === '')
            return null;
        return command === 'fontname' ? firstFamily(value) : value;
    }
    function selectedPicture() {
        var range = selectionRange();
        if (!range || range.startContainer !== range.endContainer || range.endOffset !== range.startOffset + 1)
            return null;
        var node = range.startContainer.childNodes[range.startOffset];
        return node && node.nodeType === 1 && node.tagName === 'IMG' ? node : null;
    }
    function enclosingLink() {
        var range = selectionRange();
        for (var node = range ? range.startContainer : null; node; node = node.parentNode) {
            if (node.nodeType === 1 && node.tagName === 'A')
                return node;
        }
        return null;
    }
    function startOver(backwards) {
        var b = body();
        if (!b)
            return;
        var range = document.createRange();
        range.selectNodeContents(b);
        range.collapse(!backwards);
        var selection = getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
    }

    window.velmoraEditor = {
        exec: function (name, showDialog, value) {
            try {
                ensureSelection();
                return document.execCommand(name, showDialog, value === null ? undefined : value);
            } catch (e) {
                return false;
            }
        },
        // What the picture and link dialogs start from: the selected picture, the link around
        // the selection.
        selectionInfo: function () {
            var picture = selectedPicture();
            var link = enclosingLink();
            return {
                picture: picture ? { src: picture.getAttribute('src') || '', alt: picture.getAttribute('alt') || '' } : null,
                link: link ? link.getAttribute('href') || '' : null
            };
        },
        // Changes the selected picture, or puts a new one in place of the selection.
        insertPicture: function (src, alt) {
            var picture = selectedPicture();
            if (!picture) {
                ensureSelection();
                var before = Array.prototype.slice.call(document.images);
                if (!document.execCommand('insertImage', false, src))
                    return false;
                picture = Array.prototype.filter.call(document.images, function (image) {
                    return before.indexOf(image) < 0;
                })[0];
                if (!picture)
                    return false;
            }
            picture.setAttribute('src', src);
            if (alt === '')
                picture.removeAttribute('alt');
            else
                picture.setAttribute('alt', alt);
            return true;
        },
        // Points the link around the selection elsewhere, or makes the selection a link.
        createLink: function (href) {
            var link = enclosingLink();
            if (link) {
                link.setAttribute('href', href);
                return true;
            }
            ensureSelection();
            return document.execCommand('createLink', false, href);
        },
        // The next match from the selection on; after the last one the search starts over from
        // the other end of the body.
        find: function (text, matchCase, backwards, wholeWord) {
            if (window.find(text, matchCase, backwards, false, wholeWord, false, false))
                return true;
            startOver(backwards);
            return false;
        },
        query: function (queries) {
            var known = null;
            function uniform() {
                if (known === null)
                    known = uniformity();
                return known;
            }
            return queries.map(function (q) {
                try {
                    return q[0] === 'enabled' ? document.queryCommandEnabled(q[1]) : commandValue(q[1], uniform);
                } catch (e) {
                    return null;
                }
            });
        },
        setDesignMode: function (mode) {
            document.designMode = mode;
            return document.designMode;
        },
        designMode: function () { return document.designMode; },
        outerHtml: function () { return document.documentElement.outerHTML; },
        bodyBackground: function () {
            var b = body();
            return b ? b.background : '';
        },
        setBodyBackground: function (value) {
            var b = body();
            if (!b)
                return false;
            // An empty text takes the picture away; an empty attribute would point at the page.
            if (value === '')
                b.removeAttribute('background');
            else
                b.background = value;
            return true;
        },
        bgColor: function () { return document.bgColor; },
        setBgColor: function (value) { document.bgColor = value; return document.bgColor; },
        pictureSources: function () {
            return Array.prototype.map.call(document.images, function (image) { return image.src; });
        },
        setPictureSource: function (index, value) {
            var image = document.images[index];
            if (!image)
                return false;
            image.src = value;
            return true;
        },
        ownPictures: function () { return ownPictures(); },
        // The caret goes where a drop happened, in the view's coordinates.
        placeCaret: function (x, y) {
            var range = document.caretRangeFromPoint(x, y);
            if (!range)
                return false;
            var selection = getSelection();
            selection.removeAllRanges();
            selection.addRange(range);
            return true;
        },
        insertText: function (text) {
            ensureSelection();
            return document.execCommand('insertText', false, text);
        },
        pasteHtml: function (markup) {
            ensureSelection();
            return document.execCommand('insertHTML', false, markup);
        },
        bodyText: function () {
            var b = body();
            return b ? b.innerText : '';
        },
        // The text of a markup's body as the engine lays it out here (innerText: rows on lines
        // of their own, cells apart by tabs), each picture standing for its alt text or
        // "[imagen]". The markup is parsed in a document that loads and runs nothing; its body
        // is laid out beside this body for the moment of this call (innerText needs a laid-out
        // element), and that counts as no change.
        plainText: function (markup) {
            var copy = new DOMParser().parseFromString(markup, 'text/html').body;
            if (!copy)
                return '';
            Array.prototype.slice.call(copy.getElementsByTagName('IMG')).forEach(function (picture) {
                var alt = (picture.getAttribute('alt') || '').trim();
                picture.parentNode.replaceChild(copy.ownerDocument.createTextNode(alt || '[imagen]'), picture);
            });
            // What would load or run here, and shows no text anyway.
            Array.prototype.slice.call(copy.querySelectorAll('script, iframe, frame, object, embed, video, audio'))
                .forEach(function (element) { element.remove(); });
            var holder = document.createElement('div');
            holder.style.cssText = 'position:absolute;left:-100000px;top:0';
            while (copy.firstChild)
                holder.appendChild(document.adoptNode(copy.firstChild));
            document.documentElement.appendChild(holder);
            var text = holder.innerText;
            holder.remove();
            if (changes)
                changes.takeRecords();
            return text;
        },
        // What the user wrote in the body, for telling what the message speaks of: quotations
        // and links are not the user's words. Blocks and line breaks part words, inline
        // formatting does not.
        writtenText: function () {
            var skipped = {blockquote: 1, q: 1, cite: 1, a: 1, script: 1, style: 1, template: 1};
            var parts = [];
            function walk(node) {
                for (var child = node.firstChild; child; child = child.nextSibling) {
                    if (child.nodeType === 3) {
                        parts.push(child.data);
                        continue;
                    }
                    if (child.nodeType !== 1)
                        continue;
                    var name = child.localName;
                    if (skipped[name]) {
                        parts.push(' ');
                        continue;
                    }
                    var display = getComputedStyle(child).display;
                    var partsWords = name === 'br' || name === 'img' || display.indexOf('inline') !== 0;
                    if (partsWords)
                        parts.push(' ');
                    walk(child);
                    if (partsWords)
                        parts.push(' ');
                }
            }
            var b = body();
            if (b)
                walk(b);
            return parts.join('');
        },
        markUnchanged: function () {
            changed = false;
            return true;
        },
        restoreMarkup: function (markup) {
            // Replacing the root element keeps the document, its design mode and its listeners.
            var parsed = new DOMParser().parseFromString(markup, 'text/html');
            document.replaceChild(document.importNode(parsed.documentElement, true),
                                  document.documentElement);
            return true;
        }
    };
})();
)JS").arg(editingChannelObjectName());
}

} // namespace velmora
