// The engine's scene layer on small scenes built in memory: rect transforms, layout groups,
// draw order, hit testing, button bindings and load errors.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Errors.h"
#include "platform/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DrawOrder.h"
#include "platform/scene/Layout.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace lumika {
namespace {

using nlohmann::json;

// A component with one operation and one checked field that drives two scene elements by
// name.
class Probe : public Component {
public:
    void Bind(SceneBinder& binder) override {
        title = binder.TextOf("ProbeTitle");
        panel = binder.Object("ProbePanel");
        if (Pressed < 0) {
            binder.Problem("Pressed", "must not be negative");
        }
    }
    void Press(int value) { Pressed = value; }

    int Pressed = 0;
    Text* title = nullptr;
    GameObject* panel = nullptr;
};

// The object that carries the Probe, with the two elements it binds.
json ProbeHolder() {
    return {{"name", "Game"},
            {"components", {{"Probe", json::object()}}},
            {"children",
             {{{"name", "ProbeTitle"}, {"text", {{"text", "Лумика"}}}}, {{"name", "ProbePanel"}}}}};
}

// An element at (x, y) of its parent's lower-left corner, w x h big.
json Box(const std::string& name, float x, float y, float w, float h) {
    return {{"name", name},
            {"rect",
             {{"anchorMin", {0, 0}},
              {"anchorMax", {0, 0}},
              {"pivot", {0, 0}},
              {"pos", {x, y}},
              {"size", {w, h}}}}};
}

json Stretched(const std::string& name) {
    return {{"name", name},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}}};
}

json WithButton(json object, const std::string& onClick) {
    object["image"] = json::object();
    object["button"] = {{"onClick", onClick}};
    return object;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

void ExpectVec(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        registry_.Register(ComponentTypeBuilder<Probe>("Probe")
                               .Operation("Press", &Probe::Press)
                               .Field("Pressed", &Probe::Pressed)
                               .Build());
    }
    // The root size is engine-wide; leave it as the other tests expect it.
    ~SceneTest() override { RectTransform::SetRootSize(rootSize_); }

    // Loads the objects into a fresh scene on a 1000 x 2000 canvas; "tile" is the one sprite.
    Scene& Load(json objects, const SceneLoader::FieldOverrides& overrides = {}) {
        const json document = {{"canvas", {{"referenceWidth", 1000}, {"referenceHeight", 2000}}},
                               {"objects", std::move(objects)}};
        scene_ = std::make_unique<Scene>();
        SceneLoader loader(registry_, [](std::string_view sprite) { return sprite == "tile"; });
        loader.LoadJson(document, "test-scene.json", *scene_, overrides);
        return *scene_;
    }

    GameObject& Object(const std::string& name) {
        GameObject* object = scene_->Find(name);
        if (object == nullptr) {
            throw std::runtime_error("no object " + name);
        }
        return *object;
    }
    Rect WorldRect(const std::string& name) { return Object(name).rectTransform().WorldRect(); }
    Probe& probe() { return *scene_->FindComponent<Probe>(); }

    ComponentRegistry registry_;
    std::unique_ptr<Scene> scene_;
    Vec2 rootSize_ = RectTransform::RootSize();
};

// A 400 x 300 panel with its pivot in the middle, at (300, 350); unscaled, its lower-left
// corner is at (100, 200).
json PanelWith(json childRect, Vec2 scale = {1, 1}) {
    json panel = {{"name", "Panel"},
                  {"rect",
                   {{"anchorMin", {0, 0}},
                    {"anchorMax", {0, 0}},
                    {"pivot", {0.5, 0.5}},
                    {"pos", {300, 350}},
                    {"size", {400, 300}},
                    {"scale", {scale.x, scale.y}}}}};
    panel["children"] = {{{"name", "Child"}, {"rect", std::move(childRect)}}};
    return json::array({panel});
}

struct RectCase {
    const char* label;
    json rect;
    Rect local;  // relative to the child's pivot
    Rect world;
    Vec2 panelScale{1, 1};
};

TEST_F(SceneTest, RectFollowsAnchorsPivotAndSize) {
    const RectCase cases[] = {
        {"fixed size at the centre",
         {{"size", {100, 50}}},
         {-50, -25, 100, 50},
         {250, 325, 100, 50}},
        {"stretched with an inset",
         {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {-20, -40}}},
         {-190, -130, 380, 260},
         {110, 220, 380, 260}},
        {"top-right corner, pivot on the corner",
         {{"anchorMin", {1, 1}},
          {"anchorMax", {1, 1}},
          {"pivot", {1, 1}},
          {"pos", {-10, -5}},
          {"size", {80, 60}}},
         {-80, -60, 80, 60},
         {410, 435, 80, 60}},
        {"bar along the top",
         {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"size", {0, 50}}},
         {-200, -50, 400, 50},
         {100, 450, 400, 50}},
        {"part of the parent, pivot lower-left",
         {{"anchorMin", {0.25, 0}},
          {"anchorMax", {0.75, 0.5}},
          {"pivot", {0, 0}},
          {"pos", {5, 10}},
          {"size", {10, 0}}},
         {0, 0, 210, 150},
         {205, 210, 210, 150}},
        {"part of the parent, pivot upper-right",
         {{"anchorMin", {0.25, 0}},
          {"anchorMax", {0.75, 0.5}},
          {"pivot", {1, 1}},
          {"pos", {5, 10}},
          {"size", {10, 0}}},
         {-210, -150, 210, 150},
         {195, 210, 210, 150}},
        {"scaled about its pivot",
         {{"size", {100, 50}}, {"scale", {2, 0.5}}},
         {-50, -25, 100, 50},
         {200, 337.5, 200, 25}},
        {"in a parent scaled twice",
         {{"pos", {10, 20}}, {"size", {100, 50}}},
         {-50, -25, 100, 50},
         {220, 340, 200, 100},
         {2, 2}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.label);
        Load(PanelWith(c.rect, c.panelScale));
        ExpectRect(Object("Child").rectTransform().rect(), c.local);
        ExpectRect(WorldRect("Child"), c.world);
    }
}

struct OffsetCase {
    const char* label;
    json rect;
    bool setMin;  // else SetOffsetMax
    Vec2 value;
    Rect world;
};

TEST_F(SceneTest, OffsetSettersMoveOneCornerAndKeepTheOther) {
    const json stretched = {{"anchorMin", {0, 0}},
                            {"anchorMax", {1, 1}},
                            {"pivot", {0.25, 0.75}},
                            {"size", {-20, -40}}};
    const json fixed = {{"pivot", {1, 0}}, {"size", {100, 50}}};
    // Stretched: the corners are the panel's (100, 200) and (500, 500) plus the offsets.
    // Fixed: both corners are measured from the anchor point, the panel's centre (300, 350).
    const OffsetCase cases[] = {
        {"stretched, lower-left", stretched, true, {30, 40}, {130, 240, 355, 250}},
        {"stretched, upper-right", stretched, false, {-50, -60}, {105, 230, 345, 210}},
        {"fixed, lower-left", fixed, true, {-150, -20}, {150, 330, 150, 70}},
        {"fixed, upper-right", fixed, false, {20, 80}, {200, 350, 120, 80}},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.label);
        Load(PanelWith(c.rect));
        RectTransform& rt = Object("Child").rectTransform();
        const Vec2 otherBefore = c.setMin ? rt.offsetMax() : rt.offsetMin();
        if (c.setMin) {
            rt.SetOffsetMin(c.value);
        } else {
            rt.SetOffsetMax(c.value);
        }
        ExpectVec(c.setMin ? rt.offsetMin() : rt.offsetMax(), c.value);
        ExpectVec(c.setMin ? rt.offsetMax() : rt.offsetMin(), otherBefore);
        ExpectRect(rt.WorldRect(), c.world);
    }
}

// A pointer laid over a tile that sits elsewhere in the hierarchy: whatever its anchors, pivot
// and its parent's scale, moving it changes only its anchored position, and its pivot lands on
// the point exactly.
TEST_F(SceneTest, SetWorldPositionPutsThePivotOnThePoint) {
    const struct {
        const char* label;
        json rect;
        Vec2 panelScale;
    } cases[] = {
        {"centred", {{"size", {100, 50}}}, {1, 1}},
        {"stretched, pivot off-centre",
         {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pivot", {0.2, 0.9}}, {"size", {-20, 0}}},
         {1, 1}},
        {"top-left anchors in a scaled parent",
         {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pos", {30, -40}}, {"size", {80, 80}}},
         {2, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Load(PanelWith(c.rect, c.panelScale));
        RectTransform& rt = Object("Child").rectTransform();
        const Vec2 size = rt.sizeDelta;
        rt.SetWorldPosition({640, 910});
        ExpectVec(rt.WorldPosition(), {640, 910});
        ExpectVec(rt.sizeDelta, size);
    }
}

// The pointer of a tutorial moves into the tile it points at: it leaves its old parent, draws
// and lays out with the new one, and cannot be put under itself; a root stays a root.
TEST_F(SceneTest, SetParentMovesTheObjectAndRefusesItsOwnDescendants) {
    Scene& scene =
        Load({{{"name", "Row"}, {"children", {{{"name", "Tile1"}}, {{"name", "Tile2"}}}}},
              {{"name", "Layer"},
               {"children", {{{"name", "Pointer"}, {"children", {{{"name", "Hand"}}}}}}}}});
    GameObject& pointer = Object("Pointer");
    pointer.SetParent(Object("Tile2"));
    pointer.SetParent(Object("Hand"));         // under itself: refused
    Object("Row").SetParent(Object("Layer"));  // a root: refused
    EXPECT_EQ(pointer.Parent(), &Object("Tile2"));
    EXPECT_EQ(Object("Tile2").Children(), (std::vector<GameObject*>{&pointer}));
    EXPECT_TRUE(Object("Layer").Children().empty());
    std::vector<std::string> order;
    for (const GameObject* object : DrawOrder(scene)) {
        order.push_back(object->Name());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"Row", "Tile1", "Tile2", "Pointer", "Hand", "Layer"}));
    pointer.SetParent(Object("Tile1"));
    EXPECT_TRUE(Object("Tile2").Children().empty());
    EXPECT_EQ(Object("Tile1").Children(), (std::vector<GameObject*>{&pointer}));
}

// Twelve letter tiles in a grid with an inactive spare among them. The grid is 1240 x 500 at
// (100, 200); inside the padding (10 left, 30 right, 40 top) 1200 x 460 are free, the 6 x 2
// block of 180-unit cells with 16 x 20 spacing is 1160 x 380, so centring shifts it by 20 x 40.
TEST_F(SceneTest, GridPlacesTwoRowsOfSixCentredInsideThePadding) {
    for (const bool fixedColumns : {true, false}) {
        SCOPED_TRACE(fixedColumns ? "six columns" : "as many columns as fit");
        json grid = Box("Grid", 100, 200, 1240, 500);
        grid["grid"] = {{"cellSize", {180, 180}},
                        {"spacing", {16, 20}},
                        {"padding", {10, 30, 40, 0}},
                        {"alignment", "MiddleCenter"}};
        if (fixedColumns) {
            grid["grid"]["columns"] = 6;
        }
        for (int n = 1; n <= 12; ++n) {
            // Wherever a cell starts and wherever its pivot is, the grid decides its place.
            json cell = {{"name", "Cell" + std::to_string(n)},
                         {"rect", {{"pos", {999, -999}}, {"size", {10, 10}}}}};
            if (n == 6) {
                cell["rect"]["pivot"] = {0, 1};
            }
            if (n == 7) {
                cell["rect"]["pivot"] = {1, 0};
            }
            grid["children"].push_back(cell);
            if (n == 3) {
                grid["children"].push_back({{"name", "Spare"}, {"active", false}});
            }
        }
        Scene& scene = Load(json::array({grid}));
        ApplyLayout(scene);
        ExpectRect(WorldRect("Cell1"), {130, 440, 180, 180});
        ExpectRect(WorldRect("Cell6"), {1110, 440, 180, 180});
        ExpectRect(WorldRect("Cell7"), {130, 240, 180, 180});
        ExpectRect(WorldRect("Cell12"), {1110, 240, 180, 180});
    }
}

// The answer row: 864 wide, its top edge at y 1400 and centred on the 1000-wide canvas, so its
// left edge is at 68; slots of 144 x 200 with 12 between them, padding 20 left and top.
TEST_F(SceneTest, HorizontalRowCentresItsActiveSlots) {
    json row = {
        {"name", "AnswerRow"},
        {"rect", {{"pivot", {0.5, 1}}, {"pos", {0, 400}}, {"size", {864, 256}}}},
        {"hlayout", {{"spacing", 12}, {"padding", {20, 0, 20, 0}}, {"alignment", "MiddleCenter"}}}};
    for (int k = 1; k <= 5; ++k) {
        row["children"].push_back({{"name", "Slot" + std::to_string(k)},
                                   {"active", k <= 3},
                                   {"rect", {{"size", {144, 200}}}}});
    }
    Scene& scene = Load(json::array({row}));
    ApplyLayout(scene);
    // Three slots are 456 wide: (844 - 456) / 2 = 194 on each side of the free width.
    ExpectRect(WorldRect("Slot1"), {282, 1162, 144, 200});
    ExpectRect(WorldRect("Slot2"), {438, 1162, 144, 200});
    ExpectRect(WorldRect("Slot3"), {594, 1162, 144, 200});

    // A four-letter word: the row takes the fourth slot and centres again.
    Object("Slot4").SetActive(true);
    ApplyLayout(scene);
    ExpectRect(WorldRect("Slot1"), {204, 1162, 144, 200});
    ExpectRect(WorldRect("Slot4"), {672, 1162, 144, 200});
}

// The board's column: 1000 x 1600 at (0, 200), padding 50 on top, 30 between its children.
// Three children of 1000 + 243 + 200 = 1443 with two gaps make 1503; the column has 1550 below
// its padding, so centring puts 23.5 above the first child. An inactive child takes no room.
TEST_F(SceneTest, VerticalColumnStacksItsActiveChildren) {
    json column = Box("Column", 0, 200, 1000, 1600);
    column["vlayout"] = {
        {"spacing", 30}, {"padding", {0, 0, 50, 0}}, {"alignment", "MiddleCenter"}};
    const std::pair<const char*, Vec2> children[] = {{"Pictures", {900, 1000}},
                                                     {"Hidden", {500, 500}},
                                                     {"Answer", {1000, 243}},
                                                     {"Letters", {600, 200}}};
    for (const auto& [name, size] : children) {
        column["children"].push_back({{"name", name},
                                      {"active", std::string(name) != "Hidden"},
                                      {"rect", {{"size", {size.x, size.y}}}}});
    }
    Scene& scene = Load(json::array({column}));
    ApplyLayout(scene);
    // The column's top is at 1800; the first child starts 50 + 23.5 below it.
    ExpectRect(WorldRect("Pictures"), {50, 726.5f, 900, 1000});
    ExpectRect(WorldRect("Answer"), {0, 453.5f, 1000, 243});
    ExpectRect(WorldRect("Letters"), {200, 223.5f, 600, 200});
}

// The booster row of 800 x 100 shares its width out among three buttons, 20 apart, at its
// full height: (800 - 40) / 3 each, whatever sizes they had.
TEST_F(SceneTest, RowThatControlsItsChildrenSharesItsWidth) {
    json row = Box("Row", 100, 100, 800, 100);
    row["hlayout"] = {{"spacing", 20}, {"controlChildSize", true}};
    for (int i = 1; i <= 3; ++i) {
        row["children"].push_back(
            {{"name", "Button" + std::to_string(i)}, {"rect", {{"size", {340 * i, 200}}}}});
    }
    Scene& scene = Load(json::array({row}));
    ApplyLayout(scene);
    const float w = 760.0f / 3;
    ExpectRect(WorldRect("Button1"), {100, 100, w, 100});
    ExpectRect(WorldRect("Button2"), {100 + w + 20, 100, w, 100});
    ExpectRect(WorldRect("Button3"), {100 + 2 * (w + 20), 100, w, 100});
}

// An element that fits its parent covers it exactly on the canvas, laid out at least its
// least size: in a 720 x 900 area and at least 1440 wide it is 1440 x 1800 at half scale,
// and what it holds is halved with it. A parent big enough leaves it unscaled.
TEST_F(SceneTest, FitCoversItsParentLaidOutAtItsLeastSize) {
    struct Case {
        const char* label;
        json fit;
        Vec2 area;
        float scale;
    };
    const Case cases[] = {
        {"too narrow", {{"minWidth", 1440}}, {720, 900}, 0.5f},
        {"wide enough", {{"minWidth", 1440}}, {1440, 900}, 1},
        {"too short", {{"minWidth", 400}, {"minHeight", 1200}}, {720, 900}, 0.75f},
        {"short and narrow", {{"minWidth", 1440}, {"minHeight", 1200}}, {720, 900}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        json area = Box("Area", 100, 300, c.area.x, c.area.y);
        json fit = Stretched("Fit");
        fit["rect"]["pos"] = {77, 77};  // the fit decides its place
        fit["fit"] = c.fit;
        json box = Box("Inside", 0, 0, 200, 100);
        fit["children"] = {box};
        area["children"] = {fit};
        Scene& scene = Load(json::array({area}));
        ApplyLayout(scene);
        ExpectRect(WorldRect("Fit"), {100, 300, c.area.x, c.area.y});
        const Rect laidOut = Object("Fit").rectTransform().rect();
        ExpectVec({laidOut.width, laidOut.height}, {c.area.x / c.scale, c.area.y / c.scale});
        ExpectRect(WorldRect("Inside"), {100, 300, 200 * c.scale, 100 * c.scale});
    }
}

// A size set whatever the anchors: a stretched element keeps its anchors and takes the size.
TEST_F(SceneTest, SetSizeKeepsTheAnchors) {
    json panel = Box("Panel", 0, 0, 600, 400);
    json strip = Stretched("Strip");
    strip["rect"]["anchorMin"] = {0, 1};
    panel["children"] = {strip};
    Load(json::array({panel}));
    RectTransform& rt = Object("Strip").rectTransform();
    rt.SetSize({500, 120});
    const Rect r = rt.rect();
    ExpectVec({r.width, r.height}, {500, 120});
    ExpectVec(rt.anchorMin, {0, 1});
    ExpectVec(rt.anchorMax, {1, 1});
}

TEST_F(SceneTest, DrawOnTopCanvasesDrawLastBySortingOrder) {
    Scene& scene =
        Load({{{"name", "Board"}, {"children", {{{"name", "Tile"}}, {{"name", "Label"}}}}},
              {{"name", "Popup"},
               {"canvas", {{"overrideSorting", true}, {"sortingOrder", 10}}},
               {"children", {{{"name", "PopupText"}}}}},
              {{"name", "Toast"}, {"canvas", {{"overrideSorting", true}, {"sortingOrder", 5}}}},
              {{"name", "Plain"}, {"canvas", json::object()}, {"children", {{{"name", "Inner"}}}}},
              {{"name", "Hidden"},
               {"active", false},
               {"canvas", {{"overrideSorting", true}, {"sortingOrder", 50}}},
               {"children", {{{"name", "HiddenText"}}}}},
              {{"name", "Footer"}}});
    std::vector<std::string> order;
    for (const GameObject* object : DrawOrder(scene)) {
        order.push_back(object->Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Board", "Tile", "Label", "Plain", "Inner", "Footer",
                                               "Toast", "Popup", "PopupText"}));
}

// A board of buttons on a 1000 x 2000 canvas. Board itself is not a raycast target.
json TapScene() {
    json board = Box("Board", 0, 0, 1000, 2000);
    board["image"] = {{"raycastTarget", false}};
    json tile = WithButton(Box("Tile", 100, 100, 200, 200), "Probe.Press(1)");
    tile["children"] = {Stretched("TileLetter")};
    tile["children"][0]["text"] = {{"text", "К"}};  // not a raycast target
    json tile2 = WithButton(Box("Tile2", 400, 100, 200, 200), "Probe.Press(2)");
    tile2["children"] = {Stretched("Tile2Letter")};
    tile2["children"][0]["text"] = {{"text", "О"}, {"raycastTarget", true}};
    json overlay = Box("Overlay", 100, 100, 200, 200);  // over Tile, but inactive
    overlay["image"] = json::object();
    overlay["active"] = false;
    json gone = WithButton(Box("Gone", 700, 100, 200, 200), "Probe.Press(6)");
    gone["active"] = false;
    json blocker = Box("Blocker", 50, 450, 400, 250);  // over Play, no button
    blocker["image"] = json::object();
    board["children"] = {tile,
                         tile2,
                         WithButton(Box("Play", 100, 500, 300, 150), "Probe.Press(3)"),
                         blocker,
                         WithButton(Box("Back", 500, 500, 300, 300), "Probe.Press(4)"),
                         WithButton(Box("Front", 600, 600, 300, 300), "Probe.Press(5)"),
                         WithButton(Box("Covered", 0, 1500, 1000, 300), "Probe.Press(8)"),
                         gone,
                         overlay};
    // Earlier in the hierarchy than the board, but drawn on top of it.
    json dialog = Box("Dialog", 0, 1500, 1000, 300);
    dialog["image"] = json::object();
    dialog["canvas"] = {{"overrideSorting", true}, {"sortingOrder", 1}};
    dialog["children"] = {WithButton(Box("DialogButton", 0, 0, 500, 300), "Probe.Press(7)")};
    return json::array(
        {{{"name", "EventSystemObject"}, {"eventSystem", true}}, dialog, ProbeHolder(), board});
}

struct TapCase {
    const char* label;
    Vec2 point;
    const char* target;  // the top-most raycast target, or null
    const char* hit;     // the object whose binding ran, or null
    int pressed;
};

TEST_F(SceneTest, TapGoesToTheTopMostTargetAndItsNearestButton) {
    const TapCase cases[] = {
        {"letter text passes the tap to its tile", {200, 200}, "Tile", "Tile", 1},
        {"raycast text clicks the button above it", {500, 200}, "Tile2Letter", "Tile2", 2},
        {"element drawn over a button blocks it", {250, 575}, "Blocker", nullptr, 0},
        {"later sibling wins where two overlap", {700, 700}, "Front", "Front", 5},
        {"earlier sibling where only it is", {550, 550}, "Back", "Back", 4},
        {"draw-on-top button over a later button", {250, 1650}, "DialogButton", "DialogButton", 7},
        {"draw-on-top panel swallows the tap", {750, 1650}, "Dialog", nullptr, 0},
        {"inactive button gets nothing", {800, 200}, nullptr, nullptr, 0},
    };
    Scene& scene = Load(TapScene());
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.label);
        probe().Pressed = 0;
        const HitResult hit = HitTest(scene, c.point);
        EXPECT_EQ(hit.target ? hit.target->Name() : "null", c.target ? c.target : "null");
        const GameObject* clicked = DispatchTap(scene, c.point);
        EXPECT_EQ(clicked ? clicked->Name() : "null", c.hit ? c.hit : "null");
        EXPECT_EQ(probe().Pressed, c.pressed);
    }
}

TEST_F(SceneTest, DisabledDispatcherDeliversNoTaps) {
    Scene& scene = Load(TapScene());
    Object("EventSystemObject").eventSystem->enabled = false;
    EXPECT_EQ(DispatchTap(scene, {200, 200}), nullptr);
    EXPECT_EQ(probe().Pressed, 0);

    Object("EventSystemObject").eventSystem->enabled = true;
    EXPECT_EQ(DispatchTap(scene, {200, 200}), &Object("Tile"));
    EXPECT_EQ(probe().Pressed, 1);
}

TEST_F(SceneTest, ButtonBindingCallsTheOperationWithItsArgument) {
    json four = WithButton(Box("Four", 0, 0, 10, 10), "Probe.Press(4)");
    json minus = WithButton(Box("Minus", 0, 0, 10, 10), "Probe.Press(-12)");
    Load(json::array({ProbeHolder(), four, minus}));
    EXPECT_EQ(probe().title, Object("ProbeTitle").text.get());
    EXPECT_EQ(probe().panel, &Object("ProbePanel"));

    Object("Four").button->onClick();
    EXPECT_EQ(probe().Pressed, 4);
    Object("Minus").button->onClick();
    EXPECT_EQ(probe().Pressed, -12);
}

TEST_F(SceneTest, MalformedBindingsDoNotResolve) {
    Load(json::array({ProbeHolder()}));
    for (const char* binding :
         {"Probe.Press", "Probe.Press()", "Probe.Press(4", "Probe.Press(four)", "Probe.Press(4)(5)",
          "Probe.Press(99999999999)", "Probe.Jump(4)", "Nobody.Press(4)", "ProbePress(4)"}) {
        SCOPED_TRACE(binding);
        std::string error;
        EXPECT_FALSE(SceneLoader::ResolveBinding(*scene_, binding, error));
        EXPECT_NE(error.find(binding), std::string::npos) << error;
    }
}

// The win screen's coins: a burst plays once from the moment its object shows, then the object
// turns itself off, so showing it again plays it again. A coin that circled for good stayed
// drawn under the next level's tiles.
TEST_F(SceneTest, AttractedBurstPlaysOnceAndTurnsItsObjectOff) {
    json burst = Box("Coins", 0, 0, 100, 100);
    burst["particles"] = {{"sprite", "tile"}, {"duration", 1.0}, {"attractTo", "Counter"}};
    json counter = Box("Counter", 0, 0, 10, 10);
    counter["attractor"] = json::object();
    Load(json::array({burst, counter}));
    GameObject& coins = Object("Coins");
    ASSERT_EQ(coins.particleEffect->attractor, &Object("Counter"));
    const std::vector<GameObject*> bursts = {&coins};
    AdvanceParticleBursts(bursts, 5.0);
    EXPECT_EQ(coins.particleEffect->startedAt, 5.0);
    AdvanceParticleBursts(bursts, 5.9);
    EXPECT_TRUE(coins.ActiveSelf());
    AdvanceParticleBursts(bursts, 6.0);
    EXPECT_FALSE(coins.ActiveSelf());
    EXPECT_LT(coins.particleEffect->startedAt, 0);
    coins.SetActive(true);
    AdvanceParticleBursts(bursts, 8.0);
    EXPECT_EQ(coins.particleEffect->startedAt, 8.0);

    json lost = Box("Lost", 0, 0, 10, 10);
    lost["particles"] = {{"sprite", "tile"}, {"attractTo", "Nowhere"}};
    EXPECT_THROW(Load(json::array({lost})), DataError);
}

// Two feature units of one component could offer the same name; the table must not shadow one.
TEST_F(SceneTest, RegistryRefusesTypesWithTwoMembersOfOneName) {
    ComponentRegistry registry;
    EXPECT_THROW(registry.Register(ComponentTypeBuilder<Probe>("Twice")
                                       .Operation("Press", &Probe::Press)
                                       .Operation("Press", &Probe::Press)
                                       .Build()),
                 std::logic_error);
    EXPECT_THROW(registry.Register(ComponentTypeBuilder<Probe>("Twice")
                                       .Field("Pressed", &Probe::Pressed)
                                       .Field("Pressed", &Probe::Pressed)
                                       .Build()),
                 std::logic_error);
    registry.Register(ComponentTypeBuilder<Probe>("Once").Build());
    EXPECT_THROW(registry.Register(ComponentTypeBuilder<Probe>("Once").Build()), std::logic_error);
}

TEST_F(SceneTest, LoadReportsEveryProblemInOneError) {
    json game = ProbeHolder();
    game["children"] = {{{"name", "ProbeTitle"}}};  // no text part, and no ProbePanel at all
    json art = Box("Art", 0, 0, 10, 10);
    art["image"] = {{"sprite", "no_such_art"}};
    json tile = Box("Tile", 0, 0, 10, 10);
    tile["image"] = {{"sprite", "tile"}};
    json typo = Box("Typo", 0, 0, 10, 10);
    typo["button"] = {{"onclik", "Probe.Press(1)"}};
    const json objects = {
        game, tile, art, tile, WithButton(Box("Jump", 0, 0, 10, 10), "Probe.Jump(1)"), typo};
    try {
        Load(objects);
        FAIL() << "the scene loaded";
    } catch (const DataError& e) {
        const std::string message = e.what();
        for (const char* item :
             {"test-scene.json", "ProbeTitle (text)", "ProbePanel", "\"no_such_art\"",
              "\"Tile\": the name is used twice", "Probe.Jump(1)", "\"onclik\""}) {
            EXPECT_NE(message.find(item), std::string::npos) << item << " in:\n" << message;
        }
    }
}

struct OverrideCase {
    const char* label;
    int sceneValue;                         // the file's Probe.Pressed
    SceneLoader::FieldOverrides overrides;  // --set
    std::vector<std::string> named;         // in the error; empty: the scene loads
    std::vector<std::string> notNamed;
    int loaded = 0;  // Probe.Pressed once loaded
};

// An override is set before the components bind, so their checks see it as they see a file's
// value; its problems name it, not the file.
TEST_F(SceneTest, OverridesAreCheckedAsTheFilesValuesAre) {
    const OverrideCase cases[] = {
        {"the file's bad value",
         -1,
         {},
         {"test-scene.json", "Probe.Pressed: must not be negative"},
         {"--set"}},
        {"a bad override",
         0,
         {{"Probe.Pressed", -1}},
         {"--set Probe.Pressed=-1: must not be negative"},
         {"test-scene.json"}},
        {"the last override of a field counts",
         0,
         {{"Probe.Pressed", 5}, {"Probe.Pressed", -2}},
         {"--set Probe.Pressed=-2: must not be negative"},
         {"=5"}},
        {"an override the field cannot hold",
         0,
         {{"Probe.Pressed", 2.5}},
         {"--set Probe.Pressed=2.5: ", "whole number"},
         {"test-scene.json"}},
        {"no such field",
         0,
         {{"Probe.Missing", 1}},
         {"--set Probe.Missing: no such settable field"},
         {"test-scene.json"}},
        {"both kinds at once",
         -1,
         {{"Probe.Missing", 1}},
         {"test-scene.json: 1 problem(s)", "Probe.Pressed: must not", "--set Probe.Missing"},
         {}},
        {"an override mends the file's value", -1, {{"Probe.Pressed", 3}}, {}, {}, 3},
        {"a good override", 0, {{"Probe.Pressed", 0}, {"Probe.Pressed", 7}}, {}, {}, 7},
    };
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(c.label);
        json game = ProbeHolder();
        game["components"]["Probe"]["Pressed"] = c.sceneValue;
        if (c.named.empty()) {
            Load({game}, c.overrides);
            EXPECT_EQ(probe().Pressed, c.loaded);
            continue;
        }
        try {
            Load({game}, c.overrides);
            ADD_FAILURE() << "the scene loaded";
        } catch (const DataError& e) {
            const std::string message = e.what();
            for (const std::string& item : c.named) {
                EXPECT_NE(message.find(item), std::string::npos) << item << " in:\n" << message;
            }
            for (const std::string& item : c.notNamed) {
                EXPECT_EQ(message.find(item), std::string::npos) << item << " in:\n" << message;
            }
        }
    }
}

}  // namespace
}  // namespace lumika
