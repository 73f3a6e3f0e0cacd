// One mission cell of the board's mission panel: its loading at each show, its per-frame
// refresh, its pulses and its coin form after a won level (see UIInGameMissionInfo.h).
//
// Invariants: the cell's type is its header kind while shown and 0 while hidden; the check mark
// plays once per show and then the refresh leaves the cell still; a coins mission never checks;
// after a win the label follows the coins collected and nothing else.
#include "hud/UIInGameMissionInfo.h"

#include "app/GameManager.h"
#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "level/CMapParser.h"
#include "platform/action.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

// The count label and the check mark beside the icon.
constexpr const char* kCountPlaceholder = "30";
constexpr float kCountFontSize = 30.f;
constexpr float kCountMaxWidth = 32.5f;
// Added to half the picture's width, so a picture 80 wide puts the label and the check mark at x
// 100.5, which is 20.5 past its right edge.
constexpr float kCountOffsetX = 60.5f;
constexpr platform::Color4B kCountColour(71, 39, 121, 255);
constexpr float kCheckScale = 1.2f;
constexpr float kCheckFrameTime = 0.03f;
constexpr long long kCheckSoundIntervalMs = 150;
constexpr const char* kScorePrefix = "0 / ";
constexpr const char* kScoreSeparator = " / ";

// The cells' places around the middle spot of the panel's mission holder.
constexpr float kSpotX = -20.f;
constexpr float kSpotY = 25.f;
// Both spacings are distances from the middle spot: two cells stand 50 above and 50 below it,
// three stand at +70, 0 and -70.
constexpr float kSpacingOfTwo = 50.f;
constexpr float kSpacingOfThree = 70.f;

// A pulse: from the base scale up and back.
constexpr float kPulseScale = 1.0f;
constexpr float kPulseScaleOfThree = 0.9f;
constexpr float kPulsePeak = 1.2f;
constexpr float kPulseTime = 0.05f;
// The tag lets a new pulse stop the pulse before it without touching other actions on the icon.
constexpr int kPulseActionTag = 0x504c;

// The coin form.
constexpr float kCoinFadeTime = 1.0f;


}  // namespace

UIBASEBTN_WIDGET_FACTORY(UIInGameMissionInfo)

bool UIInGameMissionInfo::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                               ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    // The base must be initialised first, because the steps below set the title label, add a child
    // and read the content size.
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    initMissionCountLB();
    initMissionCheckImg();
    initMissionCheckAnimation();
    // Opacity set on the cell has to reach its children too, or the check mark and other children
    // would ignore the fade in ChangeMissionInfo.
    setCascadeOpacityEnabled(true);
    setTouchEnabled(false);
    return true;
}

void UIInGameMissionInfo::initMissionCountLB() {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label = CustomLabel::create(kCountPlaceholder, font, kCountFontSize, platform::Size(0.f, 0.f),
                                             platform::TextHAlign::Center, platform::TextVAlign::Center,
                                             kCountMaxWidth, false, false);
    // On failure m_pCountLabel stays null. Each later use tests it, so the cell then works without
    // a count.
    if (!label || !setTitleLabel(label)) {
        platform::log("UIInGameMissionInfo: the count label could not be made");
        return;
    }
    label->setTextColor(kCountColour);
    m_pCountLabel = label;
    placeCountAndCheck();
}

void UIInGameMissionInfo::initMissionCheckImg() {
    const std::string first = platform::format(kCheckFramePattern, 0);
    // The sprite starts on frame 0 of the pattern and stays hidden until showCheck; its visibility
    // doubles as the record that the mission is met.
    platform::SpriteNode* check = platform::SpriteNode::createWithFrameName(first);
    if (!check) {
        platform::log("UIInGameMissionInfo: no check mark %s", first.c_str());
        return;
    }
    check->setVisible(false);
    check->setScale(kCheckScale);
    addChild(check);
    m_pCheckImage = check;
    placeCountAndCheck();
}

// Looks up the frames mark_check_00.png to mark_check_08.png once, so that showCheck only has to
// play them. A missing frame is logged and left out, which shortens the animation; all nine at
// 0.03 s each last 0.27 s.
void UIInGameMissionInfo::initMissionCheckAnimation() {
    platform::FrameCache& cache = platform::frameCache();
    m_vecCheckFrames.clear();
    for (int i = 0; i < kCheckFrames; ++i) {
        const std::string name = platform::format(kCheckFramePattern, i);
        if (platform::Frame* frame = cache.frame(name)) {
            m_vecCheckFrames.emplace_back(frame);
        } else {
            platform::log("UIInGameMissionInfo: no check frame %s", name.c_str());
        }
    }
}

// The spot depends on the size of the current picture, so this has to run again after each
// ChangeButtonImage. Either node may still be null: during init the first call comes before the
// check mark exists.
void UIInGameMissionInfo::placeCountAndCheck() {
    const platform::Size& size = contentSize();
    const platform::Vec2 spot(size.width / 2.f + kCountOffsetX, size.height / 2.f);
    if (m_pCountLabel) m_pCountLabel->setPosition(spot);
    if (m_pCheckImage) m_pCheckImage->setPosition(spot);
}

// ---- scene and frames ---------------------------------------------------------------------------

void UIInGameMissionInfo::onEnter() {
    UIBaseBtn::onEnter();
    scheduleUpdate();
}

void UIInGameMissionInfo::onExit() {
    unscheduleUpdate();
    UIBaseBtn::onExit();
}

void UIInGameMissionInfo::update(float) {
    // A hidden cell is not refreshed, so it can neither play the check sound nor show its check
    // mark.
    if (isVisible()) UpdateMissionInfo();
}

// ---- button operations --------------------------------------------------------------------------

void UIInGameMissionInfo::Update() {}

bool UIInGameMissionInfo::SetInfo() {
    if (!setMissionInfo()) return false;
    // ChangeMissionInfo takes the opacity down to 0 for its fade; the next show must not start
    // from what that left behind.
    setOpacity(255);
    return true;
}

void UIInGameMissionInfo::AfterSetInfo() { m_nMissionType = 0; }

bool UIInGameMissionInfo::touchEvent(platform::Node*, platform::ui::TouchEventType) { return false; }

const MapDataLight* UIInGameMissionInfo::header() {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapDataLight() : nullptr;
}

PuzzlePlay* UIInGameMissionInfo::board() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

// ---- loading ------------------------------------------------------------------------------------

bool UIInGameMissionInfo::setMissionInfo() {
    const MapDataLight* head = header();
    // Hidden before any early return, so even a failed load clears the old mark. This also lets
    // the refresh run again, since UpdateMissionInfo stops at a visible mark.
    if (m_pCheckImage) m_pCheckImage->setVisible(false);
    if (!head) return false;
    const int count = LevelMissionCount(*head);
    const int kind = head->TargetTypeAt(static_cast<std::size_t>(m_nMissionInfoIndex));
    // Returning here leaves m_nMissionType as it was; it is only written for a real mission.
    if (kind <= 0) return false;
    m_nMissionType = kind;
    // The last argument chooses the coin picture, which ChangeMissionInfo asks for; loading wants
    // the mission's own icon.
    const std::string icon = MissionTextureInfo()(head, m_nMissionInfoIndex, false, false);
    if (!icon.empty()) ChangeButtonImage(icon);
    placeCountAndCheck();
    const int target = MissionCountInfo()(head, m_nMissionInfoIndex);
    if (m_pCountLabel) {
        // A score mission counts up and the others count down, so a score target of 500 starts as
        // "0 / 500" and a target of 20 pieces as "20".
        m_pCountLabel->setString(kind == MISSION_SCORE ? kScorePrefix + std::to_string(target) : std::to_string(target));
    }
    setPosition(computePosition(count));
    return true;
}

// In a holder of 200 by 300, x is 80 and the middle y is 175. Three missions then stand at y 245,
// 175 and 105, two at 225 and 125, and a single one at 175. Without a parent the size counts as
// zero, which gives (-20, 25).
platform::Vec2 UIInGameMissionInfo::computePosition(int missionCount) const {
    const platform::Node* holder = parent();
    const platform::Size size = holder ? holder->contentSize() : platform::Size(0.f, 0.f);
    const float x = size.width / 2.f + kSpotX;
    const float y0 = size.height / 2.f + kSpotY;
    float y = y0;
    if (missionCount == 3) {
        if (m_nMissionInfoIndex == 0) y = y0 + kSpacingOfThree;
        if (m_nMissionInfoIndex == 2) y = y0 - kSpacingOfThree;
    } else if (missionCount == 2) {
        if (m_nMissionInfoIndex == 0) y = y0 + kSpacingOfTwo;
        if (m_nMissionInfoIndex == 1) y = y0 - kSpacingOfTwo;
    }
    return platform::Vec2(x, y);
}

// ---- per-frame refresh --------------------------------------------------------------------------

void UIInGameMissionInfo::UpdateMissionInfo() {
    const MapDataLight* head = header();
    PuzzlePlay* b = board();
    if (!head || !b) return;
    // The win is tested before the check mark, because a cell whose mark still shows would
    // otherwise return early and never count coins. It also keeps showCheck from playing again
    // after ChangeMissionInfo has hidden the mark.
    if (b->getSuccessGame()) {
        if (m_pCountLabel) m_pCountLabel->setString(std::to_string(b->getBreakCoinCount()));
        return;
    }
    // The visible mark works as a latch: without this return a met mission would restart the sound
    // and the animation on every frame.
    if (m_pCheckImage && m_pCheckImage->isVisible()) return;
    const int kind = head->TargetTypeAt(static_cast<std::size_t>(m_nMissionInfoIndex));
    if (kind <= 0) return;
    const int shown = MissionCountInfo()(head, b, m_nMissionInfoIndex, false);
    if (kind == MISSION_SCORE) {
        const int target = MissionCountInfo()(head, m_nMissionInfoIndex);
        // With a target of 500, a score of 480 shows "480 / 500"; at 500 or more the code falls
        // through to showCheck.
        if (shown < target) {
            if (m_pCountLabel) m_pCountLabel->setString(std::to_string(shown) + kScoreSeparator + std::to_string(target));
            return;
        }
    } else if ((kind == MISSION_WEEDS && b->getIsExistBush()) || shown > 0 || kind == MISSION_COIN) {
        // The mission is still open here. A weeds mission can show "0" and stay unchecked while a
        // bush exists; other kinds are met once the count reaches 0, apart from coins, which
        // always end up here.
        if (m_pCountLabel) m_pCountLabel->setString(std::to_string(shown));
        return;
    }
    showCheck();
}

void UIInGameMissionInfo::showCheck() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(kCheckSound, kCheckSoundIntervalMs, false);
    }
    // The mark stands on the same spot as the label, so the number has to go.
    if (m_pCountLabel) m_pCountLabel->setString("");
    if (!m_pCheckImage) return;
    m_pCheckImage->setVisible(true);
    std::vector<platform::Frame*> frames;
    frames.reserve(m_vecCheckFrames.size());
    for (const auto& frame : m_vecCheckFrames) frames.push_back(frame.get());
    if (platform::FrameAnimation* animation = platform::FrameAnimation::create(frames, kCheckFrameTime)) {
        m_pCheckImage->run(act::frames(animation));
    }
}

// ---- pulses and state ---------------------------------------------------------------------------

void UIInGameMissionInfo::pulse(float baseScale, int kind) {
    platform::SpriteNode* icon = normalImageNode();
    if (!icon) return;
    m_vecPulsedKinds.push_back(kind);
    // Pieces can arrive faster than a pulse ends. Stopping the running pulse and resetting the
    // scale keeps two scale actions from working against each other and starts each pulse from the
    // base.
    icon->stopActionsByTag(kPulseActionTag);
    icon->setScale(baseScale);
    // The peak is an absolute scale, so an icon at 0.9 grows to 1.2 and returns to 0.9, in 0.1 s
    // altogether.
    platform::Action* action =
        act::sequence({act::scaleTo(kPulseTime, kPulsePeak), act::scaleTo(kPulseTime, baseScale)});
    if (!action) return;
    action->setTag(kPulseActionTag);
    icon->run(action);
}

void UIInGameMissionInfo::MakeMissionIconToPulsated(int kind) {
    if (m_pCheckImage && m_pCheckImage->isVisible()) return;
    const MapDataLight* head = header();
    if (!head || head->TargetTypeAt(static_cast<std::size_t>(m_nMissionInfoIndex)) != kind) return;
    // The base scale is also the scale the icon keeps afterwards, so it has to match the number of
    // missions in the level.
    pulse(LevelMissionCount(*head) == 3 ? kPulseScaleOfThree : kPulseScale, kind);
}

void UIInGameMissionInfo::MakeMissionIconToPulsated_for_CoinGet(int kind) {
    if (m_pCheckImage && m_pCheckImage->isVisible()) return;
    pulse(kPulseScale, kind);
}

// Completion is read from the check mark, so it turns true only after a refresh has run showCheck,
// not at the moment the count reaches its goal. Once ChangeMissionInfo hides the mark, a slot with
// a mission reports false again.
bool UIInGameMissionInfo::IsMissionCompleted() const {
    const MapDataLight* head = header();
    const int kind = head ? head->TargetTypeAt(static_cast<std::size_t>(m_nMissionInfoIndex)) : 0;
    // A slot without a mission (its cell stays hidden) never holds the win back.
    if (kind <= 0) return true;
    return m_pCheckImage && m_pCheckImage->isVisible();
}

void UIInGameMissionInfo::ChangeMissionInfo() {
    const std::string coin = MissionTextureInfo()(header(), m_nMissionInfoIndex, false, true);
    if (!coin.empty()) ChangeButtonImage(coin);
    placeCountAndCheck();
    // A count of 1 gives the middle spot whatever the cell's index is.
    setPosition(computePosition(1));
    // The fade-in has to start from a fully transparent cell.
    setOpacity(0);
    run(act::fadeIn(kCoinFadeTime));
    if (m_pCheckImage) m_pCheckImage->setVisible(false);
}
