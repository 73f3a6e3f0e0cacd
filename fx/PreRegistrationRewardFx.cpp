// Overlay 16: the pre-registration gift's differences from overlay 1 (the title, the coin picture,
// the labels below the icons, the unlifted single place and the coin tag on the floating and the
// flights).
#include "fx/PreRegistrationRewardFx.h"

#include "common/CustomLabel.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// Handed to RewardFx as the size of the continue label; initTitleLabel reads the same member, so
// this one value sizes both texts.
constexpr float kFontSize = 70.f;
// Measured from the icon's origin, so the negative y puts the count under the picture.
const platform::Vec2 kCountLabel(0.f, -25.f);
constexpr int kTitleText = 119;
constexpr float kTitleMaxWidth = 1000.f;
constexpr float kTitleRow = 0.85f;
constexpr float kTitleZ = 2.f;
constexpr const char* kCoinFrame = "sub_e_imege03.png";

}  // namespace

// The base constructor has already filled the visible size and origin when the title's place is
// computed. On a screen 1280 high the title sits 1088 above the origin, over the top icon row at
// 992.
PreRegistrationRewardFx::PreRegistrationRewardFx()
    : RewardFx(kFontSize, kCountLabel),
      m_posTitleLabel(m_posVisibleOrigin.x + m_sizeVisible.width / 2.f,
                      m_posVisibleOrigin.y + kTitleRow * m_sizeVisible.height),
      m_colorTitleText(87, 52, 150, 255),
      m_colorTitleOutline(255, 246, 190, 255) {}

PreRegistrationRewardFx* PreRegistrationRewardFx::create() { return platform::create<PreRegistrationRewardFx>(); }

bool PreRegistrationRewardFx::init() {
    if (!RewardFx::init()) return false;
    initTitleLabel();
    return true;
}

// The title is made once and stays hidden until finishReveal. If it cannot be made the pointer
// stays null and the show runs without a title.
void PreRegistrationRewardFx::initTitleLabel() {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string text = language ? language->FindLanguageByIndex(kTitleText) : std::string();
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label = CustomLabel::create(text, font, m_fContinueFontSize, platform::Size(0.f, 0.f),
                                             platform::TextHAlign::Center, platform::TextVAlign::Center,
                                             kTitleMaxWidth, /*keepFitting=*/false, false);
    if (!label) {
        platform::log("[PreRegistrationRewardFx] the title label cannot be made");
        return;
    }
    label->setVisible(false);
    label->setPosition(m_posTitleLabel);
    label->setTextColor(m_colorTitleText);
    label->enableOutline(m_colorTitleOutline, static_cast<int>(m_fTitleOutlineWidth));
    label->setGlobalZOrder(kTitleZ);
    addChild(label);
    m_pTitleLabel = label;
}

void PreRegistrationRewardFx::showTitleLabel(bool show) {
    // This is the same log text that showContinueLabel writes, so the log alone does not tell the
    // two labels apart.
    platform::log("RewardFx 13");
    if (m_pTitleLabel) m_pTitleLabel->setVisible(show);
}

// Goes past RewardFx straight to BaseFx, so a request for overlay 1's show does not start a reveal
// here.
void PreRegistrationRewardFx::RunShowRewardFx(const std::vector<int>& rewards) { BaseFx::RunShowRewardFx(rewards); }

void PreRegistrationRewardFx::RunShowPreRegistrationRewardFx(const std::vector<int>& rewards) {
    // The same two steps as overlay 1; the differences come in through the virtual methods below.
    finishReveal(revealRewards(rewards));
}

std::string PreRegistrationRewardFx::iconFrame(int kind) const {
    // Only the coin has its own picture; the other kinds keep the shared icons.
    return kind == DataInfo::REWARD_COIN ? std::string(kCoinFrame) : RewardFx::iconFrame(kind);
}

std::vector<platform::Vec2> PreRegistrationRewardFx::placeOrder(int count, float lift) const {
    // The single gift icon stays in the middle even while the room-complete box is shown.
    if (count == 1) return RewardFx::placeOrder(count, 0.f);
    // With two or more icons the lift applies as in overlay 1.
    return RewardFx::placeOrder(count, lift);
}

int PreRegistrationRewardFx::floatingTag() const { return EventManager::kTagCoinReward; }

// A tag other than kNoTag also makes continueReveal queue each flight as a tagged sequence instead
// of a bare callback.
int PreRegistrationRewardFx::flightTag() const { return EventManager::kTagCoinReward; }

void PreRegistrationRewardFx::finishReveal(int icons) {
    // The title shows at once; the rest follows the reveal.
    showTitleLabel(true);
    RewardFx::finishReveal(icons);
}

// Called by continueReveal once the tap has been accepted and disabled, before the flights are
// queued.
void PreRegistrationRewardFx::onContinue() { showTitleLabel(false); }
