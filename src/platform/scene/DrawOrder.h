#pragma once

#include <vector>

namespace lumika {

class GameObject;
class Scene;

// The active objects in the order they are drawn: hierarchy order, except that the subtree of
// a canvas with the draw-on-top flag is drawn after everything else (by sorting order, then
// hierarchy order). The last object drawn is the top-most one.
std::vector<GameObject*> DrawOrder(const Scene& scene);
// The same order within one subtree (a camera's view): the root and its active descendants.
std::vector<GameObject*> DrawOrder(GameObject& root);

}  // namespace lumika
