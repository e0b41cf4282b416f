// Which parts of the output the desktop game draws again, from two frames' lists of what they
// draw: items of made-up looks, no pixels.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "hosts/desktop/SdlDrawList.h"
#include "platform/scene/GameObject.h"

namespace lumika {
namespace {

// CompareDrawLists takes the list on screen and the next one, and gives the first changed index
// and the areas to draw again. The test feeds it the same list, a moved item, an item that jumps
// to the end, and two halves swapped. Items sit 20 apart and are 10 wide, so an area around one
// need not touch its neighbours.
TEST(DrawListTest, ChangedItemsAndOrderTurnedRoundAreRedrawn) {
    GameObject a("A"), b("B"), c("C"), d("D");
    const auto item = [](const GameObject& o, float x) {
        DrawItem i;
        i.object = &o;
        i.rect = {x, 0, 10, 10};
        return i;
    };
    const auto covers = [](const DrawListChange& change, const DrawItem& i) {
        const SDL_Rect want = i.Bounds();
        for (const SDL_Rect& area : change.areas) {
            SDL_Rect both;
            // The overlap must be as large as the item itself, so one single area has to hold it
            // whole; two areas with half each do not count.
            if (SDL_IntersectRect(&area, &want, &both) == SDL_TRUE && both.w == want.w &&
                both.h == want.h) {
                return true;
            }
        }
        return false;
    };
    const std::vector<DrawItem> shown{item(a, 0), item(b, 20), item(c, 40), item(d, 60)};
    {
        SCOPED_TRACE("the same list");
        const DrawListChange change = CompareDrawLists(shown, shown, 0);
        // A first changed index equal to the list's length means that nothing changed.
        EXPECT_EQ(change.firstChanged, shown.size());
        EXPECT_TRUE(change.areas.empty());
    }
    {
        SCOPED_TRACE("one item moved: its old and new place");
        std::vector<DrawItem> next = shown;
        // The item goes from x 40 to x 100. Its old place must be redrawn to clear it, its new one
        // to show it.
        next[2].rect.x = 100;
        const DrawListChange change = CompareDrawLists(shown, next, 0);
        EXPECT_EQ(change.firstChanged, 2u);
        EXPECT_TRUE(covers(change, shown[2]));
        EXPECT_TRUE(covers(change, next[2]));
        EXPECT_FALSE(covers(change, shown[0]));
    }
    {
        SCOPED_TRACE("one item gone, one come");
        const std::vector<DrawItem> next{item(a, 0), item(c, 40), item(d, 60), item(b, 200)};
        const DrawListChange change = CompareDrawLists(shown, next, 0);
        EXPECT_TRUE(covers(change, shown[1]));
        EXPECT_TRUE(covers(change, next[3]));
    }
    {
        // B still follows A and D still follows C, yet B and D changed places: one of each
        // pair that turned round must be drawn again.
        SCOPED_TRACE("the order turned round with every look the same");
        const std::vector<DrawItem> next{shown[2], shown[3], shown[0], shown[1]};
        const DrawListChange change = CompareDrawLists(shown, next, 0);
        // The indexes are those in shown. The pair 0 and 2 is A and C: A was drawn before C and
        // now comes after it.
        for (const auto& [first, second] : {std::pair{0, 2}, {0, 3}, {1, 2}, {1, 3}}) {
            EXPECT_TRUE(covers(change, shown[first]) || covers(change, shown[second]))
                << first << " and " << second;
        }
    }
}

TEST(DrawListTest, RegionsGrowOverScaledItemsTheyReachInto) {
    GameObject o("O");
    DrawItem scaled;  // a 40-pixel texture drawn at 60: SDL scales it
    scaled.object = &o;
    scaled.kind = DrawItem::Kind::Copy;
    scaled.textureWidth = scaled.textureHeight = 40;
    scaled.rect = {100, 100, 60, 60};
    DrawItem exact = scaled;  // drawn at its own size
    // Both items belong to the same object, so the part number tells them apart.
    exact.part = 1;
    exact.rect = {300, 100, 40, 40};
    const std::vector<DrawItem> items{scaled, exact};
    const auto regions = [&](SDL_Rect area) { return RedrawRegions({area}, items, 0, 640, 480); };
    const auto contains = [](const SDL_Rect& outer, const SDL_Rect& inner) {
        SDL_Rect both;
        return SDL_IntersectRect(&outer, &inner, &both) == SDL_TRUE && both.w == inner.w &&
               both.h == inner.h;
    };
    {
        SCOPED_TRACE("a corner of the scaled item");
        // The area spans 150 to 170 and the scaled item 100 to 160, so they overlap in a corner.
        // The region must then take in the whole item.
        const auto out = regions({150, 150, 20, 20});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(contains(out[0], scaled.Bounds()));
    }
    {
        SCOPED_TRACE("a corner of the item at its own size");
        const auto out = regions({330, 130, 20, 20});
        ASSERT_EQ(out.size(), 1u);
        // An item at its own size does not widen the region, which stays 20 wide although it cuts
        // through the item.
        EXPECT_EQ(out[0].w, 20);
    }
    {
        SCOPED_TRACE("two areas that meet become one, off the output is dropped");
        const auto out = RedrawRegions({{400, 300, 50, 50}, {440, 340, 50, 50}, {700, 10, 5, 5}},
                                       items, 0, 640, 480);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].x, 400);
        // The first two areas span 400 to 450 and 440 to 490, so together they are 90 wide. The
        // third starts at x 700, beyond the output's 640.
        EXPECT_EQ(out[0].w, 90);
    }
}

}  // namespace
}  // namespace lumika
