// Node-tree walks of the root game layer. The finders go depth first and stop at the first match;
// the setters visit the whole subtree, a node's children (in child order) before the node itself.
// The visibility setters skip a widget's own parts (a button's pictures and title), whose
// visibility is the widget's look.
#include <algorithm>

#include "app/GameManager.h"
#include "platform/node.h"

using platform::Node;

namespace {

// Children may be removed by a setter's side effects (a virtual setVisible of a widget); walk a
// retained snapshot so the loop never reads a freed node.
std::vector<platform::Ref<Node>> childSnapshot(const Node* node) {
    std::vector<platform::Ref<Node>> kids;
    kids.reserve(node->childCount());
    for (Node* c : node->children()) kids.emplace_back(c);
    return kids;
}

Node* findByTagBelow(const Node* node, int tag);

Node* findByTag(Node* node, int tag) {
    if (!node) return nullptr;
    if (node->tag() == tag) return node;
    return findByTagBelow(node, tag);
}

// The node's first direct child with the tag, else the first match in each child's subtree.
Node* findByTagBelow(const Node* node, int tag) {
    if (Node* direct = node->childByTag(tag)) return direct;
    for (Node* c : node->children()) {
        if (Node* found = findByTag(c, tag)) return found;
    }
    return nullptr;
}

Node* findByNameBelow(const Node* node, const std::string& name);

Node* findByName(Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->name() == name) return node;
    return findByNameBelow(node, name);
}

Node* findByNameBelow(const Node* node, const std::string& name) {
    if (Node* direct = node->childByName(name)) return direct;
    for (Node* c : node->children()) {
        if (Node* found = findByName(c, name)) return found;
    }
    return nullptr;
}

void collectByName(Node* node, const std::string& name, std::vector<Node*>& found) {
    if (!node) return;
    if (node->name() == name) found.push_back(node);
    for (Node* c : node->children()) collectByName(c, name, found);
}

void setVisibleTree(Node* node, bool visible) {
    if (!node) return;
    for (auto& c : childSnapshot(node)) {
        if (!c->isWidgetPart()) setVisibleTree(c.get(), visible);
    }
    node->setVisible(visible);
}

void setGlobalZTree(Node* node, float globalZ) {
    if (!node) return;
    for (auto& c : childSnapshot(node)) setGlobalZTree(c.get(), globalZ);
    node->setGlobalZOrder(globalZ);
}

void setVisibleTreeExcept(Node* node, const std::vector<int>& exceptTags, bool visible) {
    if (!node) return;
    for (auto& c : childSnapshot(node)) {
        if (!c->isWidgetPart()) setVisibleTreeExcept(c.get(), exceptTags, visible);
    }
    if (std::find(exceptTags.begin(), exceptTags.end(), node->tag()) == exceptTags.end()) {
        node->setVisible(visible);
    }
}

void setVisibleTreeOnly(Node* node, bool visible, const std::set<int>& tags) {
    if (!node) return;
    for (auto& c : childSnapshot(node)) {
        if (!c->isWidgetPart()) setVisibleTreeOnly(c.get(), visible, tags);
    }
    if (tags.count(node->tag()) != 0) node->setVisible(visible);
}

}  // namespace

Node* GameManager::FindChildByTagRecursive(Node* node, int tag) { return findByTag(node, tag); }

Node* GameManager::FindChildByTagRecursive(int tag) { return findByTagBelow(this, tag); }

Node* GameManager::FindChildByNameRecursive(Node* node, const std::string& name) {
    return findByName(node, name);
}

Node* GameManager::FindChildByNameRecursive(const std::string& name) {
    return findByNameBelow(this, name);
}

void GameManager::FindChildByNameRecursive(Node* node, const std::string& name,
                                           std::vector<Node*>& found) {
    collectByName(node, name, found);
}

void GameManager::ApplyAllChildVisibleByRecursive(Node* node, bool visible) {
    setVisibleTree(node, visible);
}

void GameManager::ApplyAllChildGlobalZorderByRecursive(Node* node, int globalZ) {
    setGlobalZTree(node, static_cast<float>(globalZ));
}

void GameManager::ApplyAllChildVisibleByRecursiveExceptTags(Node* node, std::vector<int> exceptTags,
                                                            bool visible) {
    setVisibleTreeExcept(node, exceptTags, visible);
}

void GameManager::ApplyAllChildVisibleByTagRecursive(Node* node, bool visible, const std::set<int>& tags) {
    if (tags.empty()) return;
    setVisibleTreeOnly(node, visible, tags);
}

bool GameManager::FindRunningActionByTagRecursive(Node* node, int tag) {
    // Only the node and its chain of first children are tested: a popup's show and close actions
    // run on its root or down its first-child chain.
    while (node) {
        if (node->runningActionCountByTag(tag) > 0) return true;
        if (node->childCount() == 0) return false;
        Node* first = node->children().front();
        if (first->runningActionCountByTag(tag) > 0) return true;
        node = first;
    }
    return false;
}

Node* FindChildByTagRecursive(Node* node, int tag) { return findByTag(node, tag); }

void ApplyAllChildVisibleByRecursive(Node* node, bool visible) {
    if (!node) return;
    for (auto& c : childSnapshot(node)) {
        if (c->childCount() > 0) ApplyAllChildVisibleByRecursive(c.get(), visible);
    }
    node->setVisible(visible);
}
