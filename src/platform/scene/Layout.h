#pragma once

namespace lumika {

class Scene;

// Fits every active scale-to-fit element to its parent and places the children of every
// active grid, horizontal and vertical layout group, parents first, the way the UI's layout
// pass does before drawing. Cheap enough to run every frame.
void ApplyLayout(const Scene& scene);

}  // namespace lumika
