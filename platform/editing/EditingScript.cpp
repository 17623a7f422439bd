#include "platform/editing/EditingScript.h"

namespace velmora {

QString editingChannelObjectName()
{
    return QStringLiteral("velmoraDocument");
}

QString editingScript()
{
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
    function modifiers(e) {
        return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    }

    // The document's own context menu is never shown: the window shows its own.
    document.addEventListener('contextmenu', function (e) {
        e.preventDefault();
        notify('notifyContextMenu', [tagOf(e.target), e.clientX, e.clientY]);
    }, true);
    document.addEventListener('keydown', function (e) {
        notify('notifyKeyDown', [e.keyCode, modifiers(e)]);
    }, true);
    document.addEventListener('click', function (e) {
        notify('notifyClick', [tagOf(e.target)]);
    }, true);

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
    function commandValue(name) {
        var value = document.queryCommandValue(name);
        if (value === 'true')
            return true;
        if (value === 'false')
            return false;
        return value === '' ? null : value;
    }

    window.velmoraEditor = {
        exec: function (name, showDialog, value) {
            try {
                return document.execCommand(name, showDialog, value === null ? undefined : value);
            } catch (e) {
                return false;
            }
        },
        query: function (queries) {
            return queries.map(function (q) {
                try {
                    return q[0] === 'enabled' ? document.queryCommandEnabled(q[1]) : commandValue(q[1]);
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
        pasteHtml: function (markup) {
            return document.execCommand('insertHTML', false, markup);
        },
        bodyText: function () {
            var b = body();
            return b ? b.innerText : '';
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
