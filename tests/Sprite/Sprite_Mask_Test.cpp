// Collision masks and the per-pixel tests.
#include "tests/Sprite/Sprite_Fixture.h"

#include <memory>

namespace {

using Mask = std::vector<uint8_t>;

Mask MaskOf(const CSprite& s, int32_t frame)
{
    const uint8_t* m = s.MaskFor(frame);
    return m ? Mask(m, m + size_t(s.width) * s.height) : Mask{};
}

// Two sprites placed in the room, with the boxes the instances would have.
struct PairCase {
    const char* what;
    int32_t xA, yA;
    float xscaleA, yscaleA, angleA;
    SpriteBox boxA;
    int32_t xB, yB;
    SpriteBox boxB;
    bool expected;
};

TEST_F(SpriteTest, PreciseCollisionOfTwoPlacedFrames)
{
    // A: a 4 x 1 bar whose only solid pixel is column 0. B: one solid pixel.
    std::unique_ptr<CSprite> a(PatternSprite({{"#..."}}));
    std::unique_ptr<CSprite> b(PatternSprite({{"#"}}));
    const PairCase cases[] = {
        {"plain, on the solid pixel", 10, 0, 1, 1, 0, {10, 0, 13, 0}, 10, 0, {10, 0, 10, 0}, true},
        {"plain, on an empty pixel", 10, 0, 1, 1, 0, {10, 0, 13, 0}, 11, 0, {11, 0, 11, 0}, false},
        // Mirrored: room column x - 1 maps to frame column 0, as dx gains 1 before the division.
        {"mirrored, column px - 1", 10, 0, -1, 1, 0, {6, 0, 9, 0}, 9, 0, {9, 0, 9, 0}, true},
        {"mirrored, column px - 2", 10, 0, -1, 1, 0, {6, 0, 9, 0}, 8, 0, {8, 0, 8, 0}, false},
        {"scaled 2, second room column", 10, 0, 2, 1, 0, {10, 0, 17, 0}, 11, 0, {11, 0, 11, 0}, true},
        {"scaled 2, third room column", 10, 0, 2, 1, 0, {10, 0, 17, 0}, 12, 0, {12, 0, 12, 0}, false},
        {"rotated 90, above the origin", 10, 10, 1, 1, 90, {10, 7, 10, 10}, 10, 10, {10, 10, 10, 10}, true},
        {"zero y scale", 10, 0, 1, 0, 0, {10, 0, 13, 0}, 10, 0, {10, 0, 10, 0}, false},
        {"boxes apart", 10, 0, 1, 1, 0, {10, 0, 13, 0}, 10, 0, {20, 0, 20, 0}, false},
    };
    for (const PairCase& c : cases)
        EXPECT_EQ(PreciseCollision(a.get(), 0, c.boxA, c.xA, c.yA, b.get(), 0, c.boxB, c.xscaleA, c.yscaleA, c.angleA,
                                   1, 1, 0, c.xB, c.yB),
                  c.expected)
            << c.what;
}

// A sprite without masks counts as solid wherever its frame is; a missing or empty sprite never collides.
TEST_F(SpriteTest, SpritesWithoutMasksAreSolidRectangles)
{
    CSprite plain;
    plain.frameCount = 1;
    plain.width = plain.height = 4;
    plain.precise = false;
    std::unique_ptr<CSprite> dot(PatternSprite({{"#"}}));
    const SpriteBox box{0, 0, 3, 3};
    EXPECT_TRUE(PreciseCollision(&plain, 0, box, 0, 0, dot.get(), 0, {3, 3, 3, 3}, 1, 1, 0, 1, 1, 0, 3, 3));
    EXPECT_FALSE(PreciseCollision(&plain, 0, box, 0, 0, nullptr, 0, box, 1, 1, 0, 1, 1, 0, 0, 0));
    CSprite empty;
    EXPECT_FALSE(PreciseCollision(&empty, 0, box, 0, 0, dot.get(), 0, box, 1, 1, 0, 1, 1, 0, 0, 0));
    EXPECT_TRUE(plain.CollidePoint(0, box, 0, 0, 2, 2, 1, 1, 0));
}

// The single-sprite tests map room pixels into the frame with their own half-pixel rules.
TEST_F(SpriteTest, PointRectangleEllipseAndLineTests)
{
    std::unique_ptr<CSprite> s(PatternSprite({{"#...", "....", "....", "...#"}}));
    const SpriteBox box{10, 10, 13, 13};
    // A point on the position with origin 0 tests frame pixel (0, 0).
    EXPECT_TRUE(s->CollidePoint(0, box, 10, 10, 10, 10, 1, 1, 0));
    EXPECT_FALSE(s->CollidePoint(0, box, 10, 10, 11, 10, 1, 1, 0));
    EXPECT_TRUE(s->CollidePoint(0, box, 10, 10, 13, 13, 1, 1, 0));
    EXPECT_TRUE(s->CollidePoint(0, box, 10, 10, 17, 17, 2, 2, 0));   // scaled twice: pixel (3, 3)
    EXPECT_FALSE(s->CollidePoint(0, box, 10, 10, 9, 10, 1, 1, 0));
    // Rectangles: the corner pixel is found, the middle is empty.
    EXPECT_TRUE(s->CollideRectangle(0, box, 10, 10, {13, 13, 20, 20}, 1, 1, 0));
    EXPECT_FALSE(s->CollideRectangle(0, box, 10, 10, {11, 11, 12, 12}, 1, 1, 0));
    // A column half a pixel left of the frame counts as column 0 untransformed, and falls outside
    // once scaled.
    std::unique_ptr<CSprite> wide(PatternSprite({{"#..."}}));
    EXPECT_TRUE(wide->CollideRectangle(0, {0, 0, 20, 0}, 10, 0, {9, 0, 9, 0}, 1, 1, 0));
    EXPECT_FALSE(wide->CollideRectangle(0, {0, 0, 20, 0}, 10, 0, {9, 0, 9, 0}, 1.0001f, 1, 0));
    // Ellipses and segments.
    EXPECT_TRUE(s->CollideEllipse(0, box, 10, 10, {12, 12, 14, 14}, 1, 1, 0));
    EXPECT_FALSE(s->CollideEllipse(0, box, 10, 10, {11, 11, 12, 12}, 1, 1, 0));
    EXPECT_TRUE(s->CollideLine(0, box, 10, 10, 8, 8, 14, 14, 1, 1, 0));
    EXPECT_FALSE(s->CollideLine(0, box, 10, 10, 8, 11, 14, 12, 1, 1, 0));
    EXPECT_TRUE(s->CollideLine(0, box, 10, 10, 13, 0, 13, 20, 1, 1, 0));   // vertical: a rectangle
}

// sprite_collision_mask: kinds, tolerance, and frames that share frame 0's mask.
TEST_F(SpriteTest, CollisionMaskKindsAndTolerance)
{
    std::unique_ptr<CSprite> s(PatternSprite({{"#....", ".....", "....."},
                                               {".....", "..#..", "....."},
                                               {".....", ".....", "....#"}}));
    // Kind 0, not separate: frame 2 is its own alpha ORed with frame 0's, not frame 1's.
    s->SetCollisionMask(false, 1, {}, 0, 0);
    EXPECT_EQ(MaskOf(*s, 2), (Mask{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(MaskOf(*s, 1), (Mask{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    // Tolerance 255: no alpha exceeds it.
    s->SetCollisionMask(true, 1, {}, 0, 255u << 24);
    EXPECT_EQ(MaskOf(*s, 0), Mask(15, 0));
    // An ellipse over the whole 5 x 3 box: centre (2, 1), radii 2.5 and 1.5.
    s->SetCollisionMask(true, 1, {}, 2, 0);
    EXPECT_EQ(MaskOf(*s, 0), (Mask{0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0}));
    // Diamond and rectangle over a manual box, clamped into the frame.
    s->SetCollisionMask(true, 2, {-4, 0, 2, 1}, 1, 0);
    EXPECT_EQ((std::vector<int32_t>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
              (std::vector<int32_t>{0, 0, 2, 1}));
    EXPECT_EQ(MaskOf(*s, 1), (Mask{1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    s->SetCollisionMask(true, 1, {}, 3, 0);
    EXPECT_EQ(MaskOf(*s, 0), (Mask{0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0}));
    // Automatic box over all frames' pixels above the tolerance.
    s->SetCollisionMask(true, 0, {}, 1, 0);
    EXPECT_EQ((std::vector<int32_t>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
              (std::vector<int32_t>{0, 0, 4, 2}));
}

// Boxes: manual boxes only in mode 2, mode changes recompute, a clear sprite keeps the start box.
TEST_F(SpriteTest, BoundingBoxModes)
{
    std::unique_ptr<CSprite> s(PatternSprite({{"....", ".##.", "....", "...."}}));
    EXPECT_EQ((std::vector<int32_t>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
              (std::vector<int32_t>{1, 1, 2, 1}));
    s->SetBBox(0, 0, 9, 9);
    EXPECT_EQ(s->bboxRight, 2);
    s->SetBBoxMode(1);
    EXPECT_EQ((std::vector<int32_t>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
              (std::vector<int32_t>{0, 0, 3, 3}));
    s->SetBBox(0, 0, 9, 9);
    EXPECT_EQ(s->bboxRight, 3);
    s->SetBBoxMode(3);
    EXPECT_EQ(s->bboxMode, 1);
    s->SetBBoxMode(2);
    s->SetBBox(-5, -6, 20, 30);
    EXPECT_EQ((std::vector<int32_t>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
              (std::vector<int32_t>{-5, -6, 20, 30}));
    std::unique_ptr<CSprite> clear(PatternSprite({{"...", "..."}}));
    EXPECT_EQ((std::vector<int32_t>{clear->bboxLeft, clear->bboxTop, clear->bboxRight, clear->bboxBottom}),
              (std::vector<int32_t>{2, 1, 0, 0}));
}

// The bounding radius is the farthest corner from the origin, rounded up.
TEST_F(SpriteTest, BoundingRadius)
{
    const std::vector<std::string> rows(16, std::string(16, '#'));
    std::unique_ptr<CSprite> centred(PatternSprite({rows}, 8, 8));
    std::unique_ptr<CSprite> corner(PatternSprite({rows}, 0, 0));
    EXPECT_EQ(centred->boundingRadius, 12);
    EXPECT_EQ(corner->boundingRadius, 23);
}

} // namespace
