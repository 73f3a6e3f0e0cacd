// MainHud's modes: each mode is a command that shows or hides groups of registered widgets, at
// once or in a timed sequence run on the HUD node, and on the board screen sets the board's item
// mode and the item bar's in-use flag.
//
// Invariants: the HUD records no mode (getHudMode stays -1) and never stops a mode's sequence, so
// a second mode set before the first one's sequence has finished leaves both running and their
// steps interleave by time; values of 23 and above, 13 and 16 to 19 do nothing at all.
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

constexpr int kHudModeCount = 23;  // modes of 23 and above do nothing

// The waits of the timed modes (seconds). Mode 2 waits in three steps, 6.0 s in all.
constexpr float kOpenAppDelay = 2.0f;
constexpr float kGoHomeDelay = 2.0f;
constexpr float kStartGameDelays[] = {2.0f, 3.0f, 1.0f};
constexpr float kGoHomeFastDelay = 0.5f;
// The item mode of each item mode command; 0 ends any item mode.
constexpr int kItemModeNone = 0;
constexpr int kItemModeShuffle = 4;
// The balloon the home cat shows when the app opens.
constexpr Cat::eCatEmotion kOpenAppEmotion = Cat::CAT_EMOTION_01;
constexpr float kOpenAppBalloonTime = 0.0f;

// The name a mode's log line carries; null for the modes that write none (13, 16 to 19, 22).
const char* hudModeName(int mode) {
    switch (mode) {
        case HUD_MODE_OPEN_APP: return "HUD_MODE_OPEN_APP";
        case HUD_MODE_GO_TO_HOME: return "HUD_MODE_GO_TO_HOME";
        case HUD_MODE_START_GAME: return "HUD_MODE_START_GAME";
        case HUD_MODE_PLAY_GAME: return "HUD_MODE_PLAY_GAME";
        case HUD_MODE_USE_ITEM_1: return "HUD_MODE_USE_ITEM_1";
        case HUD_MODE_USE_ITEM_2: return "HUD_MODE_USE_ITEM_2";
        case HUD_MODE_USE_ITEM_3: return "HUD_MODE_USE_ITEM_3";
        case HUD_MODE_USE_ITEM_4: return "HUD_MODE_USE_ITEM_4";
        case HUD_MODE_POPUP_CLOSE_IN_HOME: return "HUD_MODE_POPUP_CLOSE_IN_HOME";
        case HUD_MODE_HIDE_ALL_NOT_UPPER_UI: return "HUD_MODE_HIDE_ALL_NOT_UPPER_UI";
        case HUD_MODE_HIDE_SIDE: return "HUD_MODE_HIDE_SIDE";
        case HUD_MODE_SHOW_SIDE: return "HUD_MODE_SHOW_SIDE";
        case HUD_MODE_HIDE_ALL: return "HUD_MODE_HIDE_ALL";
        case HUD_MODE_SHOW_UPPER: return "HUD_MODE_SHOW_UPPER";
        case HUD_MODE_HIDE_UPPER: return "HUD_MODE_HIDE_UPPER";
        case HUD_MODE_SHOW_COIN: return "HUD_MODE_SHOW_COIN";
        case HUD_MODE_HIDE_COIN: return "HUD_MODE_HIDE_COIN";
        default: return nullptr;
    }
}

PuzzlePlay* currentBoard() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

// The board's item mode; nothing without a board.
void setBoardItemMode(int mode) {
    if (PuzzlePlay* board = currentBoard()) board->Use_Item_Mode_Change(mode);
}

Cat* homeCat() {
    GameManager* game = GameManager::PeekInstance();
    BackGround* home = game ? game->getBackGround() : nullptr;
    return home ? home->getCat() : nullptr;
}

}  // namespace

void MainHud::SetHudMode(eHUD_MOD mode) {
    const int value = static_cast<int>(mode);
    if (value < 0 || value >= kHudModeCount) return;
    if (const char* name = hudModeName(value)) platform::log("[HudMode] %s", name);
    m_nLastSetHudMode = value;
    applyHudMode(value);
}

void MainHud::ActionShowUIBtn(eUI_FIELD field) { runGroup(field, true); }

void MainHud::ActionHideUIBtn(eUI_FIELD field) { runGroup(field, false); }

void MainHud::runGroup(eUI_FIELD field, bool show) {
    // Held while they run: a widget's show may register or release widgets.
    std::vector<platform::Ref<UIBaseBtn>> widgets;
    for (UIBaseBtn* widget : GetGroupUIBtn(field)) widgets.emplace_back(widget);
    for (auto& widget : widgets) {
        if (show) {
            widget->RunShowAction();
        } else {
            widget->RunHideAction();
        }
    }
}

void MainHud::applyHudMode(int mode) {
    auto relayout = [this] {
        UpdateRightBtn();
        UpdateLeftBtn();
    };
    auto endItemMode = [this] {
        setBoardItemMode(kItemModeNone);
        setIsUsingItem(false);
    };
    auto armItem = [this](int itemMode) {
        setBoardItemMode(itemMode);
        setIsUsingItem(true);
    };
    auto fadeOutBack = [this] { fadeDarkLayer(m_pBackBG, false, kBackBGFadeTime); };
    // The last step of the timed modes: the side relayout, then the group's show.
    auto relayoutThenShow = [this, relayout](eUI_FIELD group) {
        return act::call([this, relayout, group] {
            relayout();
            ActionShowUIBtn(group);
        });
    };

    switch (mode) {
        case HUD_MODE_OPEN_APP: {
            ActionHideUIBtn(UI_FIELD_INGAME);
            // The cat is the one of this moment; the balloon shows when the wait is over.
            platform::Ref<Cat> cat(homeCat());
            run(act::sequence({
                act::wait(kOpenAppDelay),
                act::call([cat] {
                    if (cat) cat->ShowBalloon(kOpenAppEmotion, kOpenAppBalloonTime);
                }),
                relayoutThenShow(UI_FIELD_HOME),
            }));
            break;
        }
        case HUD_MODE_GO_TO_HOME:
            ActionHideUIBtn(UI_FIELD_INGAME);
            endItemMode();
            fadeOutBack();
            run(act::sequence({act::wait(kGoHomeDelay), relayoutThenShow(UI_FIELD_HOME)}));
            break;
        case HUD_MODE_START_GAME:
            ActionHideUIBtn(UI_FIELD_ALL);
            run(act::sequence({
                act::wait(kStartGameDelays[0]),
                act::wait(kStartGameDelays[1]),
                act::wait(kStartGameDelays[2]),
                relayoutThenShow(UI_FIELD_INGAME),
            }));
            break;
        case HUD_MODE_PLAY_GAME:
            ActionShowUIBtn(UI_FIELD_INGAME);
            endItemMode();
            fadeOutBack();
            break;
        case HUD_MODE_USE_ITEM_1:
        case HUD_MODE_USE_ITEM_2:
        case HUD_MODE_USE_ITEM_3:
            armItem(mode - HUD_MODE_USE_ITEM_1 + 1);
            break;
        case HUD_MODE_USE_ITEM_4:
            if (GameManager* game = GameManager::PeekInstance()) game->fnSuffleItemStep(0);
            if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(POPUP_SHUFFLE_ITEM);
            armItem(kItemModeShuffle);
            break;
        case HUD_MODE_POPUP_CLOSE_IN_HOME:
            ActionShowUIBtn(UI_FIELD_HOME);
            break;
        case HUD_MODE_HIDE_ALL_NOT_UPPER_UI:
            ActionHideUIBtn(UI_FIELD_HOME_LOWER);
            relayout();
            break;
        case HUD_MODE_HIDE_SIDE:
            ActionHideUIBtn(UI_FIELD_SIDE);
            relayout();
            break;
        case HUD_MODE_SHOW_SIDE:
            ActionShowUIBtn(UI_FIELD_SIDE);
            break;
        case HUD_MODE_HIDE_ALL:
            relayout();
            ActionHideUIBtn(UI_FIELD_ALL);
            break;
        case HUD_MODE_SHOW_UPPER:
            ActionShowUIBtn(UI_FIELD_UPPER);
            break;
        case HUD_MODE_HIDE_UPPER:
            ActionHideUIBtn(UI_FIELD_UPPER);
            break;
        case HUD_MODE_SHOW_COIN:
            ActionShowUIBtn(UI_FIELD_COIN);
            break;
        case HUD_MODE_HIDE_COIN:
            ActionHideUIBtn(UI_FIELD_COIN);
            break;
        case HUD_MODE_GO_TO_HOME_FAST:
            ActionHideUIBtn(UI_FIELD_INGAME);
            endItemMode();
            run(act::sequence({act::wait(kGoHomeFastDelay), relayoutThenShow(UI_FIELD_HOME)}));
            break;
        default:
            break;  // 13 and 16 to 19
    }
}
