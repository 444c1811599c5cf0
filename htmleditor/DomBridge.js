// The editor's side of its page: a table of the page objects the program holds, by token. The
// program asks for an object by its token; a token stays good while the program holds it and is
// dropped when the program lets it go. The script runs in a world of its own, so the page's own
// scripts neither see nor change it. Tokens carry a random prefix per document, so a token of an
// earlier document never names an object of a later one.
(function () {
  'use strict';
  if (window.terminalDom) return;
  function newPrefix() { return Array.prototype.join.call(crypto.getRandomValues(new Uint32Array(2)), '.') + ':'; }
  var prefix = newPrefix();
  var next = 1;
  var entries = new Map();

  function enter(entry) {
    var token = prefix + (next++);
    entries.set(token, entry);
    return token;
  }
  // The text of an embedded sheet's rules written back to its STYLE element, so that the
  // document's HTML carries them; "<" escaped so that no text of a rule can end the element.
  function syncSheet(owner) {
    var rules = owner.sheet ? owner.sheet.cssRules : [];
    var text = [];
    for (var i = 0; i < rules.length; ++i) text.push(rules[i].cssText.replace(/</g, '\\3c '));
    owner.textContent = text.join('\n');
  }

  window.terminalDom = Object.freeze({
    // A token for the object, or null for none.
    hold: function (object) {
      if (object === null || object === undefined) return null;
      return enter({ get: function () { return object; } });
    },
    // The embedded sheet of a STYLE element, and the style of its rule at an index: found anew on
    // every use, since writing the sheet back to its element replaces the sheet object.
    sheet: function (owner) {
      return enter({ owner: owner, get: function () { return owner.sheet; } });
    },
    ruleStyle: function (owner, index) {
      return enter({ owner: owner, get: function () { return owner.sheet.cssRules[index].style; } });
    },
    get: function (token) {
      var entry = entries.get(token);
      if (!entry) throw new Error('unknown token');
      var object = entry.get();
      if (!object) throw new Error('gone');
      return object;
    },
    ownerOf: function (token) {
      var entry = entries.get(token);
      return entry && entry.owner ? entry.owner : null;
    },
    sync: function (token) {
      var entry = entries.get(token);
      if (entry && entry.owner) syncSheet(entry.owner);
    },
    drop: function (token) { entries.delete(token); },
    // The selection's first range and, when it holds exactly one image, table or rule (a control
    // selection), that element; null without a selection.
    selected: function () {
      var s = window.getSelection();
      if (!s || s.rangeCount === 0) return null;
      var r = s.getRangeAt(0), control = null;
      if (r.startContainer === r.endContainer && r.startContainer.nodeType === 1 && r.endOffset - r.startOffset === 1) {
        var n = r.startContainer.childNodes[r.startOffset];
        if (n && n.nodeType === 1 && /^(IMG|TABLE|HR)$/.test(n.tagName)) control = n;
      }
      return { range: r, control: control };
    },
    // The range's HTML (its contents serialised).
    rangeHtml: function (r) {
      var d = document.createElement('div');
      d.appendChild(r.cloneContents());
      return d.innerHTML;
    },
    // Puts the HTML in place of the range, through the editing command where the document is
    // editable (it keeps blocks whole and the step undoable), else into the tree; the cursor goes
    // after it.
    paste: function (r, html) {
      var s = window.getSelection();
      s.removeAllRanges();
      s.addRange(r);
      if (document.designMode === 'on' && document.execCommand('insertHTML', false, html)) return true;
      r.deleteContents();
      var f = r.createContextualFragment(html), last = f.lastChild;
      r.insertNode(f);
      if (last) {
        r.setStartAfter(last);
        r.collapse(true);
        s.removeAllRanges();
        s.addRange(r);
      }
      return true;
    },
    count: function () { return entries.size; },
    // Shows the HTML text as the document's whole content, parsed as a document of its own (whose
    // scripts never run) and put in place of every node of the shown one; the objects held so far
    // are let go and tokens start anew, as in a newly loaded document, which starts with no
    // selection, at the top and out of design mode. False, with nothing changed, when the text
    // asks for another rendering mode than the shown document's (a load must show it).
    load: function (html) {
      var parsed = new DOMParser().parseFromString(html, 'text/html');
      if (parsed.compatMode !== document.compatMode) return false;
      var nodes = Array.prototype.slice.call(parsed.childNodes).map(function (n) { return document.adoptNode(n); });
      entries.clear();
      prefix = newPrefix();
      next = 1;
      document.designMode = 'off';
      while (document.firstChild) document.removeChild(document.firstChild);
      nodes.forEach(function (n) { document.appendChild(n); });
      var s = window.getSelection();
      if (s) s.removeAllRanges();
      window.scrollTo(0, 0);
      return true;
    },
    // Whether the value is one the property takes (the empty value removes it).
    accepts: function (name, value) {
      if (value === '') return true;
      var probe = document.createElement('span').style;
      probe.setProperty(name, value);
      return probe.getPropertyValue(name) !== '';
    }
  });
})();
