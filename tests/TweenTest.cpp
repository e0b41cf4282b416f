// How animator flags look on screen: the tweens the desktop game draws.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Tween.h"

namespace lumika {
namespace {

class TweenTest : public ::testing::Test {
protected:
    void Load(const char* tweens) {
        const auto doc = nlohmann::json::parse(std::string(R"({"objects":[{"name":"Box",
            "animator":{"flags":{"Wrong":false,"Done":false,"Next":false},"tweens":)") +
                                               tweens + "}}]}");
        SceneLoader(registry_, {}).LoadJson(doc, "tweens.json", scene_);
        box_ = scene_.Find("Box");
    }
    TweenPose At(double now) {
        player_.Observe(scene_, now);
        return player_.PoseOf(*box_, now);
    }

    ComponentRegistry registry_;
    Scene scene_;
    GameObject* box_ = nullptr;
    TweenPlayer player_;
};

TEST_F(TweenTest, FadeRestsAtItsStartAndPlaysFromTheMomentItsFlagTurnsOn) {
    Load(R"([{"on":"Done","kind":"fade","from":0,"to":1,"duration":0.4},
             {"on":"Next","kind":"fade","from":1,"to":0,"duration":0.4}])");
    EXPECT_FLOAT_EQ(At(1.0).alpha, 0);
    box_->animator->SetBool("Done", true);
    EXPECT_FLOAT_EQ(At(2.0).alpha, 0);
    EXPECT_GT(At(2.2).alpha, 0.5f);
    EXPECT_FLOAT_EQ(At(2.5).alpha, 1);
    // The flag that came on last decides while both are on.
    box_->animator->SetBool("Next", true);
    EXPECT_FLOAT_EQ(At(3.0).alpha, 1);
    EXPECT_FLOAT_EQ(At(3.5).alpha, 0);
}

TEST_F(TweenTest, ShakeMovesSidewaysOnlyWhileItPlays) {
    Load(R"([{"on":"Wrong","kind":"shake","duration":0.5,"amplitude":30,"frequency":8}])");
    EXPECT_EQ(At(0).offset, (Vec2{0, 0}));
    box_->animator->SetBool("Wrong", true);
    At(1.0);
    EXPECT_NE(At(1.03).offset.x, 0);
    EXPECT_LE(std::abs(At(1.03).offset.x), 30);
    EXPECT_EQ(At(1.03).offset.y, 0);
    EXPECT_EQ(At(2.0).offset, (Vec2{0, 0}));
}

TEST_F(TweenTest, AppearingObjectsPlayTheirActiveTweens) {
    Load(R"([{"kind":"scale","from":0,"to":1,"duration":0.2,"delay":0.1},
             {"kind":"move","offset":[0,-500],"duration":0.5}])");
    box_->SetActive(false);
    At(0);
    box_->SetActive(true);
    const TweenPose start = At(5.0);
    EXPECT_FLOAT_EQ(start.scale, 0);
    EXPECT_EQ(start.offset, (Vec2{0, -500}));
    const TweenPose settled = At(6.0);
    EXPECT_FLOAT_EQ(settled.scale, 1);
    EXPECT_EQ(settled.offset, (Vec2{0, 0}));
}

// A pointing hand taps over and over: out to the far end and back, once a cycle, for as long
// as it is shown, and still at its laid-out place while it is not.
TEST_F(TweenTest, BobGoesToItsFarEndAndBackEveryCycle) {
    Load(R"([{"on":"Next","kind":"bob","offset":[0,-40],"frequency":2}])");
    EXPECT_EQ(At(0.3).offset, (Vec2{0, 0}));
    box_->animator->SetBool("Next", true);
    At(10.0);
    EXPECT_NEAR(At(10.25).offset.y, -40, 1e-3);  // half a cycle: the far end
    EXPECT_NEAR(At(10.5).offset.y, 0, 1e-3);     // back
    EXPECT_NEAR(At(20.25).offset.y, -40, 1e-3);  // and still going
    EXPECT_EQ(At(20.25).offset.x, 0);
}

TEST_F(TweenTest, UnknownKindOrKeyIsALoadError) {
    EXPECT_THROW(Load(R"([{"kind":"wobble"}])"), std::exception);
    EXPECT_THROW(Load(R"([{"kind":"fade","durration":1}])"), std::exception);
}

}  // namespace
}  // namespace lumika
