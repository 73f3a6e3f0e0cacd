#pragma once
// A picture stretched by nine slices: the corners keep their size, the edges and the centre
// stretch. Recorded only; the default content size is the frame's (or picture's) size.
#include <string>

#include "platform/frames.h"
#include "platform/node.h"
#include "platform/render.h"

namespace platform {

class NineSliceNode : public Node {
public:
    // capInsets: the stretchable centre rectangle in the picture's coordinates; a zero rectangle
    // means "not set". Null when the frame or file does not resolve or the insets are bad.
    static NineSliceNode* createWithFrameName(const std::string& frameName,
                                              const Rect& capInsets = Rect());
    static NineSliceNode* createWithFrame(Frame* frame, const Rect& capInsets = Rect());
    static NineSliceNode* createWithFile(const std::string& file, const Rect& capInsets = Rect());

    bool init() override;
    bool initWithFrame(Frame* frame, const Rect& capInsets);
    bool initWithFile(const std::string& file, const Rect& capInsets);
    const char* typeName() const override { return "NineSlice"; }

    // The centre rectangle must have a non-negative size and lie inside the picture
    // (0,0,w,h); otherwise it is refused (logged, false, unchanged).
    bool setCapInsets(const Rect& insets);
    const Rect& capInsets() const { return m_insets; }
    void setScale9Enabled(bool on) { m_scale9 = on; }
    bool isScale9Enabled() const { return m_scale9; }

    // The picture's own size.
    const Size& originalSize() const { return m_originalSize; }
    Frame* frame() const { return m_frame.get(); }
    Texture* texture() const { return m_texture.get(); }
    std::string textureKey() const;

    // Records one quad with state "nine-slice" (scale-9 on) or "simple".
    void draw(RenderRecorder& recorder) override;
    std::string describe() const override;

private:
    bool insetsFit(const Rect& insets) const;
    Ref<Frame> m_frame;
    Ref<Texture> m_texture;
    Size m_originalSize;
    Rect m_insets;
    bool m_scale9 = true;
};

}  // namespace platform
