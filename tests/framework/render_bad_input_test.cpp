// Nothing is validated, so nothing may trap: every render operation takes
// infinities and NaN in each of its floating-point parameters, and the
// projections take a window without area. Whatever it was given, each call
// leaves GL as it must: no error of its own, no glBegin left open, the
// matrix mode and every stack as they were, and the state its bad argument
// does not reach exactly as a good call leaves it.
#include "render_test_support.h"

#include <limits>
#include <string>

using namespace quorvel;
using namespace render_test;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Calls `call(args, i)` once for every parameter position i and every
// non-finite value, the other parameters keeping their ordinary values.
template <size_t N, typename Call> void WithEachBadArgument(std::array<double, N> good, Call call) {
    for (size_t i = 0; i < N; ++i)
        for (double bad : {kInf, -kInf, kNaN}) {
            auto args = good;
            args[i] = bad;
            SCOPED_TRACE("parameter " + std::to_string(i) + " = " + std::to_string(bad));
            call(args, i);
        }
}

// What no call may disturb. Reading it inside an open glBegin would itself
// be an error, which the GL error check after it then shows.
struct Bookkeeping {
    GLint matrix_mode = 0, modelview_depth = 0, projection_depth = 0, attrib_depth = 0;
    bool operator==(const Bookkeeping&) const = default;
};

Bookkeeping ReadBookkeeping() {
    Bookkeeping b;
    glGetIntegerv(GL_MATRIX_MODE, &b.matrix_mode);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &b.modelview_depth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &b.projection_depth);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &b.attrib_depth);
    return b;
}

GLfloat PointSize() {
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    return size;
}

class RenderBadInput : public RenderTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(MakeContext(160, 120));
        OPENGL_INITISOMETRIC(1, 120, 0, 0, 0, 0);
        SETGLREFRACTIVE();
        SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        bookkeeping_ = ReadBookkeeping();
    }

    // The call just made raised no GL error and disturbed nothing.
    void ExpectCleanCall() {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(ReadBookkeeping(), bookkeeping_);
    }

    // The context still draws: a clear to a known colour reads back.
    static void ExpectContextStillWorks() {
        glFinish();
        while (glGetError() != GL_NO_ERROR) {
        }
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        uint8_t pixel[4] = {};
        glReadPixels(80, 60, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[1], 255);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    Bookkeeping bookkeeping_;
};

TEST_F(RenderBadInput, ProjectionsTakeNonFiniteValuesAndAnEmptyWindow) {
    // The colour only reaches the clear colour: the matrices, the viewport
    // and the offsets are those of a good call.
    OPENGL_I2D(0, 0, 0, 0);
    const Mat4 ortho = GetMatrix(GL_PROJECTION_MATRIX);
    const float offx = OFFX, offy = OFFY;
    WithEachBadArgument<4>({0, 0, 0, 0}, [&](auto a, size_t) {
        OPENGL_I2D(a[0], a[1], a[2], a[3]);
        ExpectCleanCall();
        ExpectMatrixNear(GetMatrix(GL_PROJECTION_MATRIX), ortho, 0, "2-D projection");
        ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), Identity(), 0, "2-D model-view");
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 160);
        EXPECT_EQ(viewport[3], 120);
        EXPECT_EQ(OFFX, offx);
        EXPECT_EQ(OFFY, offy);
    });

    // Only the zoom reaches the view and only the depth the projection.
    OPENGL_INITISOMETRIC(1, 120, 0, 0, 0, 0);
    const Mat4 perspective = GetMatrix(GL_PROJECTION_MATRIX);
    const Mat4 view = GetMatrix(GL_MODELVIEW_MATRIX);
    WithEachBadArgument<6>({1, 120, 0, 0, 0, 0}, [&](auto a, size_t i) {
        OPENGL_INITISOMETRIC(a[0], a[1], a[2], a[3], a[4], a[5]);
        ExpectCleanCall();
        if (i != 1) ExpectMatrixNear(GetMatrix(GL_PROJECTION_MATRIX), perspective, 0, "projection");
        if (i != 0) ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), view, 0, "view");
    });

    // A window of no width or height: no integer division by zero.
    for (auto [width, height] : {std::pair{0, 0}, std::pair{0, 600}, std::pair{800, 0}}) {
        WIDTH = width;
        HEIGHT = height;
        OPENGL_I2D(0, 0, 0, 0);
        OPENGL_INITISOMETRIC(1, 120, 0, 0, 0, 0);
        EXPECT_TRUE(std::isfinite(OFFX) && std::isfinite(OFFY));
        // GL may refuse a flat ortho box (INVALID_VALUE); nothing else.
        const GLenum error = glGetError();
        EXPECT_TRUE(error == GL_NO_ERROR || error == GL_INVALID_VALUE) << error;
        EXPECT_EQ(ReadBookkeeping(), bookkeeping_);
    }
    WIDTH = 160;
    HEIGHT = 120;
    ExpectContextStillWorks();
}

TEST_F(RenderBadInput, LightsTakeNonFiniteValues) {
    // The colours of the light come from the framework's arrays and stay
    // as they are whatever the position.
    const auto ambient = Values(AMBIENTLIGHT), diffuse = Values(DIFFUSELIGHT),
               specular = Values(SPECULARLIGHT);
    auto expect_colours_kept = [&] {
        EXPECT_EQ(Light(GL_LIGHT0, GL_AMBIENT), ambient);
        EXPECT_EQ(Light(GL_LIGHT0, GL_DIFFUSE), diffuse);
        EXPECT_EQ(Light(GL_LIGHT0, GL_SPECULAR), specular);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING) && glIsEnabled(GL_LIGHT0));
    };
    WithEachBadArgument<4>({0, 0, 0, 0.1}, [&](auto a, size_t) {
        SETGLLIGHT(GL_LIGHT0, float(a[0]), float(a[1]), float(a[2]), float(a[3]));
        ExpectCleanCall();
        expect_colours_kept();
    });
    WithEachBadArgument<5>({2, -5, 10, 0, 0.1}, [&](auto a, size_t i) {
        const GLfloat size_before = PointSize();
        PUTGLPOINTLIGHT(GL_LIGHT0, float(a[0]), float(a[1]), float(a[2]), float(a[3]), float(a[4]));
        if (i == 0 && a[0] < 0) {
            // GL refuses a size below 0 and keeps the one it had.
            EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
            EXPECT_EQ(PointSize(), size_before);
        } else {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            if (i != 0) {
                EXPECT_EQ(PointSize(), 2.0f);
            }
        }
        EXPECT_EQ(ReadBookkeeping(), bookkeeping_);
        expect_colours_kept();
    });
    ExpectContextStillWorks();
}

TEST_F(RenderBadInput, SolidsTakeNonFiniteValues) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Each solid restores the model-view matrix it pushed, so the view
    // comes back bit for bit; the teapot restores its culling and
    // evaluator switches too.
    const Mat4 view = GetMatrix(GL_MODELVIEW_MATRIX);
    WithEachBadArgument<10>({0, 0, 0, -1, -1, -1, 1, 1, 1, 0.5}, [&](auto a, size_t) {
        glBegin(GL_QUADS);
        LINEFREE(float(a[0]), float(a[1]), float(a[2]), float(a[3]), float(a[4]), float(a[5]),
                 float(a[6]), float(a[7]), float(a[8]), float(a[9]), true);
        LINEFREE(0, 0, 1, 1, 1, 1, 0, -1, 1, 0, true);
        glEnd();
        ExpectCleanCall();
        CUBO2(float(a[0]), float(a[1]), float(a[2]), float(a[3]), float(a[4]), float(a[5]),
              float(a[6]), float(a[7]), float(a[8]), float(a[9]));
        ExpectCleanCall();
        ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), view, 0, "view after a box");
    });
    GLint cull_before = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull_before);
    WithEachBadArgument<4>({0, 0, 0, 1}, [&](auto a, size_t) {
        PUTGLTEAPOT(float(a[0]), float(a[1]), float(a[2]), float(a[3]), 4);
        ExpectCleanCall();
        ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), view, 0, "view after the teapot");
        GLint cull = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &cull);
        EXPECT_EQ(cull, cull_before);
        EXPECT_FALSE(glIsEnabled(GL_MAP2_VERTEX_3));
    });
    ExpectContextStillWorks();
}

} // namespace
