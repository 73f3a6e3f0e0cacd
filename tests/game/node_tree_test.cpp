// The root layer's node-tree walks: finder orders, setter orders and the running-action test.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "game_fixture.h"
#include "platform/action.h"
#include "platform/node.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"

namespace {

using platform::Node;
using velmora::test::GameFixture;

// A node that records every visibility change, to show the order of a walk.
class RecordingNode : public Node {
public:
    std::vector<std::pair<std::string, bool>>* journal = nullptr;
    void setVisible(bool v) override {
        if (journal) journal->emplace_back(name(), v);
        Node::setVisible(v);
    }
};

class NodeTreeTest : public GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        gm = game();
        ASSERT_NE(gm, nullptr);
        holder = Node::create();
        runtime().runningScene()->addChild(holder);
    }

    // A named, tagged node under `parent` (the tree under `holder` lives in the running scene).
    Node* add(Node* parent, const std::string& name, int tag = platform::kNoTag) {
        auto* n = platform::create<RecordingNode>();
        n->setName(name);
        n->setTag(tag);
        n->journal = &visits;
        parent->addChild(n);
        return n;
    }

    GameManager* gm = nullptr;
    Node* holder = nullptr;
    std::vector<std::pair<std::string, bool>> visits;
};

// root(1)
//   a(2)
//     a1(5)
//       a11(7)
//   b(1)
//     b1(7)
//   c(5)
struct SearchTree {
    Node *root, *a, *a1, *a11, *b, *b1, *c;
};

TEST_F(NodeTreeTest, FindersPreferTheNodeThenDirectChildrenThenSubtreesInOrder) {
    SearchTree t{};
    t.root = add(holder, "root", 1);
    t.a = add(t.root, "a", 2);
    t.a1 = add(t.a, "a1", 5);
    t.a11 = add(t.a1, "x7", 7);
    t.b = add(t.root, "root", 1);
    t.b1 = add(t.b, "x7", 7);
    t.c = add(t.root, "a1", 5);

    struct Case {
        int tag;
        const char* name;
        Node* expected;
    };
    const Case cases[] = {
        {1, "root", t.root},  // the node's own match wins over a child with the same tag or name
        {5, "a1", t.c},       // a direct child wins over a deeper match in an earlier subtree
        {7, "x7", t.a11},     // subtrees in child order, depth first: a's before b's
        {2, "a", t.a},
        {99, "none", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gm->FindChildByTagRecursive(t.root, c.tag), c.expected);
        EXPECT_EQ(::FindChildByTagRecursive(t.root, c.tag), c.expected);
        EXPECT_EQ(gm->FindChildByNameRecursive(t.root, c.name), c.expected);
    }
    EXPECT_EQ(gm->FindChildByTagRecursive(nullptr, 1), nullptr);
    EXPECT_EQ(::FindChildByTagRecursive(nullptr, 1), nullptr);
    EXPECT_EQ(gm->FindChildByNameRecursive(nullptr, "root"), nullptr);
}

TEST_F(NodeTreeTest, RootFormsNeverReturnTheRootLayer) {
    gm->setTag(4242);
    gm->setName("the-root");
    EXPECT_EQ(gm->FindChildByTagRecursive(4242), nullptr);
    EXPECT_EQ(gm->FindChildByNameRecursive("the-root"), nullptr);

    // A match deep under one of the layer's managers is found.
    Node* deep = Node::create();
    deep->setTag(4242);
    deep->setName("the-root");
    Node* shallow = Node::create();
    shallow->addChild(deep);
    ASSERT_FALSE(gm->children().empty());
    gm->children().front()->addChild(shallow);
    EXPECT_EQ(gm->FindChildByTagRecursive(4242), deep);
    EXPECT_EQ(gm->FindChildByNameRecursive("the-root"), deep);
    // The node form started at the layer does test the layer itself.
    EXPECT_EQ(gm->FindChildByTagRecursive(gm, 4242), gm);
}

TEST_F(NodeTreeTest, CollectingSearchAppendsInPreOrder) {
    Node* root = add(holder, "x");
    Node* a = add(root, "a");
    Node* a1 = add(a, "x");
    Node* a11 = add(a1, "x");
    Node* b = add(root, "x");
    add(b, "y");
    Node* sentinel = Node::create();

    std::vector<Node*> found{sentinel};
    gm->FindChildByNameRecursive(root, "x", found);
    EXPECT_EQ(found, (std::vector<Node*>{sentinel, root, a1, a11, b}));

    gm->FindChildByNameRecursive(a, "x", found);
    EXPECT_EQ(found.size(), 7u);
    gm->FindChildByNameRecursive(nullptr, "x", found);
    EXPECT_EQ(found.size(), 7u);
}

TEST_F(NodeTreeTest, SettersVisitChildrenBeforeTheNode) {
    Node* root = add(holder, "root", 1);
    Node* a = add(root, "a", 2);
    add(a, "a1", 3);
    add(root, "b", 4);

    gm->ApplyAllChildVisibleByRecursive(root, false);
    const std::vector<std::pair<std::string, bool>> hidden = {
        {"a1", false}, {"a", false}, {"b", false}, {"root", false}};
    EXPECT_EQ(visits, hidden);

    gm->ApplyAllChildGlobalZorderByRecursive(root, 3);
    for (Node* n : {root, a, a->children().front(), root->children().back()}) {
        EXPECT_EQ(n->globalZOrder(), 3.f) << n->name();
    }
    gm->ApplyAllChildGlobalZorderByRecursive(root, 0);
    EXPECT_EQ(a->children().front()->globalZOrder(), 0.f);

    // Null roots are ignored.
    gm->ApplyAllChildVisibleByRecursive(nullptr, true);
    gm->ApplyAllChildGlobalZorderByRecursive(nullptr, 1);
}

TEST_F(NodeTreeTest, ExceptTagsKeepListedNodesButVisitTheirChildren) {
    // A popup with a row (tag 10) holding a button, and a title (tag 11).
    Node* popup = add(holder, "popup", 1);
    Node* row = add(popup, "row", 10);
    Node* button = add(row, "button", 12);
    Node* title = add(popup, "title", 11);

    gm->ApplyAllChildVisibleByRecursiveExceptTags(popup, {10}, false);
    EXPECT_TRUE(row->isVisible());
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(popup->isVisible());

    // Showing again with the popup's own tag listed leaves the popup as it is.
    visits.clear();
    gm->ApplyAllChildVisibleByRecursiveExceptTags(popup, {1, 11}, true);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(title->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(visits, (std::vector<std::pair<std::string, bool>>{{"button", true}, {"row", true}}));
    gm->ApplyAllChildVisibleByRecursiveExceptTags(nullptr, {}, true);
}

TEST_F(NodeTreeTest, ByTagChangesOnlyTaggedNodesAndNothingForAnEmptySet) {
    Node* popup = add(holder, "popup", 1);
    Node* row = add(popup, "row", 10);
    Node* deep = add(row, "deep", 20);
    Node* other = add(popup, "other", 30);

    gm->ApplyAllChildVisibleByTagRecursive(popup, false, std::set<int>{});
    EXPECT_TRUE(visits.empty());
    for (Node* n : {popup, row, deep, other}) EXPECT_TRUE(n->isVisible()) << n->name();

    // The match below an unlisted node is still reached.
    gm->ApplyAllChildVisibleByTagRecursive(popup, false, std::set<int>{20, 30});
    EXPECT_EQ(visits, (std::vector<std::pair<std::string, bool>>{{"deep", false}, {"other", false}}));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(row->isVisible());
    gm->ApplyAllChildVisibleByTagRecursive(nullptr, true, std::set<int>{1});
}

TEST_F(NodeTreeTest, RunningActionSearchFollowsOnlyTheFirstChildChain) {
    // root -> [first -> [firstFirst -> [deepest]], second -> [secondChild]]
    Node* root = add(holder, "root");
    Node* first = add(root, "first");
    Node* firstFirst = add(first, "firstFirst");
    Node* deepest = add(firstFirst, "deepest");
    Node* firstSecond = add(first, "firstSecond");
    Node* second = add(root, "second");
    Node* secondChild = add(second, "secondChild");

    struct Case {
        Node* runsOn;
        bool seen;
    };
    const Case cases[] = {
        {root, true},        {first, true},        {firstFirst, true}, {deepest, true},
        {firstSecond, false}, {second, false},     {secondChild, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runsOn->name());
        platform::Action* close = platform::act::wait(5.f);
        close->setTag(5585);
        c.runsOn->run(close);
        EXPECT_EQ(gm->FindRunningActionByTagRecursive(root, 5585), c.seen);
        EXPECT_FALSE(gm->FindRunningActionByTagRecursive(root, 5586));
        c.runsOn->stopActionsByTag(5585);
        EXPECT_FALSE(gm->FindRunningActionByTagRecursive(root, 5585));
    }

    // An action that has finished no longer counts.
    platform::Action* shortAction = platform::act::wait(0.05f);
    shortAction->setTag(200);
    firstFirst->run(shortAction);
    EXPECT_TRUE(gm->FindRunningActionByTagRecursive(root, 200));
    step(10);
    EXPECT_FALSE(gm->FindRunningActionByTagRecursive(root, 200));
    EXPECT_FALSE(gm->FindRunningActionByTagRecursive(nullptr, 200));
}

TEST_F(NodeTreeTest, FreeVisibilityWalkLeavesChildlessChildrenAlone) {
    Node* root = add(holder, "root");
    Node* leaf = add(root, "leaf");
    Node* mid = add(root, "mid");
    Node* midLeaf = add(mid, "midLeaf");
    Node* midInner = add(mid, "midInner");
    Node* innerLeaf = add(midInner, "innerLeaf");

    ::ApplyAllChildVisibleByRecursive(root, false);
    EXPECT_FALSE(root->isVisible());
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(mid->isVisible());
    EXPECT_TRUE(midLeaf->isVisible());
    EXPECT_FALSE(midInner->isVisible());
    EXPECT_TRUE(innerLeaf->isVisible());
    EXPECT_EQ(visits, (std::vector<std::pair<std::string, bool>>{
                          {"midInner", false}, {"mid", false}, {"root", false}}));

    // A childless node given as the root is itself set.
    ::ApplyAllChildVisibleByRecursive(leaf, false);
    EXPECT_FALSE(leaf->isVisible());
    ::ApplyAllChildVisibleByRecursive(nullptr, true);
}

TEST_F(NodeTreeTest, VisibilityWalksLeaveAButtonsPicturesAndTitleToItsLook) {
    // A popup with a button (tag 5) whose pictures and title are the button's own parts.
    Node* popup = add(holder, "popup", 1);
    platform::ui::PushButton* button = platform::ui::PushButton::create("a_bt_01.png", "a_bt_01.png", "",
                                                                         platform::ui::TextureSource::Frame);
    ASSERT_NE(button, nullptr);
    button->setTag(5);
    button->setTitleText("Start");
    popup->addChild(button);
    Node* check = add(button, "check");  // an ordinary child of the button
    platform::SpriteNode* normal = button->normalImageNode();
    platform::SpriteNode* pressed = button->pressedImageNode();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    ASSERT_NE(button->titleLabel(), nullptr);
    const bool pressedShown = pressed->isVisible();

    gm->ApplyAllChildVisibleByRecursiveExceptTags(popup, {}, false);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(check->isVisible());
    gm->ApplyAllChildVisibleByTagRecursive(popup, true, std::set<int>{5});
    gm->ApplyAllChildVisibleByRecursive(popup, true);
    gm->ApplyAllChildVisibleByRecursive(popup, false);
    gm->ApplyAllChildVisibleByRecursive(popup, true);
    // The look is untouched by every walk: the normal picture and the title show, the pressed
    // picture stays as the button left it.
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(pressed->isVisible(), pressedShown);
    EXPECT_TRUE(button->titleLabel()->isVisible());
    EXPECT_TRUE(check->isVisible());
}

}  // namespace
