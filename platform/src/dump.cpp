/*
 * Builds a text picture of a node tree, one line per node, indented two spaces per level. dumpTree
 * groups the event listeners by node once, then walks the tree with its own stack and has nodeLine
 * write each line; nodeLine looks up the node's actions itself and takes its listeners from that
 * map. Names and descriptions go through escaped, so a line break inside one cannot split a node's
 * line. Without a Runtime the lines still carry the node's own fields, but no actions or
 * listeners.
 */
#include "platform/dump.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/action.h"
#include "platform/action_runner.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace platform {
namespace {

// Two decimals; -0.00 prints as 0.00 and non-finite values print the same on every library.
std::string fixed(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // Small negatives end up here as well: -0.004 rounds to "-0.00", which a test of v against
    // zero would miss.
    if (s == "-0.00") s = "0.00";
    return s;
}

std::string pair(double a, double b) { return "(" + fixed(a) + "," + fixed(b) + ")"; }

// Bytes below 0x20 and 0x7f as escapes; quotes and backslashes too when quoting.
std::string escaped(const std::string& raw, bool quoting) {
    std::string out;
    out.reserve(raw.size());
    // The unsigned type matters: as a signed char, UTF-8 bytes from 0x80 up would be negative,
    // pass the c < 0x20 test and be escaped.
    for (unsigned char c : raw) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else if (quoting && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

using ListenerMap = std::unordered_map<const Node*, std::vector<EventListener*>>;

// The listeners bound to each node of the running scene, in priority order: touch, key, custom.
ListenerMap listenersByNode() {
    ListenerMap out;
    InputRouter& input = Runtime::instance().input();
    for (ListenerType t : {ListenerType::TouchOneByOne, ListenerType::Keyboard, ListenerType::Custom}) {
        for (EventListener* l : input.orderedListeners(t)) {
            // Listeners without a node have no line to appear on and are left out.
            if (l->node()) out[l->node()].push_back(l);
        }
    }
    return out;
}

// The casts rely on type() naming the real class. A disabled touch listener that swallows touches
// and has the debug name hud gives {touch swallow off "hud"}.
std::string describeListener(const EventListener* l) {
    std::string s = "{";
    switch (l->type()) {
        case ListenerType::TouchOneByOne:
            s += "touch";
            if (static_cast<const TouchListener*>(l)->isSwallowTouches()) s += " swallow";
            break;
        case ListenerType::Keyboard:
            s += "key";
            break;
        case ListenerType::Custom:
            s += "custom \"" + escaped(static_cast<const CustomListener*>(l)->eventName(), true) + "\"";
            break;
    }
    if (!l->isEnabled()) s += " off";
    if (!l->debugName().empty()) s += " \"" + escaped(l->debugName(), true) + "\"";
    s += "}";
    return s;
}

std::string describeAction(const Action* a, bool withInternals) {
    const double d = a->duration();
    std::string s = "[tag " + std::to_string(a->tag()) + " " + escaped(a->kindName(), false) + " ";
    // An infinite duration has no useful number; a finite one gives, for example, "1.50s at
    // 0.50s".
    s += std::isinf(d) ? std::string("forever") : fixed(d) + "s";
    s += " at " + fixed(a->elapsed()) + "s";
    if (withInternals) s += " steps " + std::to_string(a->steps());
    s += "]";
    return s;
}

std::string nodeLine(const Node* n, bool withInternals, const ListenerMap* listeners) {
    std::string s = escaped(n->typeName(), false);
    s += " name=\"" + escaped(n->name(), true) + "\"";
    s += " tag=" + std::to_string(n->tag());
    s += " z=" + std::to_string(n->localZOrder());
    s += " gz=" + fixed(n->globalZOrder());
    s += std::string(" vis=") + (n->isVisible() ? "1" : "0");
    s += " pos=" + pair(n->position().x, n->position().y);
    // One number when both axes agree, a pair otherwise. The raw values are compared, not the
    // rounded ones, so 1.001 and 1.002 print as (1.00,1.00), which still shows that they differ.
    s += " scale=" + (n->scaleX() == n->scaleY() ? fixed(n->scaleX()) : pair(n->scaleX(), n->scaleY()));
    s += " rot=" + (n->rotationSkewX() == n->rotationSkewY()
                        ? fixed(n->rotationSkewX())
                        : pair(n->rotationSkewX(), n->rotationSkewY()));
    s += " op=" + std::to_string(static_cast<int>(n->opacity()));
    s += " size=" + fixed(n->contentSize().width) + "x" + fixed(n->contentSize().height);
    if (withInternals) {
        const Color3B c = n->color();
        s += " anchor=" + pair(n->anchorPoint().x, n->anchorPoint().y);
        if (n->isIgnoreAnchorForPosition()) s += " ignoreAnchor";
        s += " skew=" + pair(n->skewX(), n->skewY());
        s += " color=(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
        s += " dop=" + std::to_string(static_cast<int>(n->displayedOpacity()));
        s += std::string(" running=") + (n->isRunning() ? "1" : "0");
        s += std::string(" paused=") + (n->isPaused() ? "1" : "0");
        s += " refs=" + std::to_string(n->referenceCount());
        s += " serial=" + std::to_string(n->serial());
    }
    const std::string extra = n->describe();
    // Not quoted here, so quotes and backslashes in the description stay as they are; only control
    // bytes are escaped.
    if (!extra.empty()) s += " " + escaped(extra, false);
    if (Runtime::exists()) {
        for (const Action* a : Runtime::instance().actions().actionsOf(n)) {
            s += " " + describeAction(a, withInternals);
        }
    }
    if (listeners) {
        // Most lookups may miss: a node without listeners has no entry, and find adds none.
        auto it = listeners->find(n);
        if (it != listeners->end()) {
            for (const EventListener* l : it->second) s += " " + describeListener(l);
        }
    }
    return s;
}

}  // namespace

std::string dumpTree(const Node* root, bool withInternals) {
    if (!root) {
        log("dumpTree: no root node");
        return std::string();
    }
    ListenerMap listeners;
    if (Runtime::exists()) listeners = listenersByNode();
    std::string out;
    // Depth-first in child order, without recursion (trees may be deep).
    std::vector<std::pair<const Node*, std::size_t>> stack{{root, 0}};
    while (!stack.empty()) {
        // Copied out of the stack, because pop_back destroys the element and the pushes below may
        // move the storage.
        const auto [node, depth] = stack.back();
        stack.pop_back();
        out.append(depth * 2, ' ');
        out += nodeLine(node, withInternals, Runtime::exists() ? &listeners : nullptr);
        out += '\n';
        const std::vector<Node*>& kids = node->children();
        // Pushed last to first so that the first child is popped first: for children A and B, B
        // goes on before A, and A's whole subtree is printed before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(*it, depth + 1);
    }
    return out;
}

}  // namespace platform
