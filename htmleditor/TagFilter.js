// The editor's clean-up, run in the page's bridge world (see TagFilter.h). The program hands every
// call its lists `L`: the five tag lists (removed, inline, structure, headings, keepStyle), the FONT
// size of each heading (headingSizes), a paragraph's fixed style as name, value pairs (paragraph)
// and a table's fixed attributes (table). The walk keeps its own stack, so that no nesting depth
// can exhaust the script's.
//
// The script is part of every call and makes `F` in that call's own scope: nothing of it lives on
// the window, where an element's id could stand in its place.
var F = (function () {
  'use strict';
  var scriptAddress = /^(javascript|vbscript):/i;

  function has(list, tag) { return list.indexOf(tag) >= 0; }
  function bracketed(element) {
    var name = element.tagName;
    return name ? '<' + name.toUpperCase() + '>' : '';
  }
  function removeWhole(element) {
    var parent = element.parentNode;
    if (!parent) return false;
    parent.removeChild(element);
    return true;
  }
  function unwrap(element) {
    var parent = element.parentNode;
    if (!parent) return false;
    while (element.firstChild) parent.insertBefore(element.firstChild, element);
    parent.removeChild(element);
    return true;
  }
  function blank(element) { return /^[ \t\r\n]*$/.test(element.innerHTML); }

  function stripAttributes(element, tag, L) {
    if (!has(L.keepStyle, tag)) element.removeAttribute('style');
    element.removeAttribute('class');
    var attributes = Array.prototype.slice.call(element.attributes);
    for (var i = 0; i < attributes.length; ++i) {
      var attribute = attributes[i];
      // The address parser drops blanks and control characters, so "java\tscript:" counts too.
      if (/^on/i.test(attribute.name) || scriptAddress.test(attribute.value.replace(/[\u0000-\u0020]/g, ''))) {
        element.removeAttributeNode(attribute);
      }
    }
  }

  // Puts the paragraph made of a heading after it; the heading then goes. Answers the nodes
  // made (more than one when the heading held blocks), or null when the heading stays.
  function headingToParagraph(tag, heading, L) {
    var size = L.headingSizes[tag] || 2;
    var after = heading.nextSibling;
    try {
      heading.insertAdjacentHTML('afterend', '<P><FONT size=' + size + '><B>' + heading.innerHTML + '</B></FONT></P>');
    } catch (e) {
      return null;
    }
    var made = [];
    for (var node = heading.nextSibling; node && node !== after; node = node.nextSibling) made.push(node);
    return removeWhole(heading) ? made : null;
  }

  function normalizeParagraph(element, L) {
    var paragraph = element;
    while (paragraph && paragraph.tagName !== 'P') paragraph = paragraph.parentElement;
    if (paragraph) {
      for (var i = 0; i + 1 < L.paragraph.length; i += 2) paragraph.style.setProperty(L.paragraph[i], L.paragraph[i + 1]);
      paragraph.align = 'left';
    }
    return true;
  }

  // Gives the element's table (the element or its nearest TABLE ancestor) the fixed attributes;
  // answers the table, or null when there is none.
  function tableDefaults(element, L) {
    var table = element;
    while (table && table.tagName !== 'TABLE') table = table.parentElement;
    if (!table) return null;
    var fixed = L.table;
    table.rules = fixed.rules;
    table.bgColor = fixed.bgColor;
    table.setAttribute('borderColor', fixed.borderColor);
    table.cellSpacing = fixed.cellSpacing;
    table.cellPadding = fixed.cellPadding;
    table.border = fixed.border;
    return table;
  }

  // Cleans the element and everything in it; answers the report with the tags removed added and
  // the tables left to normalise, inner tables first.
  function filter(root, L, report) {
    var tables = [];
    var live = root.isConnected;
    function reported(tag) {
      if (report.indexOf(tag) < 0 && tag.charAt(1) !== '/') report += ' ' + tag;
    }
    var stack = [{ element: root }];
    while (stack.length) {
      var frame = stack[stack.length - 1];
      var element = frame.element;
      if (!frame.children) {
        var tag = bracketed(element);
        frame.tag = tag;
        if (!tag) { stack.pop(); continue; }
        if (has(L.removed, tag)) { removeWhole(element); stack.pop(); reported(tag); continue; }
        if (tag === '<STYLE>') { removeWhole(element); stack.pop(); continue; }
        if (tag === '<META>') {
          if (element.outerHTML.toUpperCase().indexOf('REFRESH', 1) >= 1) removeWhole(element);
          stack.pop();
          continue;
        }
        if (tag === '<TH>') {
          // The header row goes; a header cell outside a row goes alone.
          var row = element.parentElement;
          removeWhole(row && row.tagName === 'TR' ? row : element);
          stack.pop();
          reported(tag);
          continue;
        }
        stripAttributes(element, tag, L);
        frame.children = Array.prototype.slice.call(element.children);
        frame.next = frame.children.length;
        continue;
      }
      if (frame.next > 0) {
        stack.push({ element: frame.children[--frame.next] });
        continue;
      }
      stack.pop();
      var done = frame.tag;
      if (has(L.headings, done)) {
        var made = headingToParagraph(done, element, L);
        // The heading's tables live on as copies in what was made of it.
        for (var m = 0; made && m < made.length; ++m) {
          if (made[m].nodeType !== 1) continue;
          var copies = Array.prototype.slice.call(made[m].getElementsByTagName('TABLE')).reverse();
          if (made[m].tagName === 'TABLE') copies.push(made[m]);
          for (var c = 0; c < copies.length; ++c) tables.push(copies[c]);
        }
      } else if (done === '<P>') {
        normalizeParagraph(element, L);
      } else if (done === '<TABLE>') {
        tables.push(element);
      } else if (has(L.inline, done)) {
        if (blank(element)) removeWhole(element);
      } else if (!has(L.structure, done)) {
        unwrap(element);
        reported(done);
      }
    }
    var kept = [];
    for (var i = 0; i < tables.length; ++i) {
      if (!live || tables[i].isConnected) kept.push(tables[i]);
    }
    return { report: report, tables: kept };
  }

  return Object.freeze({
    filter: filter,
    headingToParagraph: function (tag, heading, L) { return headingToParagraph(tag, heading, L) !== null; },
    normalizeParagraph: normalizeParagraph,
    tableDefaults: tableDefaults
  });
})();
