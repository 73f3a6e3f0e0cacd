// Text labels with deterministic metrics (the rule is described in text.h).
#include "platform/text.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/render.h"

namespace platform {
namespace {

// Builds an object in two phases: initFn gets the bare object and returns false to give it up. A
// failed object is released here and null is returned; a good one comes back autoreleased, so a
// caller that wants to keep it must retain it or add it to a parent.
template <class T, class InitFn>
T* makeWith(InitFn&& initFn) {
    T* obj = new (std::nothrow) T();
    if (!obj) return nullptr;
    if (!initFn(obj)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

// Decodes UTF-8 and sums the advances of the code points in [begin, end): 0.5 for printable
// ASCII (U+0020..U+007E), 1.0 for everything else, in units of the font size. A byte that does
// not start a well-formed sequence counts as one code point.
double advanceUnits(const std::string& s, std::size_t begin, std::size_t end) {
    double units = 0.0;
    std::size_t i = begin;
    while (i < end) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            units += (c >= 0x20 && c <= 0x7E) ? 0.5 : 1.0;
            ++i;
            continue;
        }
        // The lead byte gives the length and the first payload bits; minimum is the smallest code
        // point that needs that length. A stray continuation byte matches no case, leaves len at 0
        // and is refused below.
        std::size_t len = 0;
        std::uint32_t cp = 0;
        std::uint32_t minimum = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2; cp = c & 0x1F; minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3; cp = c & 0x0F; minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4; cp = c & 0x07; minimum = 0x10000;
        }
        // The whole sequence must fit before end, so bytes past the range are not read.
        bool ok = len != 0 && i + len <= end;
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms, values above U+10FFFF and surrogates. Bytes C3 A9 give 0xE9 and
        // count 1.0 together; C0 80 gives 0, below the minimum 0x80, so its two bytes count 1.0
        // each.
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        units += 1.0;
        i += ok ? len : 1;
    }
    return units;
}

// Lines of one paragraph (no '\n' inside) wrapped greedily at spaces into `width` (in units of
// the font size). A word wider than the line stays whole.
int wrappedLines(const std::string& s, std::size_t begin, std::size_t end, double width) {
    constexpr double kSpace = 0.5;
    constexpr double kTolerance = 1e-6;
    // With width 2.5, "aa bb cc" has three words of 1.0: the second fits at 1.0 + 0.5 + 1.0 = 2.5,
    // the third would need 4.0 and starts line two. An empty paragraph still counts as one line.
    int lines = 1;
    bool started = false;
    double lineWidth = 0.0;
    std::size_t wordStart = begin;
    while (true) {
        std::size_t wordEnd = s.find(' ', wordStart);
        // The search runs over the whole string, so a hit in a later paragraph is cut back to the
        // end of this one.
        if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
        const double w = advanceUnits(s, wordStart, wordEnd);
        if (!started) {
            lineWidth = w;
            started = true;
        } else if (lineWidth + kSpace + w <= width + kTolerance) {
            // Two spaces in a row give an empty word of width 0, which still adds the width of its
            // space.
            lineWidth += kSpace + w;
        } else {
            ++lines;
            lineWidth = w;
        }
        if (wordEnd >= end) break;
        wordStart = wordEnd + 1;
    }
    return lines;
}

}  // namespace

// Without a wrap width, "ab" and "cd" on two lines at size 20 measure 20 wide and 2 * 1.25 * 20 =
// 50 high; an outline of 2 makes that 24 by 54. Empty text has no lines, and text ending in a
// newline counts an empty last line. lineCount may be null.
Size TextItem::measure(const std::string& text, float fontSize, const Size& dimensions,
                       int outlineWidth, int* lineCount) {
    // A NaN, zero or negative size counts as 0, and the divisions and wrapping below are then
    // skipped.
    const double size = fontSize > 0.f ? static_cast<double>(fontSize) : 0.0;
    const bool wrap = dimensions.width > 0.f;
    const double wrapUnits = size > 0.0 ? dimensions.width / size : 0.0;
    int lines = 0;
    double widest = 0.0;
    if (!text.empty()) {
        std::size_t begin = 0;
        while (true) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string::npos) end = text.size();
            if (wrap) {
                lines += size > 0.0 ? wrappedLines(text, begin, end, wrapUnits) : 1;
            } else {
                ++lines;
                widest = std::max(widest, advanceUnits(text, begin, end) * size);
            }
            if (end >= text.size()) break;
            begin = end + 1;
        }
    }
    // A given width or height wins over the measured one, even if the text is larger; the outline
    // is added on top of either.
    double w = wrap ? static_cast<double>(dimensions.width) : widest;
    double h = dimensions.height > 0.f ? static_cast<double>(dimensions.height)
                                       : lines * 1.25 * size;
    if (outlineWidth > 0) {
        w += 2.0 * outlineWidth;
        h += 2.0 * outlineWidth;
    }
    if (lineCount) *lineCount = lines;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

TextItem* TextItem::createTtf(const std::string& text, const std::string& fontFile, float size,
                              const Size& dimensions, TextHAlign h, TextVAlign v) {
    return makeWith<TextItem>(
        [&](TextItem* t) { return t->initTtf(text, fontFile, size, dimensions, h, v); });
}

TextItem* TextItem::createSystem(const std::string& text, const std::string& fontName, float size,
                                 const Size& dimensions, TextHAlign h, TextVAlign v) {
    return makeWith<TextItem>(
        [&](TextItem* t) { return t->initSystem(text, fontName, size, dimensions, h, v); });
}

bool TextItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    remeasure();
    return true;
}

// The arguments are checked before init(), so a refused label has not been set up at all. The
// negated comparison also catches NaN.
bool TextItem::initTtf(const std::string& text, const std::string& fontFile, float size,
                       const Size& dimensions, TextHAlign h, TextVAlign v) {
    if (!(size > 0.f) || std::isinf(size)) {
        log("TextItem: TTF font size %g is not positive", static_cast<double>(size));
        return false;
    }
    if (fontFile.empty() || files().fullPath(fontFile).empty()) {
        log("TextItem: font file '%s' not found", fontFile.c_str());
        return false;
    }
    if (!init()) return false;
    m_system = false;
    m_font = fontFile;
    m_ttfSize = size;
    m_text = text;
    m_dimensions = dimensions;
    m_hAlign = h;
    m_vAlign = v;
    // init() measured before the text, font and dimensions were stored, so the size has to be
    // taken again.
    remeasure();
    return true;
}

// Neither the size nor the font name is checked here, so an empty name is accepted; measure()
// treats a size that is not positive as 0.
bool TextItem::initSystem(const std::string& text, const std::string& fontName, float size,
                          const Size& dimensions, TextHAlign h, TextVAlign v) {
    if (!init()) return false;
    m_system = true;
    m_font = fontName;
    m_systemSize = size;
    m_text = text;
    m_dimensions = dimensions;
    m_hAlign = h;
    m_vAlign = v;
    remeasure();
    return true;
}

// Keeps the content size and m_lines in step with the text, font size, dimensions and outline. A
// setter that changes one of these has to end here.
void TextItem::remeasure() {
    setContentSize(measure(m_text, fontSize(), m_dimensions, m_outlineWidth, &m_lines));
}

void TextItem::setString(const std::string& text) {
    m_text = text;
    remeasure();
}

void TextItem::setDimensions(float width, float height) {
    m_dimensions = Size(width, height);
    remeasure();
}

// Alignment is not an input of measure(), so the content size stays as it is.
void TextItem::setAlignment(TextHAlign h, TextVAlign v) {
    m_hAlign = h;
    m_vAlign = v;
}

void TextItem::enableOutline(const Color4B& c, int width) {
    m_outlineColor = c;
    // A negative width is stored as 0, which takes the outline's share out of the size again.
    m_outlineWidth = width > 0 ? width : 0;
    remeasure();
}

// The shadow does not enlarge the content size: measure() knows nothing of its offset or blur.
void TextItem::enableShadow(const Color4B& c, const Size& offset, int blur) {
    m_shadow = true;
    m_shadowColor = c;
    m_shadowOffset = offset;
    m_shadowBlur = blur;
}

void TextItem::enableBold() { m_bold = true; }

// A refused size leaves the old one in place. On a system label the new value is stored, but the
// content size does not change.
void TextItem::setTtfFontSize(float size) {
    if (!(size > 0.f) || std::isinf(size)) {
        log("TextItem: TTF font size %g refused", static_cast<double>(size));
        return;
    }
    m_ttfSize = size;
    if (!m_system) remeasure();
}

void TextItem::setSystemFontSize(float size) {
    if (!(size > 0.f) || std::isinf(size)) {
        log("TextItem: system font size %g refused", static_cast<double>(size));
        return;
    }
    m_systemSize = size;
    if (m_system) remeasure();
}

void TextItem::draw(RenderRecorder& recorder) {
    recorder.addQuad(this, m_font, BlendFunc{}, "text");
}

// Quotes, backslashes and newlines are escaped, so the text stays on one line and the first bare
// quote after the opening one ends it.
std::string TextItem::describe() const {
    std::string escaped;
    for (char c : m_text) {
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else {
            escaped += c;
        }
    }
    return format("text=\"%s\" font=%s size=%.2f", escaped.c_str(), m_font.c_str(),
                  static_cast<double>(fontSize()));
}

}  // namespace platform
