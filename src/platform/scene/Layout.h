#pragma once

namespace lumika {

class Scene;

// Places the children of every active grid and horizontal layout group, parents first, the way
// the UI's layout pass does before drawing. Cheap enough to run every frame.
void ApplyLayout(const Scene& scene);

}  // namespace lumika
