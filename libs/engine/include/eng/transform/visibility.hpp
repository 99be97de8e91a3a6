#pragma once
// Visibility: Inherited (the default, follows the parent; a root is visible), Hidden or Visible.
// InheritedVisibility is the computed result (in PostUpdate, after transform propagation); a
// hidden parent hides its Inherited children but a Visible child still shows.

namespace eng {

enum class Visibility { Inherited, Hidden, Visible };

struct InheritedVisibility {
    bool visible = true;
    friend bool operator==(const InheritedVisibility&, const InheritedVisibility&) = default;
};

} // namespace eng
