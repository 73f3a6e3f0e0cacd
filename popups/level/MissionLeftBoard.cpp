// The missions panel of the fail and give-up popups (see MissionLeftBoard.h).
#include "popups/level/MissionLeftBoard.h"

#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/log.h"
#include "savedata/UserSaveData.h"

namespace {

// Builds a panel with one icon, label and check image per mission slot, then fills them from a
// level header and the board's counts. The panel must be made before the icons, which are its
// children. A full layout goes through setMissionInfo, while UpdateMissionInfo refreshes only
// unmet missions; both fill a slot through showMission. The visibility of a check image doubles as
// the record that its mission is met.
constexpr float kPanelY = 330.f;
// The icon a mission slot shows until a level sets its own.
constexpr const char* kDummyIconFrame = "icon_mission_dummy.png";
constexpr float kTwoMissionOffset = 70.f;
constexpr float kThreeMissionOffset = 100.f;
// Labels and check images inside an icon.
const platform::Vec2 kInsideIcon(70.f, 20.f);
constexpr float kLabelMaxWidth = 80.f;
constexpr const char* kScoreSeparator = " / ";

// Gives null for an index out of range as well as for a node that was never made, so callers need
// a single null test.
template <class T>
T* at(const std::array<T*, MissionLeftBoard::kMaxMissions>& items, int index) {
    return index >= 0 && index < MissionLeftBoard::kMaxMissions ? items[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

bool MissionLeftBoard::initMissionBoard(platform::SpriteNode* board) {
    if (!board) {
        platform::log("MissionLeftBoard: no popup board for the missions panel");
        return false;
    }
    platform::SpriteNode* panel = platform::SpriteNode::createWithFrameName(kPanelFrame);
    if (!panel) {
        platform::log("MissionLeftBoard: no missions panel %s", kPanelFrame);
        return false;
    }
    panel->setPosition(board->contentSize().width * 0.5f, kPanelY);
    panel->setCascadeColorEnabled(true);
    board->addChild(panel);
    // Set only on success; while it is null, initMissionIcon does nothing.
    m_pMissionBoard = panel;
    return true;
}

// Meant to run once per panel: a second call would add another set of children and overwrite the
// pointers to the first.
void MissionLeftBoard::initMissionIcon(const std::string& font, float labelFontSize) {
    if (!m_pMissionBoard) return;
    for (int i = 0; i < kMaxMissions; ++i) {
        platform::SpriteNode* icon = platform::SpriteNode::createWithFrameName(kDummyIconFrame);
        if (!icon) {
            platform::log("MissionLeftBoard: no icon frame %s", kDummyIconFrame);
            // The label and check image live inside the icon, so without it the slot's three
            // entries stay null. The later slots are still tried.
            continue;
        }
        icon->setCascadeOpacityEnabled(true);
        icon->setTag(kTagMissionIcon + i);
        m_pMissionBoard->addChild(icon);
        m_arrMissionIcon[static_cast<std::size_t>(i)] = icon;

        if (CustomLabel* label = CustomLabel::create("", font, labelFontSize, platform::Size(0.f, 0.f),
                                                     platform::TextHAlign::Left, platform::TextVAlign::Center,
                                                     kLabelMaxWidth, false, false)) {
            label->setAnchorPoint(platform::Vec2(0.f, 0.5f));
            // The label and the check image share this spot without clashing, because the text is
            // empty whenever the check shows.
            label->setPosition(kInsideIcon);
            label->setTag(kTagMissionInside);
            icon->addChild(label);
            m_arrMissionLabel[static_cast<std::size_t>(i)] = label;
        } else {
            platform::log("MissionLeftBoard: the mission label %d could not be made", i);
        }
        if (platform::SpriteNode* check = platform::SpriteNode::createWithFrameName(kCheckFrame)) {
            check->setPosition(kInsideIcon);
            // Must start hidden, since UpdateMissionInfo takes a visible check image to mean a
            // mission already met.
            check->setVisible(false);
            check->setTag(kTagMissionInside);
            icon->addChild(check);
            m_arrMissionCheck[static_cast<std::size_t>(i)] = check;
        } else {
            platform::log("MissionLeftBoard: no check image %s", kCheckFrame);
        }
    }
}

// The count means two things: the score reached for a score mission, the amount still to collect
// for any other. With a target of 500, a count of 300 reads "300 / 500" and 500 meets the mission;
// elsewhere 3 reads "3" and 0 meets it. The met flag is written on every path.
std::string MissionLeftBoard::LeftText(const MapDataLight& head, int slot, int left, bool& met) {
    if (head.TargetTypeAt(static_cast<std::size_t>(slot)) == MISSION_SCORE) {
        const int target = MissionCountInfo()(&head, slot);
        met = left >= target;
        return met ? std::string() : std::to_string(left) + kScoreSeparator + std::to_string(target);
    }
    met = left < 1;
    return met ? std::string() : std::to_string(left);
}

// On a panel 400 wide, two icons sit at x 130 and 270, three at 100, 200 and 300. A single icon,
// or an index outside the count, falls on the centre.
platform::Vec2 MissionLeftBoard::IconPosition(const platform::Size& panel, int count, int index) {
    float offset = 0.f;
    if (count == 2 && index >= 0 && index < 2) {
        offset = index == 0 ? -kTwoMissionOffset : kTwoMissionOffset;
    } else if (count == 3 && index >= 0 && index < 3) {
        offset = static_cast<float>(index - 1) * kThreeMissionOffset;
    }
    return platform::Vec2(panel.width * 0.5f + offset, panel.height * 0.5f);
}

void MissionLeftBoard::showMission(const MapDataLight& head, const PuzzlePlay* board, int count, int slot) {
    const int left = MissionCountInfo()(&head, board, slot, false);
    bool met = false;
    const std::string text = LeftText(head, slot, left, met);
    if (platform::SpriteNode* icon = this->icon(slot)) {
        icon->setVisible(true);
        if (platform::Frame* frame = MissionTextureInfo()(&head, slot)) icon->setFrame(frame);
        const platform::Size size = m_pMissionBoard ? m_pMissionBoard->contentSize() : platform::Size(0.f, 0.f);
        icon->setPosition(IconPosition(size, count, slot));
    }
    if (CustomLabel* label = this->label(slot)) {
        label->setVisible(true);
        label->setString(text);
    }
    // Follows the flag both ways, so a full layout also clears a check left from an earlier level.
    if (platform::SpriteNode* check = this->check(slot)) check->setVisible(met);
}

void MissionLeftBoard::setMissionInfo(const MapDataLight* head, const PuzzlePlay* board) {
    // Check images are not touched here: they vanish with their parent icon, and showMission sets
    // them again for the slots in use.
    for (int i = 0; i < kMaxMissions; ++i) {
        if (platform::SpriteNode* icon = this->icon(i)) icon->setVisible(false);
        if (CustomLabel* label = this->label(i)) label->setVisible(false);
    }
    if (!head) return;
    const int count = LevelMissionCount(*head);
    for (int i = 0; i < count; ++i) showMission(*head, board, count, i);
}

// Hides nothing, so the slots must already be laid out for this same header by setMissionInfo.
void MissionLeftBoard::UpdateMissionInfo(const MapDataLight* head, const PuzzlePlay* board) {
    if (!head) return;
    const int count = LevelMissionCount(*head);
    for (int i = 0; i < count; ++i) {
        platform::SpriteNode* check = this->check(i);
        // A met mission stays met until the next full layout, even if its count changes again. A
        // slot without a check image is refreshed on every call.
        if (check && check->isVisible()) continue;
        showMission(*head, board, count, i);
    }
}

void MissionLeftBoard::showLevelInPlay(const PuzzlePlay* board, const char* owner) {
    int level = board ? board->getMapIndex() : 0;
    // Map indexes start at 1, so 0 stands for no level. With 41 levels cleared the fallback is
    // level 42; without save data it is level 1.
    if (level < 1) {
        const UserSaveData* save = UserSaveData::PeekInstance();
        level = (save ? save->getGameClearCount() : 0) + 1;
    }
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    if (!parser) {
        platform::log("%s: no level reader; no mission shown", owner);
        // Passing no header still hides the icons, so the missions of an earlier show do not
        // remain.
        setMissionInfo(nullptr, board);
    } else if (!CMapParser::HasLevelFiles(level)) {
        platform::log("%s: level %d has no level files; no mission shown", owner, level);
        setMissionInfo(nullptr, board);
    } else {
        // The header is fetched only after this read, because the shared reader replaces its
        // contents each time.
        parser->Parser_map(level);
        setMissionInfo(parser->getMapDataLight(), board);
    }
}

platform::SpriteNode* MissionLeftBoard::icon(int index) const { return at(m_arrMissionIcon, index); }

CustomLabel* MissionLeftBoard::label(int index) const { return at(m_arrMissionLabel, index); }

platform::SpriteNode* MissionLeftBoard::check(int index) const { return at(m_arrMissionCheck, index); }
