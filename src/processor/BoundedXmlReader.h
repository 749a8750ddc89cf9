#pragma once

#include <juce_core/juce_core.h>

// Reads XML text that comes from outside (a host's chunk, the clipboard, a preset file, the settings
// file) into an element, after a scan of the raw text that refuses, before the framework's parser sees it:
// - more bytes than the limit (the parser and the readers behind it then stay within a second);
// - nesting deeper than the limit (the parser recurses per level: 100,000 levels overflow the stack);
// - an element with more attributes than the limit (each attribute read searches them in turn);
// - text that does not end with its root element closed: a cut-off text, which the parser may
//   otherwise accept with its last attributes missing (and a missing attribute reads as 0).
// - a document type: the framework's parser would read the files it names and expand its entities.
// - a '<' inside an attribute's value, which well-formed XML never holds.
// - a tag that is not a name, then attributes (a name, '=' and a quoted value), then '>' or "/>", or a
//   '&' that does not start a named reference (amp, quot, apos, lt, gt) or a character's number: where
//   the parser's reading parts from this scan's, it takes text for markup and can loop for ever.
// - bytes that are not well-formed UTF-8 (the framework's parser then reads past the text's end, or
//   decodes a long form of '"' that this scan does not see).
// - an element naming an attribute twice, which well-formed XML never does.
// - an attribute "base64:NAME" whose value declares more bytes than it holds (or a count that is not
//   plain digits): a tree made from the element would allocate what it declares.
// Only whitespace and zero bytes may follow the root; a declaration and comments may stand before it.
// Anything refused gives null, as does text the parser itself refuses. Every XML text from outside
// goes through here; nothing else hands such text to the framework's parser.
struct XmlLimits
{
    int maxBytes;
    int maxDepth;                  // the root is at depth 1
    int maxAttributesPerElement;
};

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, const XmlLimits& limits);

// A plug-in state from outside: a host's chunk, a preset file's entry, the clipboard. A state is some
// tens of kilobytes: 616 attributes on the root, two envelope-page trees below it. The limits leave
// room for far bigger trees and later rows, and keep a refused text cheap.
constexpr XmlLimits stateXmlLimits { 1024 * 1024, 8, 4096 };

std::unique_ptr<juce::XmlElement> parseStateXml (const juce::String& text);
