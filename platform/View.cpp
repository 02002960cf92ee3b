/*
 * Maintains the view tree's links. A parent owns its subviews through shared pointers, kept bottom
 * to top. Each subview keeps a raw pointer back to its parent, which addSubview sets and which
 * removeFromSuperview or the parent's destructor clears.
 */
#include "platform/View.h"

#include <algorithm>

namespace platform {

View::View(Rect frame) : frame_(frame) {}

View::~View() {
    // Subviews that other owners keep alive must not point at a destroyed parent.
    for (const auto& subview : subviews_) {
        subview->superview_ = nullptr;
    }
}

void View::addSubview(std::shared_ptr<View> view) {
    if (!view || view.get() == this) {
        return;
    }
    // Detaching first keeps a view in one list only, so re-adding it to the same parent lands it
    // at the end, which is the top.
    view->removeFromSuperview();
    view->superview_ = this;
    subviews_.push_back(std::move(view));
}

void View::removeFromSuperview() {
    View* const parent = superview_;
    if (parent == nullptr) {
        return;
    }
    superview_ = nullptr;
    auto& siblings = parent->subviews_;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const auto& sibling) { return sibling.get() == this; });
    if (found != siblings.end()) {
        // Keep this view alive until the parent's list is consistent again.
        const std::shared_ptr<View> self = std::move(*found);
        siblings.erase(found);
    }
}

void View::drawRect(Rect /*dirty*/) {
    ++drawCount_;
}

void View::touchesBegan(const std::vector<Touch>& /*touches*/) {}
void View::touchesMoved(const std::vector<Touch>& /*touches*/) {}
void View::touchesEnded(const std::vector<Touch>& /*touches*/) {}
void View::touchesCancelled(const std::vector<Touch>& /*touches*/) {}

}  // namespace platform
