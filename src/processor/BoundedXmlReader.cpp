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
                // Outside the root only blank space; inside it, text, its '&' starting a reference.
                if (depth == 0 && ! isBlank (s[i]))
                    return false;

                if (s[i] == '&')
                {
                    if (! reference())
                        return false;
                }
                else
                {
                    ++i;
                }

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
    // The parser also decodes what well-formed UTF-8 forbids: a long form of a short character (a quote
    // in three bytes ends a value for the parser, not for this scan), a surrogate, and a number beyond
    // the last character, which the framework's writer then puts out as a reference this scan refuses,
    // so that a page holding it could not load its own copy back.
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

            // The second byte's range after the lead bytes whose forms are not all well-formed.
            const auto second = extra > 1 ? (juce::uint8) s[j + 1] : (juce::uint8) 0x80;

            if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second > 0x9f)
                || (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second > 0x8f))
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

    // The characters the framework's parser takes into a name (of those below 128; no name here needs more).
    static bool isNameChar (char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool skipName()
    {
        const auto start = i;

        while (i < n && isNameChar (s[i]))
            ++i;

        return i > start;
    }

    void skipBlanks()
    {
        while (i < n && isBlank (s[i]))
            ++i;
    }

    // An opening tag read as the framework's parser reads one: a name, then attributes (a name, '=' and a
    // quoted value) until '>' or "/>", blank space between. Anything else is refused: where the scan and
    // the parser part, the parser takes text for markup, and a processing instruction followed by text
    // sends it round in a loop for ever.
    bool openingTag()
    {
        const auto nameStart = ++i;

        if (! skipName() || depth + 1 > limits.maxDepth)
            return false;

        if (depth == 0)
        {
            if (rootName.isNotEmpty())
                return false;   // a second root

            rootName = juce::String::fromUTF8 (s + nameStart, (int) (i - nameStart));
        }

        for (int attributes = 0;;)
        {
            skipBlanks();

            if (i < n && s[i] == '>')
            {
                ++i;
                ++depth;
                return true;
            }

            if (startsWith ("/>"))
            {
                i += 2;
                rootClosed = depth == 0;
                return true;
            }

            if (! skipName() || ++attributes > limits.maxAttributesPerElement)
                return false;

            skipBlanks();

            if (i >= n || s[i] != '=')
                return false;

            ++i;
            skipBlanks();

            if (i >= n || (s[i] != '"' && s[i] != '\''))
                return false;

            // No '<' in a value, as in any well-formed XML (the framework's writer escapes it).
            for (const auto quote = s[i++];;)
            {
                if (i >= n || s[i] == '<')
                    return false;

                if (s[i] == quote)
                {
                    ++i;
                    break;
                }

                if (s[i] == '&')
                {
                    if (! reference())
                        return false;
                }
                else
                {
                    ++i;
                }
            }
        }
    }

    // At a '&': one of the five named references or a character's number, closed by ';'. The framework's
    // parser reads any other '&' up to the next ';', wherever that is, past quotes and markup.
    bool reference()
    {
        auto j = i + 1;

        if (j < n && s[j] == '#')
        {
            const auto hex = j + 1 < n && (s[j + 1] == 'x' || s[j + 1] == 'X');
            j += hex ? 2 : 1;
            const auto digitsStart = j;
            juce::uint32 code = 0;

            for (; j < n && j - digitsStart < 8; ++j)
            {
                const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) s[j]);

                if (digit < 0 || (! hex && digit > 9))
                    break;

                code = code * (hex ? 16u : 10u) + (juce::uint32) digit;
            }

            if (j == digitsStart || code > 0x10ffff)
                return false;
        }
        else
        {
            const auto nameStart = j;

            while (j < n && isNameChar (s[j]))
                ++j;

            // The parser takes these in any case.
            const auto isNamed = [&] (std::string_view name)
            {
                if (name.size() != j - nameStart)
                    return false;

                for (size_t k = 0; k < name.size(); ++k)
                    if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) s[nameStart + k]) != (juce::juce_wchar) name[k])
                        return false;

                return true;
            };

            if (! (isNamed ("amp") || isNamed ("quot") || isNamed ("apos") || isNamed ("lt") || isNamed ("gt")))
                return false;
        }

        if (j >= n || s[j] != ';')
            return false;

        i = j + 1;
        return true;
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
