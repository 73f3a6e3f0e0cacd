#pragma once
// Small task tables for tests that need the task topic without the shipped tables: room k has
// k + 1 tasks (room 7 has 8) in a chain, each task offering the next one, `Unlock` = position + 1,
// price 1; room sizes equal the row counts; every room reward is one minute of infinite hearts;
// rooms 2 to 7 have a cat row priced 1.
#include <string>

#include "game_fixture.h"

namespace velmora::test {

inline GameBootOptions withTaskTables(GameBootOptions options = GameBootOptions()) {
    std::string sizes = "Task,SceneMaxLevel\r\n";
    std::string rewards = "Index,TaskLevel,Items\r\n";
    std::string cats = "Index,StarCount,Unlock,missionString,IconImgString,Dst\r\n";
    for (int room = 1; room <= 7; ++room) {
        std::string rows = "Index,StarCount,Unlock,missionString,IconImgString,SoundString,Dst\r\n";
        for (int task = 0; task <= room; ++task) {
            const std::string next = task < room ? std::to_string(task + 1) + "#" : "";
            rows += std::to_string(task) + ",1," + std::to_string(task + 1) + ",1,icon.png,snd," + next + "\r\n";
        }
        options.assetOverrides["data/task/Room" + std::to_string(room) + ".csv"] = rows;
        sizes += std::to_string(room) + "," + std::to_string(room + 1) + "\r\n";
        rewards += std::to_string(room) + "," + std::to_string(room) + ",1#0#0#0#0#0#0#0#0#0#0#\r\n";
        if (room >= 2) cats += std::to_string(room - 2) + ",1,1,1,cat.png,\r\n";
    }
    options.assetOverrides["data/task/Room_Max_Level.csv"] = sizes;
    options.assetOverrides["data/task/Room_Task_Level_Complete_Reward.csv"] = rewards;
    options.assetOverrides["data/task/CatOpenInfo.csv"] = cats;
    return options;
}

}  // namespace velmora::test
