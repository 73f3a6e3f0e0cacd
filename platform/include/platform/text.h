#pragma once
// Text labels with deterministic metrics.
//
// Nothing is rasterised headless, so a label measures itself by rule, synchronously on every
// change (string, size, dimensions, outline):
//   - advance per code point (UTF-8 decoded): 0.5 x size for U+0020..U+007E, else 1.0 x size;
//     an invalid byte counts as one code point of 1.0 x size;
//   - line height 1.25 x size; "\n" breaks a line;
//   - dimension width > 0: the content width is that width and lines wrap greedily at spaces
//     (a word longer than the width stays whole on its own line); otherwise the width is the
//     widest line;
//   - height: the dimension height when > 0, else lines x line height (an empty string has no
//     line);
//   - an outline of width w adds 2w to width and height; shadow and bold add nothing.
// Example: "Tap to continue" at 40 measures 300 x 50.
#include <string>

#include "platform/geometry.h"
#include "platform/node.h"

namespace platform {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

class TextItem : public Node {
public:
    // A label with a TrueType font file; null when the font file does not resolve under the asset
    // root (its contents are never read) or the size is not > 0.
    static TextItem* createTtf(const std::string& text, const std::string& fontFile, float size,
                               const Size& dimensions = Size(),
                               TextHAlign h = TextHAlign::Left, TextVAlign v = TextVAlign::Top);
    // A label with a system font by name; never fails.
    static TextItem* createSystem(const std::string& text, const std::string& fontName, float size,
                                  const Size& dimensions = Size(),
                                  TextHAlign h = TextHAlign::Left, TextVAlign v = TextVAlign::Top);

    // An empty system-font label.
    bool init() override;
    bool initTtf(const std::string& text, const std::string& fontFile, float size,
                 const Size& dimensions, TextHAlign h, TextVAlign v);
    bool initSystem(const std::string& text, const std::string& fontName, float size,
                    const Size& dimensions, TextHAlign h, TextVAlign v);
    const char* typeName() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& string() const { return m_text; }

    void setDimensions(float width, float height);
    void setDimensions(const Size& d) { setDimensions(d.width, d.height); }
    const Size& dimensions() const { return m_dimensions; }

    void setAlignment(TextHAlign h, TextVAlign v);
    void setAlignment(TextHAlign h) { setAlignment(h, m_vAlign); }
    TextHAlign horizontalAlignment() const { return m_hAlign; }
    TextVAlign verticalAlignment() const { return m_vAlign; }

    void setTextColor(const Color4B& c) { m_textColor = c; }
    const Color4B& textColor() const { return m_textColor; }

    // A width <= 0 turns the outline off.
    void enableOutline(const Color4B& c, int width);
    bool hasOutline() const { return m_outlineWidth > 0; }
    int outlineWidth() const { return m_outlineWidth; }
    const Color4B& outlineColor() const { return m_outlineColor; }
    void enableShadow(const Color4B& c, const Size& offset, int blur);
    bool hasShadow() const { return m_shadow; }
    const Color4B& shadowColor() const { return m_shadowColor; }
    const Size& shadowOffset() const { return m_shadowOffset; }
    int shadowBlur() const { return m_shadowBlur; }
    void enableBold();
    bool isBold() const { return m_bold; }

    // The rendering size: the TTF size of a TTF label, the system size of a system-font label.
    float fontSize() const { return m_system ? m_systemSize : m_ttfSize; }
    // Each kind keeps its own size; setting the size of the kind the label is not of is stored
    // only. Sizes <= 0 are refused (logged).
    void setTtfFontSize(float size);
    void setSystemFontSize(float size);
    float ttfFontSize() const { return m_ttfSize; }
    float systemFontSize() const { return m_systemSize; }
    bool isSystemFont() const { return m_system; }
    // The font file of a TTF label, the font name of a system-font label.
    const std::string& fontName() const { return m_font; }

    // Lines of the last measure.
    int lineCount() const { return m_lines; }

    // Records one quad with the font as texture key and state "text".
    void draw(RenderRecorder& recorder) override;
    std::string describe() const override;

    // The measure rule itself (see the top of this file): the size a label with these settings has.
    static Size measure(const std::string& text, float fontSize, const Size& dimensions,
                        int outlineWidth, int* lineCount = nullptr);

private:
    void remeasure();
    std::string m_text;
    std::string m_font;
    bool m_system = true;
    float m_ttfSize = 0.f;
    float m_systemSize = 12.f;
    Size m_dimensions;
    TextHAlign m_hAlign = TextHAlign::Left;
    TextVAlign m_vAlign = TextVAlign::Top;
    Color4B m_textColor;
    int m_outlineWidth = 0;
    Color4B m_outlineColor;
    bool m_shadow = false;
    Color4B m_shadowColor;
    Size m_shadowOffset;
    int m_shadowBlur = 0;
    bool m_bold = false;
    int m_lines = 0;
};

}  // namespace platform
