#pragma once

#include <juce_core/juce_core.h>

// Reads XML text that comes from outside (a host's chunk, the clipboard, a preset file) into an
// element, after a scan of the raw text that refuses, before the framework's parser sees it:
// - more bytes than the limit (the parser and the readers behind it then stay within a second);
// - nesting deeper than the limit (the parser recurses per level: 100,000 levels overflow the stack);
// - an element with more attributes than the limit (each attribute read searches them in turn);
// - text that does not end with its root element closed: a cut-off text, which the parser may
//   otherwise accept with its last attributes missing (and a missing attribute reads as 0).
// Only whitespace and zero bytes may follow the root; a declaration and comments may stand before it.
// Anything refused gives null, as does text the parser itself refuses.
struct XmlLimits
{
    int maxBytes;
    int maxDepth;                  // the root is at depth 1
    int maxAttributesPerElement;
};

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, const XmlLimits& limits);
