// The matrix built-ins over the recording GL: building and multiplying script matrices, the
// renderer's matrices, the matrix stack and the frustum test.
#include "engine/Function/Function_Graphics.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/support/Test_Builtins.h"

namespace {

class MatrixBuiltinsTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        Code_Function_Clear();
        Test_ClearErrors();
        Error_ClearAbort();
        Test_SetThrowOnFatal(false);
        LayerGameFlag = true;
        D3D_RegisterFunctions();
    }
    void TearDown() override
    {
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
        Error_ClearAbort();
        Code_Function_Clear();
        GpuTest::TearDown();
    }
    static Value Call(const char* name, std::initializer_list<Value> args = {})
    {
        return Test_CallBuiltin(name, args.begin(), args.size());
    }
    static Value Matrix(std::initializer_list<double> m) { return Value::Reals(m); }
    static Value Identity() { return Call("matrix_build_identity"); }
    // Whether some console line since the last call holds the text; the lines are cleared.
    static bool Reported(const std::string& text)
    {
        bool found = false;
        for (const std::string& line : Gpu_ConsoleLines())
            found = found || line.find(text) != std::string::npos;
        Gpu_ConsoleLines().clear();
        Error_ClearAbort();
        return found;
    }
};

TEST_F(MatrixBuiltinsTest, BuildMultiplyAndTransform)
{
    const Value z90 = Call("matrix_build", {0, 0, 0, 0, 0, 90, 1, 1, 1});
    ASSERT_EQ(z90.length(), 16);
    EXPECT_NEAR(z90.at(0), 0, 1e-6);
    EXPECT_NEAR(z90.at(1), -1, 1e-6);
    EXPECT_NEAR(z90.at(4), 1, 1e-6);
    EXPECT_NEAR(z90.at(5), 0, 1e-6);

    const Value moved = Call("matrix_build", {5, 6, 7, 0, 0, 0, 1, 1, 1});
    const Value identity = Identity();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(moved.at(i), identity.at(i)) << i;
    const Value p = Call("matrix_transform_vertex", {moved, 1, 1, 1});
    ASSERT_EQ(p.length(), 3);
    EXPECT_EQ(p.at(0), 6);
    EXPECT_EQ(p.at(1), 7);
    EXPECT_EQ(p.at(2), 8);

    // a x b: a's rotation, then b's translation.
    const Value both = Call("matrix_multiply", {z90, moved});
    EXPECT_NEAR(both.at(1), -1, 1e-6);
    EXPECT_EQ(both.at(12), 5);

    // Refusals: a 15-entry matrix, three arguments, a short matrix to transform, type 3.
    const Value short15 = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0});
    Call("matrix_multiply", {short15, moved});
    Call("matrix_multiply", {moved, moved, moved});
    const std::vector<std::string> fatal = {"Illegal matrix expected array with 16 elements",
                                            "Illegal argument count expected 2 got 3"};
    EXPECT_EQ(Test_Errors(), fatal);
    Test_ClearErrors();
    Error_ClearAbort();
    EXPECT_EQ(Call("matrix_transform_vertex", {short15, 1, 1, 1}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_TRUE(Reported("Illegal argument type"));
    Call("matrix_get", {3});
    EXPECT_TRUE(Reported("Illegal matrix type"));
}

TEST_F(MatrixBuiltinsTest, StackPushesPopsAndResets)
{
    EXPECT_EQ(Call("matrix_stack_is_empty").real(), 1);
    for (int i = 0; i < 50; ++i)
        Call("matrix_stack_push");
    EXPECT_FALSE(Reported("stack is full"));
    Call("matrix_stack_push");
    EXPECT_TRUE(Reported("matrix_stack_push() - stack is full"));
    Call("matrix_stack_clear");

    const Value moved = Call("matrix_build", {5, 6, 7, 0, 0, 0, 1, 1, 1});
    Call("matrix_stack_push", {moved});
    EXPECT_EQ(Call("matrix_stack_is_empty").real(), 0);
    EXPECT_EQ(Call("matrix_stack_top").at(13), 6);
    Call("matrix_stack_pop");
    EXPECT_EQ(Call("matrix_stack_is_empty").real(), 1);

    // A pop at depth 0 puts the identity back even after a set.
    Call("matrix_stack_set", {moved});
    EXPECT_EQ(Call("matrix_stack_top").at(12), 5);
    Call("matrix_stack_pop");
    EXPECT_EQ(Call("matrix_stack_top").at(12), 0);
    Call("matrix_stack_push", {3});
    EXPECT_TRUE(Reported("matrix_stack_push() - argument must be matrix"));
    EXPECT_EQ(Call("matrix_stack_is_empty").real(), 1);
}

TEST_F(MatrixBuiltinsTest, FrustumOfTheRendererMatrices)
{
    Call("matrix_set", {0, Identity()});
    Call("matrix_set", {1, Identity()});
    Call("frustum_build");
    const struct {
        double x, y, z, r, inside;
    } cases[] = {{0, 0, 0.5, 0, 1}, {2, 0, 0.5, 0.5, 0}, {2, 0, 0.5, 1, 1}, {0, 0, -0.5, 0.4, 0}, {0, 0, 1.2, 0.3, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Call("frustum_test_sphere", {c.x, c.y, c.z, c.r}).real(), c.inside) << c.x << " " << c.z;

    // m0 = 2 halves the box across: x >= -0.5 after normalising.
    Call("matrix_set", {1, Matrix({2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})});
    Call("frustum_build");
    EXPECT_EQ(Call("frustum_test_sphere", {-1, 0, 0.5, 0.4}).real(), 0);
    EXPECT_EQ(Call("frustum_test_sphere", {-0.4, 0, 0.5, 0}).real(), 1);
    const Value got = Call("matrix_get", {1});
    EXPECT_EQ(got.at(0), 2);
}

} // namespace
