#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

// A rectangular area of the user interface with subviews. Views are owned through
// std::shared_ptr: a parent holds its subviews, a subview knows its parent without owning it.
// Main thread only.
class View : public std::enable_shared_from_this<View> {
  public:
    // A touch, in the view's own coordinates.
    struct Touch {
        Point location;
    };

    explicit View(Rect frame = {});
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    // The subviews lose their parent; the view's own parent has already let it go.
    virtual ~View();

    // The view's rectangle in its parent's coordinates.
    Rect frame() const { return frame_; }
    void setFrame(Rect frame) { frame_ = frame; }

    // The view's own rectangle: origin 0, the frame's size.
    Rect bounds() const { return {0, 0, frame_.width, frame_.height}; }

    // Adds the view on top of the subviews and holds it. A view that has a parent is moved
    // from it; adding a view to its own parent again moves it to the top. Adding a null view or
    // the view itself does nothing.
    void addSubview(std::shared_ptr<View> view);

    // Takes the view out of its parent, which lets it go. Without a parent, nothing.
    void removeFromSuperview();

    // The subviews, bottom first.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }

    // The parent, or null.
    View* superview() const { return superview_; }

    // Draws the view's content into the dirty rectangle. The base stands in for drawing the
    // background and text by counting the draws.
    virtual void drawRect(Rect dirty);

    // Draws the whole view now: drawRect with the bounds.
    void display() { drawRect(bounds()); }

    // Number of base draws so far.
    size_t drawCount() const { return drawCount_; }

    // The phases of a touch on the view. The base does nothing; text inputs place the caret.
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);

  private:
    Rect frame_;
    std::vector<std::shared_ptr<View>> subviews_;
    View* superview_ = nullptr;
    size_t drawCount_ = 0;
};

}  // namespace platform
