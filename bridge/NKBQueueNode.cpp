#include "bridge/NKBQueueNode.h"

NKBQueueNode::~NKBQueueNode() {
    // Left to the default destructor, each node would free its successor from inside its own
    // destructor: one stack frame per node, enough to overflow the stack on a long queue.
    std::unique_ptr<NKBQueueNode> rest = releaseNext();
    while (rest) {
        rest = rest->releaseNext();
    }
}
