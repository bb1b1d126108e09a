// Lights: the framework's colour and position arrays, where a light ends up
// in eye space, the marker point, the lighting switches, and the calls that
// OpenGL refuses without stopping the rest.
#include "render_test_support.h"

using namespace quorvel;
using namespace render_test;

namespace {

// A model-view matrix with a rotation and a translation, so that a
// directional and a positional light transform differently.
Mat4 SomeView() {
    // Read right to left on a vector: the tilt of -20 degrees about x acts first, then the turn of
    // 30 degrees about z, then the shift by (1, -2, 3). The shift is scaled by w, so it moves a
    // positional light and leaves a directional one (w = 0) only turned.
    return Translate(1, -2, 3) * Rotate(30, 0, 0, 1) * Rotate(-20, 1, 0, 0);
}

// GL hands back floats while the expectation is worked out in double, so the comparison allows an
// absolute 1e-4 for each component.
void ExpectNear4(const std::array<float, 4>& actual, const Vec4& expected, const char* what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << what << "[" << i << "]";
}

class Lights : public RenderTest {
  protected:
    // Each test gets a fresh 64 by 64 context, whose model-view and projection start as identity;
    // MakeContext also sets WIDTH and HEIGHT to 64.
    void SetUp() override { ASSERT_TRUE(MakeContext(64, 64)); }
};

// A plain TEST without the fixture, since it reads only the framework's arrays and needs no
// context.
TEST(LightArrays, InitialValues) {
    EXPECT_EQ(Values(AMBIENTLIGHT), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Values(DIFFUSELIGHT), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(Values(SPECULARLIGHT), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(Values(LIGHTPOSITION), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(Lights, SetLightSwitchesOnAndColoursAndPlacesTheLight) {
    // GL turns a light position into eye space with the model-view matrix current when the
    // position is set, so the view must be loaded on that stack before the call.
    glMatrixMode(GL_MODELVIEW);
    LoadMatrix(SomeView());
    SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);

    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(Light(GL_LIGHT0, GL_AMBIENT), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Light(GL_LIGHT0, GL_DIFFUSE), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(Light(GL_LIGHT0, GL_SPECULAR), (std::array<float, 4>{1, 1, 1, 1}));
    // LIGHTPOSITION keeps the values as given, while GL's copy is in eye space: with x, y and z at
    // 0 only the translation times w survives, giving (0.1, -0.2, 0.3, 0.1).
    EXPECT_EQ(Values(LIGHTPOSITION), (std::array<float, 4>{0, 0, 0, 0.1f}));
    // Placed under the model-view matrix current at the call.
    ExpectNear4(Light(GL_LIGHT0, GL_POSITION), SomeView() * Vec4{0, 0, 0, 0.1}, "position");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Lights, SetLightReadsTheColourArraysAtEveryCall) {
    // Copies of the three arrays, restored at the end so later tests still see the starting
    // values.
    const auto ambient = AMBIENTLIGHT, diffuse = DIFFUSELIGHT, specular = SPECULARLIGHT;
    AMBIENTLIGHT[0] = 0.25f;
    DIFFUSELIGHT[1] = 0.75f;
    SPECULARLIGHT[2] = 0.125f;
    // GL_LIGHT0 + 3 is GL_LIGHT3. Since only one component of each array was changed, any cached
    // or default colour would show up as a mismatch in exactly that component.
    SETGLLIGHT(GL_LIGHT0 + 3, 1, 2, 3, 1);
    EXPECT_EQ(Light(GL_LIGHT0 + 3, GL_AMBIENT), (std::array<float, 4>{0.25f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Light(GL_LIGHT0 + 3, GL_DIFFUSE), (std::array<float, 4>{1, 0.75f, 1, 1}));
    EXPECT_EQ(Light(GL_LIGHT0 + 3, GL_SPECULAR), (std::array<float, 4>{1, 1, 0.125f, 1}));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + 3));
    AMBIENTLIGHT = ambient, DIFFUSELIGHT = diffuse, SPECULARLIGHT = specular;
}

TEST_F(Lights, PointLightMovesTheLightAndDrawsItsMarker) {
    struct Case {
        const char* what;
        float lx, ly, lz, lval;
    };
    // w = 0: a directional light, turned by the view but not moved by it.
    const Case cases[] = {{"positional", -5, 10, 0, 0.1f}, {"directional", -5, 10, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An 80-unit box about the origin keeps the marker at (-5, 10, 0), after the view, well
        // inside the clip volume, so feedback records it.
        const Mat4 projection = Ortho(-40, 40, -40, 40, -40, 40);
        glMatrixMode(GL_PROJECTION);
        LoadMatrix(projection);
        glMatrixMode(GL_MODELVIEW);
        LoadMatrix(SomeView());
        // A known size of 3, so that the later read shows whether the marker's size of 0 was
        // taken.
        glPointSize(3);
        GLfloat ambient_before[4];
        glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient_before);
        const bool light_was_on = glIsEnabled(GL_LIGHT0);

        // Feedback mode records what reaches the rasteriser and draws nothing; 64 floats are ample
        // for one point of 1 + 3 floats.
        const auto primitives =
            Feedback(GL_3D, 64, [&] { PUTGLPOINTLIGHT(GL_LIGHT0, 0, c.lx, c.ly, c.lz, c.lval); });

        EXPECT_EQ(Values(LIGHTPOSITION), (std::array<float, 4>{c.lx, c.ly, c.lz, c.lval}));
        ExpectNear4(Light(GL_LIGHT0, GL_POSITION), SomeView() * Vec4{c.lx, c.ly, c.lz, c.lval},
                    "eye-space position");
        // OpenGL refuses the size 0 and keeps the previous one.
        EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
        GLfloat size = 0;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_EQ(size, 3.0f);
        // Nothing but the position changed.
        EXPECT_EQ(glIsEnabled(GL_LIGHT0), light_was_on);
        // The marker is drawn unlit, and lighting must stay off after the call.
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        GLfloat ambient_after[4];
        glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient_after);
        EXPECT_TRUE(std::equal(ambient_after, ambient_after + 4, ambient_before));

        // One point, at (LX, LY, LZ) itself whatever LVAL is.
        ASSERT_EQ(primitives.size(), 1u);
        EXPECT_EQ(primitives[0].token, GLenum(GL_POINT_TOKEN));
        // The marker's vertex goes through the same projection, view and 64 by 64 viewport, with w
        // taken as 1 even for the directional case.
        const auto at = WindowPosition(projection * SomeView(), c.lx, c.ly, c.lz, 64, 64);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(primitives[0].vertices[0][i], at[i], 1e-3);

        // The call must leave the current normal at (0, 0, 1), the same as GL's initial normal.
        float normal[4];
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        EXPECT_EQ(normal[0], 0.0f);
        EXPECT_EQ(normal[1], 0.0f);
        EXPECT_EQ(normal[2], 1.0f);
    }
}

// LIGHTPOSITION is one shared buffer, so the second call replaces its contents; GL still keeps a
// separate position for each light. With the identity model-view, those eye-space positions equal
// the given values exactly.
TEST_F(Lights, ASecondLightOverwritesThePositionBufferOnly) {
    SETGLLIGHT(GL_LIGHT0, 1, 2, 3, 1);
    SETGLLIGHT(GL_LIGHT1, 4, 5, 6, 0);
    EXPECT_EQ(Values(LIGHTPOSITION), (std::array<float, 4>{4, 5, 6, 0}));
    EXPECT_EQ(Light(GL_LIGHT0, GL_POSITION), (std::array<float, 4>{1, 2, 3, 1}));
    EXPECT_EQ(Light(GL_LIGHT1, GL_POSITION), (std::array<float, 4>{4, 5, 6, 0}));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
}

TEST_F(Lights, TwoSidedLightingAndCullingSetUp) {
    TWOSIDEON();
    GLint two_side = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &two_side);
    EXPECT_EQ(two_side, 1);
    TWOSIDEOFF();
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &two_side);
    EXPECT_EQ(two_side, 0);

    // Values that differ from what SETGLREFRACTIVE is expected to set, so the checks below prove
    // it sets each of them rather than inheriting GL defaults.
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glShadeModel(GL_FLAT);
    SETGLREFRACTIVE();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint cull = 0, front = 0, shade = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetIntegerv(GL_FRONT_FACE, &front);
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(cull, GL_BACK);
    EXPECT_EQ(front, GL_CCW);
    EXPECT_EQ(shade, GL_SMOOTH);
}

TEST_F(Lights, ANameThatIsNoLightIsRefusedAndTheRestIsDone) {
    // 0 and 0xFFFFFFFF name no light; GL_LIGHT0 + 8 lies past GL_LIGHT7, the last of the eight
    // names GL numbers from GL_LIGHT0.
    for (uint32_t bad : {0u, uint32_t(GL_LIGHT0 + 8), 0xFFFFFFFFu}) {
        SCOPED_TRACE(bad);
        // Lighting is switched off first, so the check below shows that SETGLLIGHT switched it on
        // even though the light name was refused.
        glDisable(GL_LIGHTING);
        // Drains errors left over from the previous pass, so the check after the call sees only
        // this call's errors.
        while (glGetError() != GL_NO_ERROR) {
        }
        SETGLLIGHT(bad, 7, 8, 9, 1);
        EXPECT_NE(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_EQ(Values(LIGHTPOSITION), (std::array<float, 4>{7, 8, 9, 1}));

        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A size of 1 here, so reading 2 afterwards proves the size still reached GL after the
        // light name was refused.
        glPointSize(1);
        const auto primitives =
            Feedback(GL_3D, 64, [&] { PUTGLPOINTLIGHT(bad, 2, 0.5f, 0.5f, 0, 1); });
        EXPECT_NE(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(Values(LIGHTPOSITION), (std::array<float, 4>{0.5f, 0.5f, 0, 1}));
        GLfloat size = 0;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_EQ(size, 2.0f);
        // The marker point is still drawn despite the refused name.
        EXPECT_EQ(primitives.size(), 1u);
    }
}

} // namespace
