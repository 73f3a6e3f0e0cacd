// Overlay 5's making (its size and continue label) and its journalled show.
#include "events/PayPiggyBankFx.h"

#include <string>

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

PayPiggyBankFx* PayPiggyBankFx::create() { return platform::create<PayPiggyBankFx>(); }

bool PayPiggyBankFx::init() {
    if (!BaseFx::init()) return false;
    const platform::Runtime& runtime = platform::Runtime::instance();
    const platform::Size visible = runtime.visibleSize();
    const platform::Vec2 origin = runtime.visibleOrigin();
    setContentSize(visible);

    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    const bool systemFont = language && language->IsSystemFont();
    m_pContinueLabel = CustomLabel::create("", font, kContinueFontSize, platform::Size(0.f, 0.f),
                                           platform::TextHAlign::Center, platform::TextVAlign::Center, systemFont);
    if (m_pContinueLabel) {
        m_pContinueLabel->setPosition(
            platform::Vec2(origin.x + visible.width * 0.5f, origin.y + kContinueBottomOffset));
        m_pContinueLabel->setVisible(false);
        addChild(m_pContinueLabel);
    } else {
        platform::log("[PayPiggyBankFx] no continue label (font \"%s\")", font.c_str());
    }
    return true;
}

void PayPiggyBankFx::RunShowPayPiggyBankFx(int amount) {
    platform::log("[PayPiggyBankFx] RunShowPayPiggyBankFx %d", amount);
}
