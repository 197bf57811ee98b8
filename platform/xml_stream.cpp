// The incremental XML reader: one character at a time through a small state
// machine, so that an element split anywhere across two reads comes out the
// same. Only what a stream of INDI elements uses is accepted: elements,
// attributes, character data, the five named entities and character
// references, declarations (<?...?>) and comments; DOCTYPE and CDATA are
// refused.
#include "platform/xml_stream.h"

namespace {

// The values are stored as int32_t in the reader's state and entityReturn fields. Text must stay
// 0, because a fresh reader starts with state 0 and is then ready for its first element.
enum State : int32_t {
    Text = 0,      // character data, or blanks between top-level elements
    TagStart,      // after "<"
    StartName,     // the name of a start tag
    InTag,         // between attributes
    AttrName,
    AfterAttrName,  // blanks before "="
    BeforeValue,    // after "=", before the quote
    Value,
    EmptyClose,     // after "/" in a start tag
    EndName,        // the name of an end tag
    AfterEndName,   // blanks before ">"
    SkipDeclaration,  // <? ... ?>
    SkipBang,         // after "<!": only "--" may follow
    SkipComment,      // <!-- ... -->
    Entity,           // after "&"
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Only ASCII letters, "_" and ":" can begin a name, so a digit, "-", "." or a byte above 0x7F
// right after "<" is refused.
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Returning the status lets a caller stop in one statement. The flag stays set, so later calls of
// feedXml stop at their first check and problem keeps the first cause.
XmlStatus fail(XmlStreamReader& r, const std::string& problem) {
    r.failed = true;
    r.problem = problem;
    return XmlStatus::Malformed;
}

// Writes one to four bytes by the size of the code. For 0xE9 the two-byte branch gives 0xC3 (0xC0
// with 3, the bits above the low six) and 0xA9 (0x80 with 0x29). Range and surrogates are checked
// in decodeEntity, not here.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The text of an entity reference (between "&" and ";"); false when unknown.
bool decodeEntity(const std::string& entity, std::string& out) {
    static const std::pair<const char*, char> named[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [name, c] : named)
        if (entity == name) {
            out += c;
            return true;
        }
    // An empty reference ("&;") and a lone "#" end here too. Nothing is appended to out on any
    // path that returns false.
    if (entity.size() < 2 || entity[0] != '#') return false;
    const bool hex = entity[1] == 'x';
    const size_t from = hex ? 2 : 1;
    // "#x" without digits has size 2 and from 2, so it is refused instead of being read as zero.
    if (from >= entity.size()) return false;
    uint32_t code = 0;
    for (size_t i = from; i < entity.size(); ++i) {
        const char c = entity[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else
            return false;
        code = code * (hex ? 16 : 10) + digit;
        // Checked after each digit, not once at the end: code is at most 0x10FFFF before the next
        // step, and 0x10FFFF * 16 + 15 still fits in 32 bits, so a long number can't wrap round to
        // a valid one.
        if (code > 0x10FFFF) return false;
    }
    // Zero and the surrogate range are not characters in XML, and surrogates have no valid UTF-8
    // form.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return false;
    appendUtf8(out, code);
    return true;
}

}  // namespace

// With a repeated name the first one wins. The pointer leads into e and holds only while e and its
// attribute list stay unchanged.
const std::string* xmlAttribute(const XmlElement& e, const std::string& name) {
    for (const auto& [n, v] : e.attributes)
        if (n == name) return &v;
    return nullptr;
}

std::string xmlTrimmedText(const XmlElement& e) {
    const size_t first = e.text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = e.text.find_last_not_of(" \t\r\n");
    // Both positions are inclusive, hence the + 1: for two blanks, "12" and a line break, first is
    // 2, last is 3 and two characters are taken.
    return e.text.substr(first, last - first + 1);
}

XmlStatus feedXml(XmlStreamReader& r, const char* data, size_t size, std::vector<XmlElement>& complete) {
    // A failed reader consumes nothing more and leaves complete as it is. Elements finished before
    // the failing character in the earlier call were already handed over.
    if (r.failed) return XmlStatus::Malformed;
    const XmlLimits& lim = r.limits;

    auto openElement = [&]() -> bool {
        // With a depth of 8, eight elements may be open at once and the ninth start tag fails.
        if (r.open.size() >= lim.depth) return false;
        r.open.emplace_back();
        r.open.back().name = std::move(r.name);
        // A moved-from string has an unspecified value, and the same buffer next collects
        // attribute and end-tag names.
        r.name.clear();
        return true;
    };
    auto closeElement = [&]() -> bool {
        // The element is moved out before pop_back destroys its slot; after that, back() is the
        // parent, if there is one.
        XmlElement done = std::move(r.open.back());
        r.open.pop_back();
        if (r.open.empty()) {
            complete.push_back(std::move(done));
            return true;
        }
        // Only the children of an element are counted here; top-level elements go straight to
        // complete without a count.
        if (r.open.back().children.size() >= lim.children) return false;
        r.open.back().children.push_back(std::move(done));
        return true;
    };

    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        // One top-level element (with its declarations and comments) is
        // bounded as a whole; blanks between elements are not counted.
        if (r.state != Text || !r.open.empty()) {
            if (++r.elementBytes > lim.elementBytes) return fail(r, "element too large");
        } else {
            r.elementBytes = 0;
        }
        switch (r.state) {
            case Text:
                if (c == '<') {
                    // The "<" was read while the state was still Text, so the branch above has
                    // just set the count to 0; it is counted here by hand.
                    if (r.open.empty()) r.elementBytes = 1;  // a new top-level element starts
                    r.state = TagStart;
                } else if (r.open.empty()) {
                    if (!isBlank(c)) return fail(r, "text outside an element");
                } else if (c == '&') {
                    r.entity.clear();
                    r.entityReturn = Text;
                    r.state = Entity;
                } else {
                    if (r.open.back().text.size() >= lim.textLength) return fail(r, "text too long");
                    // Text before and after a child runs together: <a>x<b/>y</a> gives a the text
                    // "xy". Indentation is kept as well and counts toward the limit.
                    r.open.back().text += c;
                }
                break;
            case TagStart:
                r.name.clear();
                if (c == '?') {
                    r.skipTail.clear();
                    r.state = SkipDeclaration;
                } else if (c == '!') {
                    r.skipTail.clear();
                    r.state = SkipBang;
                } else if (c == '/') {
                    r.state = EndName;
                } else if (isNameStart(c)) {
                    r.name = c;
                    r.state = StartName;
                } else {
                    return fail(r, "bad tag");
                }
                break;
            case StartName:
                if (isNameChar(c)) {
                    if (r.name.size() >= lim.nameLength) return fail(r, "name too long");
                    r.name += c;
                } else if (isBlank(c) || c == '>' || c == '/') {
                    // The element is opened as soon as its name ends, so that the attributes that
                    // follow have r.open.back() to go into.
                    if (!openElement()) return fail(r, "elements nested too deep");
                    // The character that ended the name is already consumed, so it must choose the
                    // next state itself: "<a>" goes to Text, "<a/>" to EmptyClose, "<a " to InTag.
                    r.state = c == '>' ? Text : c == '/' ? EmptyClose : InTag;
                } else {
                    return fail(r, "bad element name");
                }
                break;
            case InTag:
                if (isBlank(c)) break;
                if (c == '>') {
                    r.state = Text;
                } else if (c == '/') {
                    r.state = EmptyClose;
                } else if (isNameStart(c)) {
                    r.name = c;
                    r.state = AttrName;
                } else {
                    return fail(r, "bad attribute");
                }
                break;
            case AttrName:
                if (isNameChar(c)) {
                    if (r.name.size() >= lim.nameLength) return fail(r, "name too long");
                    r.name += c;
                } else if (isBlank(c)) {
                    r.state = AfterAttrName;
                } else if (c == '=') {
                    r.state = BeforeValue;
                } else {
                    return fail(r, "bad attribute name");
                }
                break;
            case AfterAttrName:
                if (c == '=')
                    r.state = BeforeValue;
                else if (!isBlank(c))
                    return fail(r, "attribute without a value");
                break;
            case BeforeValue:
                if (c == '"' || c == '\'') {
                    // Remembered so that the other kind of quote is plain data inside the value,
                    // as in "it's".
                    r.quote = c;
                    r.value.clear();
                    r.state = Value;
                } else if (!isBlank(c)) {
                    return fail(r, "attribute value without quotes");
                }
                break;
            case Value:
                if (c == r.quote) {
                    XmlElement& e = r.open.back();
                    if (e.attributes.size() >= lim.attributes) return fail(r, "too many attributes");
                    e.attributes.emplace_back(std::move(r.name), std::move(r.value));
                    r.name.clear();
                    r.value.clear();
                    r.state = InTag;
                } else if (c == '&') {
                    r.entity.clear();
                    r.entityReturn = Value;
                    // The reference is decoded apart from this state, so a quote or "<" written as
                    // &quot; or &lt; neither ends the value nor fails it.
                    r.state = Entity;
                } else if (c == '<') {
                    return fail(r, "\"<\" in an attribute value");
                } else {
                    if (r.value.size() >= lim.valueLength) return fail(r, "attribute value too long");
                    r.value += c;
                }
                break;
            case EmptyClose:
                if (c != '>') return fail(r, "bad empty element");
                if (!closeElement()) return fail(r, "too many children");
                r.state = Text;
                break;
            case EndName:
            case AfterEndName:
                // Once a blank has been seen no name character is accepted, so "</a >" passes and
                // "</a b>" fails.
                if (r.state == EndName && isNameChar(c)) {
                    if (r.name.size() >= lim.nameLength) return fail(r, "name too long");
                    r.name += c;
                } else if (isBlank(c)) {
                    r.state = AfterEndName;
                } else if (c == '>') {
                    // The empty test comes first, since back() on an empty vector is undefined; a
                    // stray end tag at top level fails here.
                    if (r.open.empty() || r.open.back().name != r.name)
                        return fail(r, "end tag </" + r.name + "> does not match");
                    if (!closeElement()) return fail(r, "too many children");
                    r.name.clear();
                    r.state = Text;
                } else {
                    return fail(r, "bad end tag");
                }
                break;
            case SkipDeclaration:
                // skipTail still holds the previous character here, so it must be updated after
                // the test. The opening "?" is not stored, so "<?>" does not end the declaration.
                if (c == '>' && r.skipTail == "?") r.state = Text;
                r.skipTail = std::string(1, c);
                break;
            case SkipBang:
                if (c != '-') return fail(r, "DOCTYPE or CDATA");
                r.skipTail += c;
                if (r.skipTail == "--") {
                    // The opening dashes must not count toward the closing ones, so "<!-->" leaves
                    // the comment open.
                    r.skipTail.clear();
                    r.state = SkipComment;
                }
                break;
            case SkipComment:
                if (c == '>' && r.skipTail == "--") {
                    r.state = Text;
                } else {
                    r.skipTail += c;
                    // Two characters are enough to recognise the end even when it is split across
                    // reads, and memory stays constant for a comment of any length.
                    if (r.skipTail.size() > 2) r.skipTail.erase(0, r.skipTail.size() - 2);
                }
                break;
            case Entity:
                if (c == ';') {
                    // An element is open in both cases: Text enters Entity only inside one, and
                    // Value belongs to a start tag whose element is already open.
                    std::string& into = r.entityReturn == Value ? r.value : r.open.back().text;
                    const size_t limit = r.entityReturn == Value ? lim.valueLength : lim.textLength;
                    if (!decodeEntity(r.entity, into)) return fail(r, "unknown entity &" + r.entity + ";");
                    // Checked after appending because one reference can add up to four bytes. A
                    // text of exactly the limit passes, as it does for plain characters.
                    if (into.size() > limit) return fail(r, "text too long");
                    r.state = r.entityReturn;
                } else if (r.entity.size() < 10 && (isNameChar(c) || c == '#')) {
                    r.entity += c;
                } else {
                    return fail(r, "bad entity");
                }
                break;
            default:
                return fail(r, "reader state lost");
        }
    }
    // Ok says only that no rule was broken so far; the data may have ended inside a tag, and the
    // next call resumes from the state kept in r.
    return XmlStatus::Ok;
}
