#pragma once

#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class GameObject;
class SceneBinder;

// The player's own analytics identifier, "Custom_user_id": six Latin letters of random case
// and the moment it was made, registered with both analytics services once they are ready.
class CustomUserId : public FeatureUnit {
public:
    explicit CustomUserId(Component& owner);
    static void Describe(UnitTable<CustomUserId>& table);
    void Bind(SceneBinder& binder);

    // On the first frame: waits for analytics, then keeps the saved identifier, takes over
    // the earlier version's, or makes one.
    void Start();
    void Generate_custom_user_id();

    std::vector<std::string> AlphabetEN;  // the identifier's letters
    GameObject* AnalyticsObject = nullptr;

private:
    Sequence SetCustomUserIdSequence();
};

}  // namespace lumika
