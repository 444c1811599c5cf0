// The editor's side of its page: a table of the page objects the program holds, by token. The
// program asks for an object by its token; a token stays good while the program holds it and is
// dropped when the program lets it go. The script runs in a world of its own, so the page's own
// scripts neither see nor change it. Tokens carry a random prefix per document, so a token of an
// earlier document never names an object of a later one.
(function () {
  'use strict';
  if (window.terminalDom) return;
  var prefix = Array.prototype.join.call(crypto.getRandomValues(new Uint32Array(2)), '.') + ':';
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
    count: function () { return entries.size; },
    // Whether the value is one the property takes (the empty value removes it).
    accepts: function (name, value) {
      if (value === '') return true;
      var probe = document.createElement('span').style;
      probe.setProperty(name, value);
      return probe.getPropertyValue(name) !== '';
    }
  });
})();
