#include "BoundedXmlReader.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

namespace
{
class ShapeScanner
{
public:
    ShapeScanner (const char* text, size_t size, const XmlLimits& l) : s (text), n (size), limits (l) {}

    // True when the text holds exactly one root element, closed, within the limits.
    bool scan()
    {
        if (! isValidUtf8())
            return false;

        while (i < n)
        {
            if (s[i] != '<')
            {
                // Outside the root only blank space; inside it, text.
                if (depth == 0 && ! isBlank (s[i]))
                    return false;

                ++i;
                continue;
            }

            if (startsWith ("<!--"))
            {
                if (! skipPast ("-->", 4))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (depth == 0 || ! skipPast ("]]>", 9))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (depth > 0 || ! skipPast ("?>", 2))
                    return false;
            }
            else if (startsWith ("<!"))
            {
                return false;   // no document type: nothing the plug-in reads has one
            }
            else if (startsWith ("</"))
            {
                const auto tagStart = i;

                if (depth == 0 || ! skipPast (">", 2) || std::memchr (s + tagStart + 1, '<', i - tagStart - 1) != nullptr)
                    return false;

                if (--depth == 0)
                    rootClosed = true;
            }
            else if (! openingTag())
            {
                return false;
            }

            if (rootClosed)
                return restIsBlank();
        }

        return false;   // the text ended before its root was closed
    }

    juce::String rootName;

    // Whether the text holds the token anywhere.
    bool holds (const char* token) const
    {
        return std::string_view (s, n).find (token) != std::string_view::npos;
    }

private:
    // Every byte sequence a well-formed UTF-8 character. The framework's parser steps over a character by
    // the length its first byte announces, but finds a character by reading only the bytes that follow
    // as its continuation: on a broken sequence the two part, and a step runs past the end of the text.
    bool isValidUtf8() const
    {
        for (size_t j = 0; j < n;)
        {
            const auto lead = (juce::uint8) s[j];
            const size_t extra = lead < 0x80 ? 0 : lead >= 0xc2 && lead <= 0xdf ? 1 : lead >= 0xe0 && lead <= 0xef ? 2
                               : lead >= 0xf0 && lead <= 0xf4 ? 3 : 4;

            if (extra > 3 || n - j - 1 < extra)
                return false;

            for (size_t k = 1; k <= extra; ++k)
                if (((juce::uint8) s[j + k] & 0xc0) != 0x80)
                    return false;

            j += extra + 1;
        }

        return true;
    }

    static bool isBlank (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0; }

    bool startsWith (const char* token) const
    {
        const auto length = std::strlen (token);
        return n - i >= length && std::memcmp (s + i, token, length) == 0;
    }

    bool skipPast (const char* token, size_t offset)
    {
        const auto length = std::strlen (token);

        for (auto j = i + offset; j + length <= n; ++j)
            if (std::memcmp (s + j, token, length) == 0)
            {
                i = j + length;
                return true;
            }

        return false;
    }

    bool openingTag()
    {
        const auto nameStart = ++i;

        while (i < n && ! isBlank (s[i]) && s[i] != '/' && s[i] != '>')
        {
            // A name holds no markup or quotes: the framework's parser ends a name sooner than this
            // scan does, and would read what follows as attributes and a processing instruction,
            // which can send it round in a loop for ever.
            if (std::strchr ("<\"'=&!?", s[i]) != nullptr)
                return false;

            ++i;
        }

        if (i == nameStart || depth + 1 > limits.maxDepth)
            return false;

        if (depth == 0)
        {
            if (rootName.isNotEmpty())
                return false;   // a second root

            rootName = juce::String::fromUTF8 (s + nameStart, (int) (i - nameStart));
        }

        for (int attributes = 0; i < n; ++i)
        {
            const auto c = s[i];

            if (c == '"' || c == '\'')
            {
                const auto* close = static_cast<const char*> (std::memchr (s + i + 1, c, n - i - 1));

                // No '<' in a value, as in any well-formed XML (the framework's writer escapes it): the
                // framework's parser, put off its track by a malformed attribute before it, would take
                // the value's text for markup, and a processing instruction followed by text sends it
                // round in a loop for ever.
                if (close == nullptr || std::memchr (s + i + 1, '<', (size_t) (close - (s + i + 1))) != nullptr)
                    return false;

                i = (size_t) (close - s);
            }
            else if (c == '=' && ++attributes > limits.maxAttributesPerElement)
            {
                return false;
            }
            else if (c == '<')
            {
                return false;
            }
            else if (c == '>')
            {
                const auto selfClosing = s[i - 1] == '/';
                ++i;

                if (! selfClosing)
                    ++depth;
                else if (depth == 0)
                    rootClosed = true;

                return true;
            }
        }

        return false;   // the text ended inside the tag
    }

    bool restIsBlank() const
    {
        for (auto j = i; j < n; ++j)
            if (! isBlank (s[j]))
                return false;

        return true;
    }

    const char* s;
    const size_t n;
    const XmlLimits& limits;
    size_t i = 0;
    int depth = 0;
    bool rootClosed = false;
};

// An attribute the framework's trees read as bytes: named "base64:NAME", its value the byte count, a '.'
// and the bytes in base64. The tree makes a block of the count declared, whatever follows it: a negative
// count wrapped round to a size no allocation takes, and a large one took gigabytes and seconds. A count
// that is not plain digits, or larger than the characters after it could fill, is refused. (A value
// without a '.' stays text.)
bool isUnsafeBinaryValue (const juce::String& name, const juce::String& value)
{
    if (! name.startsWith ("base64:"))
        return false;

    const auto dot = value.indexOfChar ('.');

    if (dot < 0)
        return false;

    const auto count = value.substring (0, dot);

    if (dot == 0 || dot > 9 || ! count.containsOnly ("0123456789"))
        return true;

    return count.getLargeIntValue() > value.length() - dot - 1;
}

// An element, or one below it, naming an attribute twice, or holding bytes it cannot (above). The
// element's reader takes the first of a name twice, a tree made from it keeps both and reads the first,
// and the tree written out again keeps the last: what is saved would load to something else.
//
// mayHoldBytes: whether the text holds "base64:" anywhere (an attribute's name cannot be escaped, so
// without it no attribute is read as bytes). Without, the attributes are read in one pass through a
// set of named values (which would decode bytes); with, one by one, the element walking its list from
// the start for each, which made a state's 616 attributes quadratic.
bool hasUnsafeAttribute (const juce::XmlElement& element, bool mayHoldBytes)
{
    if (mayHoldBytes)
    {
        // Counted once: the element counts its attributes by walking their list.
        const auto count = element.getNumAttributes();
        std::unordered_set<juce::String> names;
        names.reserve ((size_t) count);

        for (int i = 0; i < count; ++i)
        {
            const auto& name = element.getAttributeName (i);

            if (! names.insert (name).second || (name.startsWith ("base64:") && isUnsafeBinaryValue (name, element.getAttributeValue (i))))
                return true;
        }
    }
    else
    {
        juce::NamedValueSet attributes;
        attributes.setFromXmlAttributes (element);
        std::unordered_set<const void*> names;   // names are pooled: one text, one address
        names.reserve ((size_t) attributes.size());

        for (int i = 0; i < attributes.size(); ++i)
            if (! names.insert (attributes.getName (i).getCharPointer().getAddress()).second)
                return true;
    }

    for (auto* child : element.getChildIterator())
        if (hasUnsafeAttribute (*child, mayHoldBytes))
            return true;

    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, const XmlLimits& limits)
{
    const auto size = std::strlen (text.toRawUTF8());   // the same count, without a step per character

    if (size > (size_t) limits.maxBytes)
        return {};

    ShapeScanner scanner (text.toRawUTF8(), size, limits);

    if (! scanner.scan())
        return {};

    auto xml = juce::parseXML (text);

    if (xml == nullptr || xml->getTagName() != scanner.rootName || hasUnsafeAttribute (*xml, scanner.holds ("base64:")))
        return {};

    return xml;
}

std::unique_ptr<juce::XmlElement> parseStateXml (const juce::String& text)
{
    return parseBoundedXml (text, stateXmlLimits);
}
