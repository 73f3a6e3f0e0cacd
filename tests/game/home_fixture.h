#pragma once
// What the home tests share: the shipped room sizes, a shipped asset read as text, the room size
// table with one room changed, and the cat states text the task topic saves.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmora::test {

// The task counts of the shipped rooms, one per room 1 to 7.
inline constexpr int kShippedSizes[7] = {5, 6, 5, 7, 6, 8, 4};

inline std::string shippedAsset(const std::string& name) {
    std::ifstream in(std::filesystem::path(VELMORA_ASSETS_DIR) / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "data/task/Room_Max_Level.csv" with one room's task count changed (lines end in CR LF, as the
// shipped tables do).
inline std::string roomSizes(int room, int size) {
    std::string csv = "Task,SceneMaxLevel\r\n";
    for (int r = 1; r <= 7; ++r) {
        csv += std::to_string(r) + "," + std::to_string(r == room ? size : kShippedSizes[r - 1]) + "\r\n";
    }
    return csv;
}

// The cat states of rooms 2 to 7 as the task topic saves them; `joined` lists the rooms at 1.
inline std::string catOpenInfo(const std::vector<int>& joined) {
    std::string text;
    for (int room = 2; room <= 7; ++room) {
        bool in = false;
        for (int j : joined) in = in || j == room;
        text += "(" + std::to_string(room) + "#" + (in ? "1" : "0") + ")";
    }
    return text;
}

}  // namespace velmora::test
