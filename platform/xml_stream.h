// An incremental reader of a stream of XML elements, for a peer on the
// network (an INDI server): bytes go in as they arrive, whole top-level
// elements come out. What the peer sends is untrusted, so every buffer is
// bounded: names, attribute values, texts, attributes and children per
// element, nesting depth and the size of one top-level element. A stream
// that breaks a rule or a bound puts the reader in its failed state for good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // the character data directly inside, entities decoded
    std::vector<XmlElement> children;
};
// The value of attribute `name`, or nullptr.
const std::string* xmlAttribute(const XmlElement& e, const std::string& name);
// `text` without the blanks and line breaks around it.
std::string xmlTrimmedText(const XmlElement& e);

struct XmlLimits {
    size_t nameLength = 64;
    size_t valueLength = 4096;
    size_t textLength = 4096;
    size_t attributes = 32;
    size_t children = 1024;
    size_t depth = 8;
    size_t elementBytes = 1 << 20;  // one top-level element, from its "<" to its end
};

enum class XmlStatus { Ok, Malformed };

struct XmlStreamReader {
    XmlLimits limits;
    // The reader's position in the grammar (xml_stream.cpp).
    int32_t state = 0;
    std::string name, value;       // the name or attribute value being read
    std::string entity;            // an entity reference being read, after "&"
    int32_t entityReturn = 0;      // the state the entity was met in
    char quote = 0;
    bool closingTag = false;
    std::string skipTail;          // the last characters of a comment or declaration
    std::vector<XmlElement> open;  // the elements not yet closed, outermost first
    size_t elementBytes = 0;
    bool failed = false;
    std::string problem;           // what broke, for the user's error output
};

// Reads `size` more bytes; appends every top-level element they complete to
// `complete`. Malformed once the stream broke a rule or a limit (the reader
// then refuses everything after).
XmlStatus feedXml(XmlStreamReader& reader, const char* data, size_t size, std::vector<XmlElement>& complete);
