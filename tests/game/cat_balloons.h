#pragma once
// What the cat's emotion balloons show, for the tests of the cat and of the home around it: the
// balloons are the cat's children named "Name_Balloon" and remove themselves after 2.2 s.
#include <string>

#include "home/Cat.h"
#include "home/CatBalloon.h"
#include "platform/sprite.h"

namespace velmora::test {

// The balloons the cat shows now.
inline int catBalloonCount(Cat* cat) {
    int n = 0;
    if (!cat) return 0;
    for (platform::Node* c : cat->children()) n += c->name() == "Name_Balloon" ? 1 : 0;
    return n;
}

// The picture of the last balloon made that has one; empty when none shows.
inline std::string lastCatBalloonPicture(Cat* cat) {
    std::string picture;
    if (!cat) return picture;
    for (platform::Node* c : cat->children()) {
        auto* balloon = dynamic_cast<CatBalloon*>(c);
        if (balloon && balloon->getEmotion()) picture = balloon->getEmotion()->frameName();
    }
    return picture;
}

}  // namespace velmora::test
