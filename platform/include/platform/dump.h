#pragma once
// The node tree as text, for the runner's --dump-tree and for tests. One line per node, indented
// two spaces per depth, in child order:
//
//   Kind name="…" tag=T z=Z gz=G vis=V pos=(X,Y) scale=S rot=R op=O size=WxH <describe>
//        [tag 5585 sequence 1.20s at 0.35s] {touch swallow "widget"}
//
// (on one line). Kind is the node's type name; vis is its own flag (1/0); op its own opacity.
// Scale and rotation print one value when both axes agree, else (x,y). Then the node's own
// description (frame, text, skeleton tracks …), its running actions in run order (tag, kind,
// duration or "forever", elapsed time) and the listeners bound to it in priority order (touch,
// then key, then custom; "swallow" and "off" for a disabled one). Floats print with two decimals,
// -0.00 as 0.00, so dumps compare as text.
//
// withInternals adds the anchor, skew, colour, displayed opacity, running/paused flags, the
// reference count, the serial and per-action step counts; those lines are for reading, not for
// golden texts (serials differ from run to run).
#include <string>

namespace platform {

class Node;

std::string dumpTree(const Node* root, bool withInternals = false);

}  // namespace platform
