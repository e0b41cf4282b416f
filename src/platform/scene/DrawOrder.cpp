/*
 * Flattens a hierarchy into a draw list in two stages. Visit walks depth first, adding active
 * objects to the current layer and opening a new layer at each canvas that overrides sorting;
 * Flatten then sorts those layers and appends them to the base.
 */
#include "platform/scene/DrawOrder.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace lumika {

namespace {

struct Layer {
    int sortingOrder = 0;
    std::vector<GameObject*> objects;
};

// An inactive object ends the walk, so its descendants are left out whatever their own flags say.
void Visit(GameObject* object, Layer& current, std::vector<Layer>& layers) {
    if (!object->ActiveSelf()) {
        return;
    }
    if (object->canvas && object->canvas->overrideSorting) {
        Layer own{object->canvas->sortingOrder, {}};
        own.objects.push_back(object);
        // Nested layers are collected apart so that `own` enters the list before them; with equal
        // sorting orders the parent canvas then stays beneath the nested one.
        std::vector<Layer> nested;
        for (GameObject* child : object->Children()) {
            Visit(child, own, nested);
        }
        layers.push_back(std::move(own));
        for (auto& n : nested) {
            layers.push_back(std::move(n));
        }
        return;
    }
    current.objects.push_back(object);
    for (GameObject* child : object->Children()) {
        Visit(child, current, layers);
    }
}

std::vector<GameObject*> Flatten(Layer base, std::vector<Layer> onTop) {
    // The sort must be stable to keep hierarchy order among equals: orders 5, 1, 5 become 1, first
    // 5, second 5. The base takes no part, so even a negative order is drawn above it.
    std::stable_sort(onTop.begin(), onTop.end(), [](const Layer& a, const Layer& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    std::vector<GameObject*> out = std::move(base.objects);
    for (auto& layer : onTop) {
        out.insert(out.end(), layer.objects.begin(), layer.objects.end());
    }
    return out;
}

}  // namespace

std::vector<GameObject*> DrawOrder(const Scene& scene) {
    Layer base;
    std::vector<Layer> onTop;
    for (GameObject* root : scene.Roots()) {
        Visit(root, base, onTop);
    }
    return Flatten(std::move(base), std::move(onTop));
}

std::vector<GameObject*> DrawOrder(GameObject& root) {
    Layer base;
    std::vector<Layer> onTop;
    Visit(&root, base, onTop);
    return Flatten(std::move(base), std::move(onTop));
}

}  // namespace lumika
