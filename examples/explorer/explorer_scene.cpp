// The explorer's scene: a textured floor, a stepped pyramid, a tower and a
// teapot, seen in the isometric view or as a 2D plan from above, turned by
// the framework's drag angles and zoomed by its drag depth.
#include "explorer.h"

#include <quorvel.h>

#include <algorithm>
#include <cmath>

using namespace quorvel;

namespace explorer {

namespace {

enum TextureSlot : int32_t { kFloor = 0, kRock = 1, kStone = 2, kMarble = 3 };

// A right drag moves DEPTH; every ten units of it double or halve the size.
float Zoom() {
    return std::clamp(std::pow(2.0f, DEPTH / 10.0f), 0.25f, 4.0f);
}

void Box(float x, float y, float z, float half_x, float height, float half_z) {
    CUBO2(x, y, z, -half_x, 0, -half_z, half_x, height, half_z, 0.5f);
}

// A single marble sheet standing at x = -6, its front toward +x: the view
// sees its back, which two-sided lighting lights as a face of its own and
// one-sided lighting lights as the front (turned from the light, so dark).
void Banner() {
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    glNormal3f(1, 0, 0);
    glTexCoord2f(0, 0), glVertex3f(-6, 0, 3);
    glTexCoord2f(1, 0), glVertex3f(-6, 0, -3);
    glTexCoord2f(1, 1), glVertex3f(-6, 3, -3);
    glTexCoord2f(0, 1), glVertex3f(-6, 3, 3);
    glEnd();
    glEnable(GL_CULL_FACE);
}

void DrawModel() {
    TEXTURESELECTID(kFloor);
    Box(0, -0.2f, 0, 10, 0.2f, 10);
    TEXTURESELECTID(kRock);
    for (int tier = 0; tier < 6; ++tier) {
        const float half = 3.0f - 0.5f * float(tier);
        Box(0, 0.5f * float(tier), 0, half, 0.5f, half);
    }
    TEXTURESELECTID(kStone);
    Box(6, 0, 0, 0.7f, 4.5f, 0.7f);
    Box(6, 4.5f, 0, 1, 0.5f, 1);
    TEXTURESELECTID(kMarble);
    Banner();
    glPushMatrix();
    glTranslatef(0, 0, 6.5f);
    glRotatef(90, -1, 0, 0); // the teapot stands along its own +z
    PUTGLTEAPOT(0, 0, 0, 1, 16);
    glPopMatrix();
}

} // namespace

void LoadSceneTextures() {
    TEXTURELOADID("Floor04.bmp", kFloor);
    TEXTURELOADID("rock.bmp", kRock);
    TEXTURELOADID("stoneblocks.bmp", kStone);
    TEXTURELOADID("marmorizato.bmp", kMarble);
}

void DrawScene(const ViewState& view) {
    if (view.flat) {
        // The plan: orthographic, the floor facing the viewer.
        OPENGL_I2D(0, 0.12, 0.14, 0.18);
        glScalef(0.13f * Zoom(), 0.13f * Zoom(), 0.13f * Zoom());
        glRotatef(90, 1, 0, 0);
    } else {
        OPENGL_INITISOMETRIC(Zoom(), 120.0, 0, 0.3, 0.4, 0.55);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A left drag turns the scene: vertical movement about x, horizontal
    // about y.
    glRotatef(XROT, 1, 0, 0);
    glRotatef(YROT, 0, 1, 0);
    if (view.light) {
        glEnable(GL_LIGHTING);
        PUTGLPOINTLIGHT(GL_LIGHT0, 0, -5, 10, 0, 0.1f);
    } else {
        glDisable(GL_LIGHTING);
    }
    if (view.two_sided)
        TWOSIDEON();
    else
        TWOSIDEOFF();
    DrawModel();
}

} // namespace explorer
