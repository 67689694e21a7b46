// Keyword highlighting for pages shown in the app's web views.
//
//   MyApp_HighlightAllOccurencesOfString(keyword)  wraps every occurrence of the keyword in the
//                                                  page's text in a highlight and counts them
//   MyApp_SearchResultCount                        the count of the last highlight call
//   MyApp_RemoveAllHighlights()                    takes every highlight out again
//
// The keyword only ever becomes text: it is matched against text nodes and the
// highlights are built with createElement/createTextNode, never parsed as markup, so a
// keyword such as "<img onerror=...>" is shown, not run.
// The file is evaluated again before each use, so everything here must be safe to redefine.

var MyApp_SearchResultCount = 0;
var MyApp_HighlightClass = "MyAppHighlight";
var MyApp_SkippedTags = { SCRIPT: true, STYLE: true, NOSCRIPT: true, TEXTAREA: true, TITLE: true };

function MyApp_IsInsideSkipped(node) {
    for (var p = node.parentNode; p; p = p.parentNode) {
        if (p.nodeType !== 1)
            continue;
        if (MyApp_SkippedTags[p.nodeName.toUpperCase()])
            return true;
        if (p.classList && p.classList.contains(MyApp_HighlightClass))
            return true;
    }
    return false;
}

function MyApp_TextNodes(root) {
    var nodes = [];
    if (!root)
        return nodes;
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, null);
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
        if (n.nodeValue && !MyApp_IsInsideSkipped(n))
            nodes.push(n);
    }
    return nodes;
}

function MyApp_MakeHighlight(text) {
    var span = document.createElement("span");
    span.className = MyApp_HighlightClass;
    span.style.backgroundColor = "yellow";
    span.style.color = "black";
    span.appendChild(document.createTextNode(text));
    return span;
}

// Splits one text node around the keyword's occurrences (case-insensitive, not
// overlapping) and returns how many it wrapped.
function MyApp_HighlightInNode(node, keyword) {
    var text = node.nodeValue;
    var haystack = text.toLowerCase();
    var needle = keyword.toLowerCase();
    var at = haystack.indexOf(needle);
    if (at < 0)
        return 0;
    var fragment = document.createDocumentFragment();
    var from = 0;
    var found = 0;
    while (at >= 0) {
        if (at > from)
            fragment.appendChild(document.createTextNode(text.substring(from, at)));
        fragment.appendChild(MyApp_MakeHighlight(text.substring(at, at + keyword.length)));
        ++found;
        from = at + keyword.length;
        at = haystack.indexOf(needle, from);
    }
    if (from < text.length)
        fragment.appendChild(document.createTextNode(text.substring(from)));
    node.parentNode.replaceChild(fragment, node);
    return found;
}

function MyApp_HighlightAllOccurencesOfString(keyword) {
    MyApp_SearchResultCount = 0;
    if (typeof keyword !== "string" || keyword.length === 0)
        return 0;
    var nodes = MyApp_TextNodes(document.body);
    for (var i = 0; i < nodes.length; ++i)
        MyApp_SearchResultCount += MyApp_HighlightInNode(nodes[i], keyword);
    return MyApp_SearchResultCount;
}

function MyApp_RemoveAllHighlights() {
    MyApp_SearchResultCount = 0;
    if (!document.body)
        return;
    var spans = document.body.querySelectorAll("span." + MyApp_HighlightClass);
    for (var i = 0; i < spans.length; ++i) {
        var span = spans[i];
        var parent = span.parentNode;
        if (!parent)
            continue;
        parent.replaceChild(document.createTextNode(span.textContent), span);
        parent.normalize();
    }
}
