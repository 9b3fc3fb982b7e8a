#pragma once
// The runner's picture of the running program as one JSON object:
// {"time", "scene": NODE, "store": {key: value}, "game": {...}, "hostCalls": [...]}.
// "hostCalls" lists the calls into the scripted host since the last dump,
// [{"method": "showFSAds", "args": [2]}, ...].
//
// NODE holds what the node holds (pos, anchor, size, scale in its parent's
// engine coordinates) and "box": its drawn bounding box after every parent's
// transform, in top-left design coordinates, so a script can tap its centre.
#include <string>

namespace eng {
class Node;
}

namespace runner {

// The JSON text of the dump of `scene` (nullptr gives "scene": null).
std::string dumpState(eng::Node* scene);

// The type name shown for a node: its class without the engine's namespace.
std::string nodeTypeName(const eng::Node& node);

}  // namespace runner
