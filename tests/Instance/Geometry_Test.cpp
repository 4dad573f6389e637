// Instance geometry: the bounding box (rounding and truncation, mirrored scales, the rotated path),
// the point, rectangle, ellipse and segment tests over the three mask kinds, and two instances.
#include "tests/Instance/Instance_World.h"

#include <cmath>

namespace {

using iworld::g_MaskCalls;
using iworld::MakeSprite;

class GeometryTest : public InstanceWorld {
protected:
    // Bit 26 (spatial tree) without bit 27 (compatibility) is the truncating mode.
    static void SetTruncating(bool on) { g_Options.flags = on ? (uint64_t(1) << 26) : 0; }
};

struct BoxCase {
    const char* what;
    float x, y;
    float xscale;
    float angle;
    bool truncating;
    int32_t left, right, top, bottom;
};

TEST_F(GeometryTest, BoundingBoxOfAnUnrotatedAndARotatedSprite)
{
    int32_t sprite = Sprite_Register(MakeSprite(0));
    const BoxCase cases[] = {
        {"10.5 rounds to even", 10.5f, 0, 1, 0, false, 10, 25, 0, 15},
        {"10.6 rounds up", 10.6f, 0, 1, 0, false, 11, 26, 0, 15},
        {"10.6 truncates", 10.6f, 0, 1, 0, true, 10, 25, 0, 15},
        {"mirrored: the edges are ordered before the -1", 10, 0, -1, 0, false, -6, 9, 0, 15},
        {"a tiny angle takes the rotated path", 10.5f, 0, 1, 0.0001f, false, 10, 26, 0, 15},
        {"a quarter turn", 0, 0, 1, 90, false, 0, 15, -16, -1},
    };
    for (const BoxCase& c : cases) {
        SetTruncating(c.truncating);
        CGameInstance* instance = MakeWithSprite(sprite, c.x, c.y);
        instance->SetImageXScale(c.xscale);
        instance->SetImageAngle(c.angle);
        Compute_BoundingBox(instance, true);
        EXPECT_EQ(instance->bbox_left, c.left) << c.what;
        EXPECT_EQ(instance->bbox_right, c.right) << c.what;
        EXPECT_EQ(instance->bbox_top, c.top) << c.what;
        EXPECT_EQ(instance->bbox_bottom, c.bottom) << c.what;
        EXPECT_FALSE(instance->flags & INSTANCE_BBOX_DIRTY) << c.what;
    }
}

TEST_F(GeometryTest, TheMaskSpriteGivesTheBoxAndThePreciseBit)
{
    int32_t plain = Sprite_Register(MakeSprite(0));
    CSprite* small = MakeSprite(1);
    small->bboxRight = small->bboxBottom = 3;
    int32_t mask = Sprite_Register(small);

    CGameInstance* instance = MakeWithSprite(plain, 20, 30);
    instance->SetMaskIndex(mask);
    Compute_BoundingBox(instance, false);
    EXPECT_EQ(instance->bbox_right, 23);
    EXPECT_TRUE(instance->flags & INSTANCE_PRECISE);

    // No sprite at all: a point at the truncated position, never colliding.
    CGameInstance* none = MakeWithSprite(-1, 7.9f, -2.5f);
    Compute_BoundingBox(none, false);
    EXPECT_EQ(none->bbox_left, 7);
    EXPECT_EQ(none->bbox_right, 7);
    EXPECT_EQ(none->bbox_top, -2);
    EXPECT_FALSE(none->CollidesWithPoint(false, 7.5, -1.5));
}

TEST_F(GeometryTest, PointAtTheBoxEdge)
{
    CGameInstance* instance = MakeWithSprite(Sprite_Register(MakeSprite(0)), 0, 0);
    EXPECT_TRUE(instance->CollidesWithPoint(false, 15.999, 0));
    EXPECT_FALSE(instance->CollidesWithPoint(false, 16, 0));
    EXPECT_FALSE(instance->CollidesWithPoint(false, -0.001, 0));
    instance->flags |= INSTANCE_DESTROYED;
    EXPECT_FALSE(instance->CollidesWithPoint(false, 5, 5));
}

TEST_F(GeometryTest, ShapeTestsOverTheThreeMaskKinds)
{
    CGameInstance* box = MakeWithSprite(Sprite_Register(MakeSprite(0)), 0, 0);
    CGameInstance* precise = MakeWithSprite(Sprite_Register(MakeSprite(1)), 0, 0);
    CGameInstance* rotated = MakeWithSprite(Sprite_Register(MakeSprite(2)), 8, 8);
    rotated->SetImageAngle(45);

    // Kind 0 never asks the masks.
    EXPECT_TRUE(box->CollidesWithPoint(true, 3, 3));
    EXPECT_TRUE(box->CollidesWithRectangle(true, 3, 3, 5, 5));
    EXPECT_TRUE(g_MaskCalls.empty());

    // Kind 1 asks them only when the caller is precise; the fake masks answer false.
    EXPECT_TRUE(precise->CollidesWithPoint(false, 3, 3));
    EXPECT_FALSE(precise->CollidesWithPoint(true, 3.4, 2.6));
    EXPECT_FALSE(precise->CollidesWithRectangle(true, 2.6, 3, 5.4, 5));
    ASSERT_EQ(g_MaskCalls.size(), 2u);
    EXPECT_EQ(g_MaskCalls[0].shape, "point");
    EXPECT_EQ(g_MaskCalls[0].a, 3);
    EXPECT_EQ(g_MaskCalls[0].b, 3);
    EXPECT_EQ(g_MaskCalls[1].shape, "rectangle");
    EXPECT_EQ(g_MaskCalls[1].a, 3);
    EXPECT_EQ(g_MaskCalls[1].c, 5);

    // Kind 2, a square of 16 turned by 45 degrees about (8, 8): the corner of its box is outside
    // the turned square, its centre inside.
    Compute_BoundingBox(rotated, false);
    const double cornerX = rotated->bbox_left + 1, cornerY = rotated->bbox_top + 1;
    EXPECT_FALSE(rotated->CollidesWithPoint(false, cornerX, cornerY));
    EXPECT_TRUE(rotated->CollidesWithPoint(false, 18, 8));
    EXPECT_FALSE(rotated->CollidesWithRectangle(false, cornerX - 1, cornerY - 1, cornerX, cornerY));
    EXPECT_TRUE(rotated->CollidesWithRectangle(false, 16, 6, 20, 10));
    EXPECT_FALSE(rotated->CollidesWithLine(false, cornerX - 1, cornerY + 1, cornerX + 1, cornerY - 1));
    EXPECT_TRUE(rotated->CollidesWithLine(false, 0, 16, 30, 16));
    EXPECT_EQ(g_MaskCalls.size(), 2u);
}

TEST_F(GeometryTest, ThePointTestAsksTheSpriteTheOthersTheInstance)
{
    CSprite* sprite = MakeSprite(1);
    CGameInstance* instance = MakeWithSprite(Sprite_Register(sprite), 0, 0);
    Compute_BoundingBox(instance, false);
    ASSERT_TRUE(instance->flags & INSTANCE_PRECISE);
    // The instance keeps its precise bit while the sprite stops being precise.
    sprite->precise = false;
    EXPECT_TRUE(instance->CollidesWithPoint(true, 3, 3));
    EXPECT_FALSE(instance->CollidesWithRectangle(true, 3, 3, 4, 4));
    ASSERT_EQ(g_MaskCalls.size(), 1u);
    EXPECT_EQ(g_MaskCalls[0].shape, "rectangle");
}

TEST_F(GeometryTest, Ellipses)
{
    CGameInstance* instance = MakeWithSprite(Sprite_Register(MakeSprite(1)), 0, 0);
    iworld::g_MaskAnswer = true;
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        bool hit;
        const char* maskShape;   // the precise test reached, "" for none
    };
    const Case cases[] = {
        {"x rounds to one column: the rectangle test", 4.6, 2, 5.4, 9, true, "rectangle"},
        {"inside the box: the ellipse mask", 2, 2, 9, 9, true, "ellipse"},
        {"every box corner outside the ellipse", 14, 14, 40, 40, false, ""},
        // Integer halving would put (15, 15) inside this one: (15 - 20) / 6 truncates to 0.
        {"the corner test in double", 14, 14, 26, 26, false, ""},
        {"a box corner inside the ellipse", 10, 10, 40, 40, true, "ellipse"},
        // One pixel across: its radius halves to 0, and the rectangle test answers.
        {"a radius of 0", 15.6, 15.6, 16.6, 16.6, true, "rectangle"},
        {"wholly right of the box", 16, 0, 30, 10, false, ""},
    };
    for (const Case& c : cases) {
        g_MaskCalls.clear();
        EXPECT_EQ(instance->CollidesWithEllipse(true, c.x1, c.y1, c.x2, c.y2), c.hit) << c.what;
        if (*c.maskShape) {
            ASSERT_EQ(g_MaskCalls.size(), 1u) << c.what;
            EXPECT_EQ(g_MaskCalls[0].shape, c.maskShape) << c.what;
        } else {
            EXPECT_TRUE(g_MaskCalls.empty()) << c.what;
        }
    }
}

TEST_F(GeometryTest, LinesAreRejectedByExtentAndClippedToTheBox)
{
    CGameInstance* instance = MakeWithSprite(Sprite_Register(MakeSprite(1)), 0, 0);
    iworld::g_MaskAnswer = true;
    EXPECT_FALSE(instance->CollidesWithLine(true, -20, 0, -1, 15));
    EXPECT_FALSE(instance->CollidesWithLine(true, -10, -20, 30, -30));
    EXPECT_TRUE(g_MaskCalls.empty());

    // From (-10, 5) to (30, 5): clipped to x 0 .. 16 before the mask test; the reversed segment
    // gives the same ends.
    EXPECT_TRUE(instance->CollidesWithLine(true, 30, 5, -10, 5));
    ASSERT_EQ(g_MaskCalls.size(), 1u);
    EXPECT_EQ(g_MaskCalls[0].shape, "line");
    EXPECT_EQ(g_MaskCalls[0].a, 0);
    EXPECT_EQ(g_MaskCalls[0].c, 16);
    EXPECT_EQ(g_MaskCalls[0].b, g_MaskCalls[0].d);
}

TEST_F(GeometryTest, TwoInstances)
{
    int32_t plain = Sprite_Register(MakeSprite(0));
    int32_t precise = Sprite_Register(MakeSprite(1));
    int32_t rotated = Sprite_Register(MakeSprite(2));
    CGameInstance* a = MakeWithSprite(plain, 0, 0);
    CGameInstance* b = MakeWithSprite(plain, 15, 15);
    CGameInstance* far = MakeWithSprite(plain, 16, 0);
    EXPECT_FALSE(Collision_Instance(a, a, false));
    EXPECT_TRUE(Collision_Instance(a, b, true));
    EXPECT_FALSE(Collision_Instance(a, far, false));
    b->flags |= INSTANCE_DESTROYED;
    EXPECT_FALSE(Collision_Instance(a, b, false));
    b->flags &= ~INSTANCE_DESTROYED;

    // A precise mask asks the pixel test, with the rounded positions.
    b->SetSpriteIndex(precise);
    b->SetPosition(10.5f, 11.6f);
    EXPECT_TRUE(Collision_Instance(a, b, false));
    EXPECT_FALSE(Collision_Instance(a, b, true));
    ASSERT_EQ(g_MaskCalls.size(), 1u);
    EXPECT_EQ(g_MaskCalls[0].shape, "pair");
    EXPECT_EQ(g_MaskCalls[0].c, 10);
    EXPECT_EQ(g_MaskCalls[0].d, 12);

    // A square turned by 45 degrees: its box overlaps the other's corner, the square does not.
    CGameInstance* turned = MakeWithSprite(rotated, 30, 30);
    turned->SetImageAngle(45);
    Compute_BoundingBox(turned, false);
    CGameInstance* corner = MakeWithSprite(plain, float(turned->bbox_left) - 14, float(turned->bbox_top) - 14);
    EXPECT_FALSE(Collision_Instance(turned, corner, false));
    corner->SetPosition(30 - 8, 30);
    EXPECT_TRUE(Collision_Instance(turned, corner, false));
}

TEST_F(GeometryTest, OrientedBoxesTouchingAreApart)
{
    OrientedBox a = {{0, 10, 10, 0}, {0, 0, 10, 10}};
    OrientedBox b = {{10, 20, 20, 10}, {0, 0, 10, 10}};
    OrientedBox c = {{9, 20, 20, 9}, {0, 0, 10, 10}};
    EXPECT_FALSE(OrientedBox_Overlaps(a, b));
    EXPECT_TRUE(OrientedBox_Overlaps(a, c));
    EXPECT_FALSE(OrientedBox_ContainsPoint(a, 10, 5));
    EXPECT_TRUE(OrientedBox_ContainsPoint(a, 9.99, 5));
    EXPECT_TRUE(OrientedBox_OverlapsEllipse(a, 15, 5, 6, 2));
    EXPECT_FALSE(OrientedBox_OverlapsEllipse(a, 15, 5, 5, 2));
    EXPECT_TRUE(OrientedBox_OverlapsSegment(a, -5, 15, 15, -5));
    EXPECT_FALSE(OrientedBox_OverlapsSegment(a, -5, 26, 26, -5));
}

} // namespace
