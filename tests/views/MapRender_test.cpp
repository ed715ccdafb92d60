// The world renderer and the drawing of brushes, faces, patches and overlays, in real views under
// the test display (pixels read back), and its draw lists headless. The flat views' placement,
// patch meshes and centre marks are in MapRender2D_test.cpp.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "MapRenderFixture.h"
#include "gamedata/PluginManager.h"
#include "gamedata/GameDataHost.h"
#include "gamedata/TextureManager.h"
#include "gamedata/TexturePackage.h"

namespace {

TEST_F(MapRenderTest, CameraViewModesShowEdgesFlatTexturedAndShaded) {
    open();
    BrushRecord* brush = box(kLo, kHi);
    colour(brush, 100, 200, 50);
    texture(brush, solid(200, 40, 40));
    // The expected shade is the fixed factor 0.8 - 0.13363062, about 0.666, which the other tests
    // also use for the x = 100 face; the call's result is multiplied by zero and adds nothing.
    const float shade =
        Face_ShadeForNormal(brush->firstFace->normal) * 0 + 0.8f - 0.13363062f; // x = 100 face
    // One expected centre colour per render mode. Mode 1 gives the brush colour shaded, mode 2 the
    // texture's pixels unshaded, and mode 3 the texture shaded. With the shade at 0.6664, mode 1
    // works out as int(66.6), int(133.3) and int(33.3), so (66, 133, 33); mode 3 gives (133, 26,
    // 26).
    struct Case {
        int mode;
        QColor expected;
    } cases[] = {
        {1, QColor(int(100 * shade), int(200 * shade), int(50 * shade))},
        {2, QColor(200, 40, 40)},
        {3, QColor(int(200 * shade), int(40 * shade), int(40 * shade))},
    };
    // Each mode is set on the camera view and only its centre pixel is compared, so one view
    // serves all three cases.
    for (const Case& c : cases) {
        camera()->renderMode = c.mode;
        EXPECT_TRUE(close(centre(camera()), c.expected))
            << "mode " << c.mode << " got " << centre(camera()).name().toStdString();
    }
    // Mode 0 is the edges mode. The middle of the face must be far (more than 20) from both the
    // texture and the brush colour. Only within 2 pixels of an edge point does the brush colour
    // appear.
    camera()->renderMode = 0;
    const QImage image = paint(camera());
    const QColor middle = rgb(image, probe(camera()).x(), probe(camera()).y());
    EXPECT_FALSE(close(middle, QColor(200, 40, 40), 20));
    EXPECT_FALSE(close(middle, QColor(100, 200, 50), 20));
    // A point on an edge of the box's x = 100 face; its screen position is where the edge line
    // should be drawn.
    const float edge[3] = {100, -64, 64};
    const QPoint e = screen(camera(), edge);
    EXPECT_TRUE(near(image, e.x(), e.y(), QColor(100, 200, 50), 2));
}

// Textures whose pixels wait for their first show are decoded when the camera view draws faces of
// them, together on the worker pool before the frame's first face; one whose faces no view shows
// stays undecoded, and the 2D views, which draw no texture, decode none.
TEST_F(MapRenderTest, WaitingTexturesAreDecodedWhenTheCameraDrawsThem) {
    // The Quake III module supplies the TGA format and the worker decode job. Without the built
    // plugin the test cannot make waiting textures and is skipped.
    const QString plugin = QStringLiteral(ZARV_BIN_DIR) + "/plugins/kpQuake3x64.so";
    if (!QFileInfo::exists(plugin)) GTEST_SKIP() << "the Quake III plugin is not built";
    open();
    TextureManager& m = *GameData_Textures();
    // The plugin is loaded only when no texture format is registered yet, so a run that already
    // has formats keeps them as they are.
    if (m.textureFormats.isEmpty()) {
        ASSERT_TRUE(Plugin_Load(GameData_Plugins(), plugin));
    }
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("textures/wait"));
    // Three solid 8 x 8 images of distinct colours: red for the box in view, blue for the floor
    // around it, and green for a box behind the eye.
    for (const auto& [name, r, g, b] : {std::tuple{"red", 220, 30, 30}, std::tuple{"green", 30, 220, 30},
                                        std::tuple{"blue", 30, 30, 220}}) {
        // An uncompressed 24-bit TGA of 8 x 8, BGR.
        QByteArray tga(18, '\0');
        // TGA header fields: image type 2 (uncompressed true colour), width and height 8 in their
        // low bytes, and 24 bits per pixel; the other header bytes stay zero.
        tga[2] = 2, tga[12] = 8, tga[14] = 8, tga[16] = 24;
        // 64 pixels of 3 bytes each, in blue, green, red order, follow the 18-byte header, so each
        // file is 210 bytes.
        for (int i = 0; i < 64; ++i)
            tga += QByteArray(1, char(b)) + char(g) + char(r);
        QFile file(dir.filePath(QStringLiteral("textures/wait/%1.tga").arg(QLatin1String(name))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tga);
    }
    // The same path string is used to acquire, load and finally release the package.
    const QString path = dir.filePath("textures/wait::*.tga");
    ASSERT_TRUE(Tex_LoadPackage(Tex_AcquirePackage(path), nullptr, dir.path(), QString()));
    ShaderRecord* red = Tex_FindShader(&m, "wait/red");
    ShaderRecord* green = Tex_FindShader(&m, "wait/green");
    ShaderRecord* blue = Tex_FindShader(&m, "wait/blue");
    // Each texture must resolve to a shader with an image record before the test can check whether
    // that image is still pending.
    ASSERT_TRUE(red && green && blue && red->image && green->image && blue->image);
    // Loading registers the images but leaves their pixels waiting, so all three are pending
    // before any view draws.
    ASSERT_TRUE(m.pending.contains(red->image) && m.pending.contains(green->image) &&
                m.pending.contains(blue->image));
    // Without a decode job on the first format the pool would never run, and the pooled-count
    // check below would be meaningless.
    if (!m.textureFormats.front().decodeJob) GTEST_SKIP() << "the module does not decode on workers";

    // The box straight ahead of the eye, which the centre pixel shows in red.
    BrushRecord* front = box(kLo, kHi);
    texture(front, red);
    // A floor below and beyond it, wider than it: its top face shows blue around the box.
    const float flo[3] = {100, -400, -64}, fhi[3] = {600, 400, -32};
    BrushRecord* floor = box(flo, fhi);
    texture(floor, blue);
    // This box is never in the camera's view, so its green texture must stay pending after the
    // frame.
    const float lo[3] = {-400, -64, 0}, hi[3] = {-336, 64, 128}; // behind the eye
    BrushRecord* behind = box(lo, hi);
    texture(behind, green);
    // The patch also uses red, so red is needed by two surfaces in one frame. Its reference count
    // is raised by hand because the texture is assigned directly, and it is lowered again at the
    // end.
    BrushRecord* carried = carrier(true);
    carried->patch->texture = red;
    ++red->refCount;
    // All 2D views paint first. They draw no textures, so every image must still be pending
    // afterwards.
    for (cCanvas* view : views2D())
        paint(view);
    for (const ShaderRecord* waiting : {red, green, blue})
        EXPECT_TRUE(m.pending.contains(waiting->image)) << waiting->name << " decoded by a 2D view";
    // Mode 2 is textured, so the camera frame needs the pixels of every texture it shows.
    camera()->renderMode = 2;
    // The difference in pooledCount over one camera frame counts the images decoded on the pool.
    // Two means red and blue were decoded together, and green was not.
    const int32_t pooledBefore = m.pooledCount;
    const QColor shown = centre(camera());
    // Only a loose check that the centre is red is made: red above 150 and green below 90.
    EXPECT_TRUE(shown.red() > 150 && shown.green() < 90) << shown.name().toStdString();
    EXPECT_FALSE(m.pending.contains(red->image));
    EXPECT_NE(red->image->glName, 0u);
    EXPECT_FALSE(m.pending.contains(blue->image));
    EXPECT_EQ(m.pooledCount - pooledBefore, 2) << "the frame's textures decoded together on the pool";
    EXPECT_TRUE(m.pending.contains(green->image)) << "decoded without being drawn";

    // Clean-up detaches every face's texture and drops its count, and likewise for the patch, so
    // the package is released with no surface still holding its shaders.
    for (BrushRecord* brush : {front, floor, behind})
        for (FaceRecord* f = brush->firstFace; f; f = f->next) {
            --f->texture->refCount;
            f->texture = nullptr;
        }
    --red->refCount;
    carried->patch->texture = nullptr;
    Tex_ReleasePackage(path);
}

TEST_F(MapRenderTest, AnimatedEffectAddsItsAdditiveStage) {
    // Animation is switched on before the document opens, and switched off later to compare the
    // plain image.
    settings().AnimateShaders = true;
    open();
    BrushRecord* brush = box(kLo, kHi);
    ShaderRecord* base = solid(100, 20, 0);
    ShaderRecord* glow = solid(50, 60, 70);
    ShaderRecord* effect = solid(255, 255, 255);
    // Both stages use identity colour and base texture coordinates, so each stage contributes its
    // image's colour as it is.
    ShaderStage first{}, second{};
    for (ShaderStage* stage : {&first, &second}) {
        stage->colorKind = ColorKind::Identity;
        stage->texCoordKind = TexCoordKind::Base;
    }
    first.frames[0] = base->image;
    // The first stage draws the base image with its own state bits; the second adds on top of it.
    first.stateBits = 0x100;
    second.frames[0] = glow->image;
    // Additive blending sums the two images: (100, 20, 0) + (50, 60, 70) = (150, 80, 70), which is
    // the colour expected at the centre.
    second.stateBits = 0x22; // ONE, ONE
    first.next = &second;
    effect->stages = &first;
    texture(brush, effect);
    camera()->renderMode = 2;
    EXPECT_TRUE(close(centre(camera()), QColor(150, 80, 70))) << centre(camera()).name().toStdString();
    // With animation off, the stages are ignored and the face shows the effect shader's own image,
    // white.
    settings().AnimateShaders = false;
    EXPECT_TRUE(close(centre(camera()), QColor(255, 255, 255)));
    // The stages are locals of this test, so the shader's pointer to them is cleared before they
    // go out of scope.
    effect->stages = nullptr;
}

// Faces of several textures interleaved brush by brush, and one brush untextured: each face
// keeps its own texture and shade however the faces are gathered for drawing. The untextured
// brush shows the built-in "notexture" checker, magenta where it is looked at.
TEST_F(MapRenderTest, InterleavedTexturesEachKeepTheirOwnFaces) {
    open();
    ShaderRecord* red = solid(200, 40, 40);
    ShaderRecord* green = solid(40, 200, 40);
    const float shade = 0.8f - 0.13363062f; // the x = 100 faces
    struct Brush {
        float y;
        ShaderRecord* shader;
        QColor textured;
    } brushes[] = {{-100, red, QColor(200, 40, 40)},
                   {-50, green, QColor(40, 200, 40)},
                   {0, red, QColor(200, 40, 40)},
                   {50, nullptr, QColor(255, 0, 255)}};
    // Four boxes side by side along y, 40 units wide at 50-unit steps, all with the same flat
    // colour. Red and green alternate with a red repeated so that faces of one texture are not
    // contiguous. The last box has no texture.
    for (const Brush& b : brushes) {
        const float lo[3] = {100, b.y, 0}, hi[3] = {164, b.y + 40, 128};
        BrushRecord* brush = box(lo, hi);
        colour(brush, 60, 90, 250);
        // The last box keeps no texture of its own, so textured modes must show the built-in
        // checker.
        if (b.shader) texture(brush, b.shader);
    }
    // Truncates like the renderer's expected values: for example (60, 90, 250) × 0.6664 gives (39,
    // 59, 166).
    auto shaded = [&](const QColor& c) {
        return QColor(int(c.red() * shade), int(c.green() * shade), int(c.blue() * shade));
    };
    // Mode 1 expects the shared brush colour shaded for every box. Mode 2 expects each box's
    // texture as it is (magenta for the untextured one). Mode 3 expects that texture shaded.
    for (int mode : {1, 2, 3}) {
        camera()->renderMode = mode;
        const QImage image = paint(camera());
        for (const Brush& b : brushes) {
            QColor expected = shaded(QColor(60, 90, 250));
            if (mode == 2) expected = b.textured;
            if (mode == 3) expected = shaded(b.textured);
            // The middle of each box's width on its x = 100 face, at height 90.
            const float point[3] = {100, b.y + 20, 90};
            const QPoint p = screen(camera(), point);
            EXPECT_TRUE(close(rgb(image, p.x(), p.y()), expected))
                << "mode " << mode << " brush at y " << b.y << " got "
                << rgb(image, p.x(), p.y()).name().toStdString() << " expected "
                << expected.name().toStdString();
        }
    }
}

// ---- Colours ------------------------------------------------------------------------------------

TEST_F(MapRenderTest, SelectedBrushInSelectionColoursOthersInVisgroupGroupAndOwnColour) {
    open();
    BrushRecord* selected = box(kLo, kHi);
    texture(selected, solid(200, 40, 40));
    // Selection changes the colours both views use, in the camera view and in the 2D view below.
    Map_SelectObject(doc.world, selected);
    camera()->renderMode = 2;
    const QImage image = paint(camera());
    // The selected face in textured mode shows (200, 0, 0) at the probe point, not the texture's
    // own (200, 40, 40).
    EXPECT_TRUE(close(rgb(image, probe(camera()).x(), probe(camera()).y()), QColor(200, 0, 0)));
    const float edge[3] = {100, -64, 64};
    const QPoint e = screen(camera(), edge);
    // The selected brush's edges show in yellow within 2 pixels of the edge point.
    EXPECT_TRUE(near(image, e.x(), e.y(), QColor(255, 255, 0), 2));

    // 2D: selected red, visgroup, group and own colours.
    const float lo2[3] = {-180, -130, 0}, hi2[3] = {-150, -100, 64};
    // Three more boxes, 30 units square, in a row at y -130 to -100, away from the selected one.
    const float lo3[3] = {-120, -130, 0}, hi3[3] = {-90, -100, 64};
    const float lo4[3] = {-60, -130, 0}, hi4[3] = {-30, -100, 64};
    BrushRecord* inSet = box(lo2, hi2);
    BrushRecord* grouped = box(lo3, hi3);
    BrushRecord* own = box(lo4, hi4);
    // The visgroup member gets an own colour of (1, 2, 3) so it shows whether the visgroup colour
    // takes its place.
    colour(inSet, 1, 2, 3);
    colour(own, 40, 90, 160);
    VisGroup* set = Map_CreateVisGroup(doc.world, "set");
    // The visgroup colour as red, green, blue and alpha bytes.
    set->color[0] = 10, set->color[1] = 20, set->color[2] = 250, set->color[3] = 255;
    inSet->handle->addVisGroup(set);
    GroupRecord* group = Group_Create(Map_Handle(doc.world));
    // The group's display colour, which its member must show instead of any own colour.
    group->handle->displayColor = Color_FromBytes(220, 120, 20, 255);
    Group_AddBrush(group, grouped);
    cCanvas* top = window->views[1];
    const QImage plan = paint(top);
    struct Case {
        const float* lo;
        const float* hi;
        QColor expected;
    } cases[] = {{kLo, kHi, QColor(255, 0, 0)},
                 {lo2, hi2, QColor(10, 20, 250)},
                 {lo3, hi3, QColor(220, 120, 20)},
                 {lo4, hi4, QColor(40, 90, 160)}};
    for (const Case& c : cases) {
        // Each box is probed at its low-x side at mid y, where its outline lies in the top view.
        const float left[3] = {c.lo[0], (c.lo[1] + c.hi[1]) / 2, 0};
        const QPoint p = screen(top, left);
        EXPECT_TRUE(near(plan, p.x(), p.y(), c.expected)) << c.expected.name().toStdString();
    }
}

// ---- Hidden and filtered --------------------------------------------------------------------------

TEST_F(MapRenderTest, HiddenAndFilteredObjectsAreNeitherDrawnNorPicked) {
    open();
    BrushRecord* brush = box(kLo, kHi);
    colour(brush, 30, 200, 90);
    camera()->renderMode = 1;
    // The visible frame is kept so that hiding can be seen as a change at the centre.
    const QColor shown = centre(camera());
    // Before hiding, the centre pick must give the brush; the checks below depend on it.
    ASSERT_EQ(pickCentre(camera()), idOf(brush));
    cCanvas* top = window->views[1];
    const float left[3] = {kLo[0], 0, 0};
    const QPoint p = screen(top, left);
    ASSERT_TRUE(near(paint(top), p.x(), p.y(), QColor(30, 200, 90)));

    // The hidden flag must remove the brush from the camera view, its pick, the plan drawing and
    // the plan pick.
    brush->flags |= BrushFlags::Hidden;
    EXPECT_NE(centre(camera()), shown);
    EXPECT_EQ(pickCentre(camera()), 0);
    EXPECT_FALSE(near(paint(top), p.x(), p.y(), QColor(30, 200, 90)));
    // Picking 2 pixels inside the brush's left edge in the plan must also give nothing.
    EXPECT_EQ(top->renderForPick(p.x() + 2, p.y(), 0), 0);
    // The flag is cleared so the visgroup checks start from a visible brush.
    brush->flags &= ~BrushFlags::Hidden;

    // A hidden visgroup hides its members.
    VisGroup* set = Map_CreateVisGroup(doc.world, "set");
    brush->handle->addVisGroup(set);
    // Each call flips the visgroup's visibility. The first call hides the member so the pick is
    // empty, and the second call shows it again.
    Map_SetVisGroupVisible(doc.world, set);
    EXPECT_EQ(pickCentre(camera()), 0);
    Map_SetVisGroupVisible(doc.world, set);
    EXPECT_EQ(pickCentre(camera()), idOf(brush));

    // An entity without a class under HideMask 0x40; a patch under 0x20.
    EntityRecord* unknown = Test_Entity(Map_Handle(doc.world), "no_such_class", kLo, 0);
    // A thin box owned by the entity, set in front of the brush at x 90 to 96, so the centre pick
    // finds the entity first.
    const float lo[3] = {90, -40, 20}, hi[3] = {96, 40, 100};
    box(lo, hi, unknown);
    unknown->handle->update(0);
    EXPECT_EQ(pickCentre(camera()), idOf(unknown));
    settings().HideMask = 0x40;
    // With the entity hidden by the mask, the pick reaches the brush behind it.
    EXPECT_EQ(pickCentre(camera()), idOf(brush));
    settings().HideMask = 0;

    // A bare carrier brush that holds only a 3 x 3 patch.
    BrushRecord* carrier = Brush_Create(Map_Handle(doc.world), worldspawn);
    const TextureInfo info = Test_TextureInfo();
    PatchRecord* patch = Patch_Create(carrier, &info, 3, 3);
    // The patch points lie in the plane x = 80, with y from -32 to 32 and z from 32 to 96, in
    // front of both the entity and the brush.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            PatchPoint& point = patch->points[c][r];
            point.xyz[0] = 80;
            point.xyz[1] = -32 + 32 * c;
            point.xyz[2] = 32 + 32 * r;
        }
    // Tessellation builds the patch's mesh from the points just set; the centre pick then finds
    // the carrier.
    carrier->handle->update(BrushUpdate::TessellatePatch);
    EXPECT_EQ(pickCentre(camera()), idOf(carrier));
    // The mask is set to 0x20 alone, so the entity is shown again and becomes the nearest object
    // behind the hidden patch.
    settings().HideMask = 0x20;
    EXPECT_EQ(pickCentre(camera()), idOf(unknown));
}

TEST_F(MapRenderTest, TextureCategoryFiltersFollowTheViewFlags) {
    open();
    BrushRecord* brush = box(kLo, kHi);
    ShaderRecord* shader = solid(200, 40, 40);
    texture(brush, shader);
    camera()->renderMode = 2;
    struct Case {
        int32_t category;
        // A pointer to the bool setting for each category, so one loop can switch each flag.
        bool MainSettings::*setting;
    } cases[] = {{0x1, &MainSettings::DrawNoDraw},
                 {0x4, &MainSettings::DrawHint},
                 {0x2, &MainSettings::DrawClip},
                 {0x8, &MainSettings::DrawTrigger}};
    // For each category, the flag on shows the texture at the centre. The flag off removes the
    // face from both the camera frame and the camera pick.
    for (const Case& c : cases) {
        shader->category = c.category;
        settings().*c.setting = true;
        EXPECT_TRUE(close(centre(camera()), QColor(200, 40, 40))) << c.category;
        settings().*c.setting = false;
        EXPECT_FALSE(close(centre(camera()), QColor(200, 40, 40))) << c.category;
        EXPECT_EQ(pickCentre(camera()), 0) << c.category;
        // The 2D views draw every category.
        cCanvas* top = window->views[1];
        const float left[3] = {kLo[0], 0, 0};
        const QPoint p = screen(top, left);
        // 3 pixels inside the brush's left edge in the top view, the brush is picked whatever the
        // flag.
        EXPECT_EQ(top->renderForPick(p.x() + 3, p.y(), 0), idOf(brush)) << c.category;
    }
}

TEST_F(MapRenderTest, SkyFacesShowTheSkyThroughTheStencil) {
    // The sky pass is enabled before the document opens.
    settings().DrawSky = true;
    open();
    BrushRecord* brush = box(kLo, kHi);
    ShaderRecord* sky = solid(90, 90, 90);
    ShaderRecord* box = solid(20, 200, 220);
    sky->category = 0x600;
    // Every face of the sky's box takes the cyan image, so the sky shows cyan whatever direction
    // it is seen from.
    for (TextureImage*& face : sky->box)
        face = box->image;
    texture(brush, sky);
    camera()->renderMode = 3;
    // The sky is drawn through the stencil buffer, so the view must have one.
    ASSERT_TRUE(camera()->format().stencilBufferSize() > 0);
    EXPECT_TRUE(close(centre(camera()), QColor(20, 200, 220))) << centre(camera()).name().toStdString();
    // Without the sky pass the face shows its own image, shaded.
    settings().DrawSky = false;
    // With the sky pass off, the face's grey 90 is shaded to int(59.97) = 59.
    const int grey = int(90 * (0.8f - 0.13363062f));
    EXPECT_TRUE(close(centre(camera()), QColor(grey, grey, grey))) << centre(camera()).name().toStdString();
}

TEST_F(MapRenderTest, PatchesAndOverlaysTakeTheirCarriersColoursAndIds) {
    // Picks give the carrier brush's own id rather than that of a group.
    settings().IgnoreGroups = true;
    open();
    cCanvas* top = window->views[1];
    const float edge[3] = {90, 20, 0}; // off the centre marker
    // One pass with a patch carrier and one with an overlay carrier. Each pass hides its carrier
    // at the end, so the next pass sees only its own.
    for (bool patch : {true, false}) {
        BrushRecord* brush = carrier(patch);
        colour(brush, 30, 200, 90);
        camera()->renderMode = 1;
        const QColor flat = centre(camera());
        // The flat fill is the carrier colour shaded by about 0.666: (19, 133, 59), within 4.
        EXPECT_TRUE(close(flat, QColor(int(30 * 0.666f), int(200 * 0.666f), int(90 * 0.666f)), 4))
            << patch << " " << flat.name().toStdString();
        EXPECT_EQ(pickCentre(camera()), idOf(brush)) << patch;
        const QPoint p = screen(top, edge);
        // The plan pick at the edge point gives the carrier's id just as the camera pick does.
        EXPECT_EQ(top->renderForPick(p.x(), p.y(), 0), idOf(brush)) << patch;
        EXPECT_TRUE(near(paint(top), p.x(), p.y(), QColor(30, 200, 90))) << patch;
        VisGroup* set = Map_CreateVisGroup(doc.world, "set");
        set->color[0] = 10, set->color[1] = 20, set->color[2] = 250, set->color[3] = 255;
        brush->handle->addVisGroup(set);
        // The visgroup colour replaces the carrier's own colour in the plan.
        EXPECT_TRUE(near(paint(top), p.x(), p.y(), QColor(10, 20, 250))) << patch;
        Map_SelectObject(doc.world, brush);
        // Selection then shows in red over the visgroup colour.
        EXPECT_TRUE(near(paint(top), p.x(), p.y(), QColor(255, 0, 0))) << patch;
        // Under pick base 3 (faces) the carrier's id, as the face of a brush would give its own.
        cIdTool textureTool(kTextureToolId);
        // The texture tool makes picks report faces; the carrier answers with its own id.
        g_mainWindow->activeTool = &textureTool;
        EXPECT_EQ(pickCentre(camera()), idOf(brush)) << patch;
        g_mainWindow->activeTool = nullptr;
        Map_DeselectObject(doc.world, brush);
        // After deselecting, the carrier is hidden so the next pass sees only its own carrier.
        brush->flags |= BrushFlags::Hidden;
    }
}

TEST_F(MapRenderTest, TransformPreviewDrawsWhereTheBrushWillBe) {
    open();
    BrushRecord* brush = box(kLo, kHi);
    colour(brush, 30, 200, 90);
    cPreviewTool tool;
    tool.brush = brush;
    // A 3 x 4 matrix in rows: identity with -200 in the x translation, so the preview moves the
    // brush 200 units toward -x.
    const float move[12] = {1, 0, 0, -200, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(tool.preview.matrix, move, sizeof move);
    g_mainWindow->activeTool = &tool;
    cCanvas* top = window->views[1];
    // The brush's high-x side after the move, and where it is now.
    const float movedEdge[3] = {kHi[0] - 200, 20, 0}, oldEdge[3] = {kHi[0], 20, 0};
    const QImage image = paint(top);
    const QPoint a = screen(top, movedEdge), b = screen(top, oldEdge);
    // The preview shows in red at the moved place while the brush itself is still drawn where it
    // is.
    EXPECT_TRUE(near(image, a.x(), a.y(), QColor(255, 0, 0)));
    EXPECT_TRUE(near(image, b.x(), b.y(), QColor(30, 200, 90))); // the brush itself stays
    // Painting the 2D view computes the preview's bounds: both x bounds are shifted by -200.
    EXPECT_FLOAT_EQ(tool.preview.mins[0], kLo[0] - 200);
    EXPECT_FLOAT_EQ(tool.preview.maxs[0], kHi[0] - 200);
    // Keep bits hold the +x side: the brush stretches instead of moving.
    tool.preview.keepBits = 0x1;
    // With keep bits on the +x side and this origin, the repainted preview keeps its max x at kHi
    // while its min x stays moved.
    tool.preview.origin[0] = 132;
    paint(top);
    EXPECT_FLOAT_EQ(tool.preview.maxs[0], kHi[0]);
    EXPECT_FLOAT_EQ(tool.preview.mins[0], kLo[0] - 200);
    g_mainWindow->activeTool = nullptr;
}

TEST_F(MapRenderTest, ViewFlagsShowTheEyeTheCellsAndOutlinesThroughOccluders) {
    open();
    BrushRecord* selected = box(kLo, kHi);
    // A thin slab at x 40 to 50, wider and taller than the selected box, hides it from the eye.
    const float lo[3] = {40, -120, -20}, hi[3] = {50, 120, 150};
    box(lo, hi); // between the eye and the selected brush
    Map_SelectObject(doc.world, selected);
    camera()->renderMode = 1;
    const float edge[3] = {100, -64, 64};
    const QPoint e = screen(camera(), edge);
    const QColor yellow(255, 255, 0);
    // With depth testing, the slab hides the yellow selection edges. SelOverlaySkipDepth draws
    // them over the slab.
    EXPECT_FALSE(near(paint(camera()), e.x(), e.y(), yellow, 2));
    settings().SelOverlaySkipDepth = true;
    EXPECT_TRUE(near(paint(camera()), e.x(), e.y(), yellow, 2));

    // The camera view's eye in the 2D views.
    cCanvas* top = window->views[1];
    const QColor eyeColour(0, 50, 255);
    // The eye marker's colour must be absent until DrawCamera is set, so its presence proves the
    // flag.
    EXPECT_FALSE(anyPixel(paint(top), eyeColour));
    settings().DrawCamera = true;
    EXPECT_TRUE(anyPixel(paint(top), eyeColour));

    // The cull tree's cells, seen from far enough back to show the root box's edges.
    const float back[3] = {-600, 0, 64};
    // The eye is moved back to x -600 before the tree is built and drawn.
    window->setCameraOrigin(back);
    // The tree is built and then used, but its cells show only when DrawCullTree is also on.
    Map_CreateCullTree(doc.world);
    settings().UseCullTree = true;
    const QColor cells(0, 255, 200);
    EXPECT_FALSE(anyPixel(paint(camera()), cells));
    settings().DrawCullTree = true;
    EXPECT_TRUE(anyPixel(paint(camera()), cells));
}

TEST_F(MapRenderTest, GridLinesOnFacesAreBoundedPerFace) {
    open();
    camera()->renderMode = 1;
    settings().EnableGrid3D = true;
    // Grid lines only count when they appear in this colour.
    const QColor yLines(0, 255, 0); // lines of constant y on the x = 100 face
    BrushRecord* small = box(kLo, kHi);
    // A face of normal size shows its lines at the starting grid size.
    EXPECT_TRUE(anyPixel(paint(camera()), yLines));
    // A face 60,000 units wide at grid 1 would take 60,000 lines an axis: it draws none (they would
    // lie closer than a pixel) and the frame ends.
    small->flags |= BrushFlags::Hidden;
    // A face at x 300, 60,000 units across in y and z.
    const float lo[3] = {300, -30000, -30000}, hi[3] = {364, 30000, 30000};
    box(lo, hi);
    // At grid 1 the line count per axis is far above any useful number, which is the case being
    // tested.
    settings().CurrentGridSize = 1;
    EXPECT_FALSE(anyPixel(paint(camera()), yLines));
    // 235 lines an axis are drawn; those at y = +-256 lie in view (the one at 0 hides behind the
    // view's z axis).
    settings().CurrentGridSize = 256;
    EXPECT_TRUE(anyPixel(paint(camera()), yLines));
}

// ---- Picking --------------------------------------------------------------------------------------

TEST_F(MapRenderTest, PickBasesGiveGroupObjectAndFaceIds) {
    open();
    BrushRecord* brush = box(kLo, kHi);
    // The brush is a group member, so its pick depends on IgnoreGroups.
    GroupRecord* group = Group_Create(Map_Handle(doc.world));
    Group_AddBrush(group, brush);
    EntityRecord* door = Test_Entity(Map_Handle(doc.world), "func_door", kLo, 0);
    const float lo[3] = {-180, -130, 0}, hi[3] = {-120, -100, 64};
    // The door's box lies at x -180 to -120, away from the grouped brush; update(0) brings the
    // entity's state up to date before picking.
    box(lo, hi, door);
    door->handle->update(0);
    cCanvas* top = window->views[1];
    // Points 8 units inside each box's low-x side, with the door point at its mid y of -115.
    const float inside[3] = {kLo[0] + 8, 0, 0}, doorInside[3] = {lo[0] + 8, -115, 0};
    const QPoint a = screen(top, inside), b = screen(top, doorInside);
    FaceRecord* seen = nullptr; // the x = 100 face the camera looks at
    for (FaceRecord* f = brush->firstFace; f; f = f->next)
        if (f->normal[0] < -0.5f) seen = f;
    FaceRecord* upward = nullptr; // the z = 128 face the top view looks at
    for (FaceRecord* f = brush->firstFace; f; f = f->next)
        if (f->normal[2] > 0.5f) upward = f;
    ASSERT_TRUE(seen && upward);

    // With groups respected, the grouped brush picks as its group and the door's box picks as the
    // door entity.
    settings().IgnoreGroups = false;
    EXPECT_EQ(pickCentre(camera()), idOf(group));
    EXPECT_EQ(top->renderForPick(a.x(), a.y(), 0), idOf(group));
    EXPECT_EQ(top->renderForPick(b.x(), b.y(), 0), idOf(door));
    // With groups ignored, both picks give the brushes themselves.
    settings().IgnoreGroups = true;
    EXPECT_EQ(pickCentre(camera()), idOf(brush));
    EXPECT_EQ(top->renderForPick(a.x(), a.y(), 0), idOf(brush));
    EXPECT_EQ(top->renderForPick(b.x(), b.y(), 0), idOf(door->firstBrush));
    // The texture tool switches picks to faces: the camera gets the face it looks at, and the top
    // view gets the upward face.
    cIdTool textureTool(kTextureToolId);
    g_mainWindow->activeTool = &textureTool;
    EXPECT_EQ(pickCentre(camera()), idOf(seen));
    EXPECT_EQ(top->renderForPick(a.x(), a.y(), 0), idOf(upward));
}

TEST_F(MapRenderTest, BlendedSkyAndEffectFacesPick) {
    // All three settings are on before the document opens, so each case's special drawing path is
    // taken.
    settings().AnimateShaders = true;
    settings().DrawSky = true;
    settings().Transparency = true;
    open();
    BrushRecord* brush = box(kLo, kHi);
    ShaderRecord* shader = solid(200, 40, 40);
    texture(brush, shader);
    camera()->renderMode = 3;
    struct Case {
        const char* what;
        int32_t category;
        uint32_t faceFlags;
        int32_t stageBits;
    } cases[] = {{"sky", 0x400, 0, 0}, {"blended", 0, FaceFlags::Blended, 0}, {"effect", 0, 0, 0x65}};
    ShaderStage stage{};
    stage.frames[0] = shader->image;
    for (const Case& c : cases) {
        shader->category = c.category;
        stage.stateBits = c.stageBits;
        // Only the effect case gives the shader a stage; the other cases leave it without any.
        shader->stages = c.stageBits ? &stage : nullptr;
        for (FaceRecord* f = brush->firstFace; f; f = f->next)
            f->flags = (f->flags & ~FaceFlags::Blended) | c.faceFlags;
        // A frame is drawn in the case's state before the pick; its colour is not checked.
        centre(camera());
        EXPECT_EQ(pickCentre(camera()), idOf(brush)) << c.what;
    }
    // The stage is local, so the shader's pointer to it is cleared.
    shader->stages = nullptr;
}

// ---- Passes and queues ----------------------------------------------------------------------------

TEST_F(MapRenderTest, SelectedBrushIsDrawnOnceAfterTheOthers) {
    open();
    // Two identical boxes in the same place, so drawing order decides the colour that shows.
    const float lo[3] = {0, 0, 0}, hi[3] = {64, 64, 64};
    BrushRecord* under = box(lo, hi);
    BrushRecord* over = box(lo, hi);
    colour(under, 30, 200, 90);
    colour(over, 30, 200, 90);
    cCanvas* top = window->views[1];
    const float left[3] = {0, 32, 0};
    const QPoint p = screen(top, left);
    Map_SelectObject(doc.world, under); // first in the list, but drawn in the selection pass
    const QImage image = paint(top);
    // The selected box, drawn after the other one, shows its red on top.
    EXPECT_TRUE(near(image, p.x(), p.y(), QColor(255, 0, 0)));
    // The selected brush is not drawn twice: two brushes, two draws.
    EXPECT_EQ(top->counters.brushes, 2);
    Map_DeselectObject(doc.world, under);
    // Deselected, it is drawn in its own colour and red is gone, with the count still two.
    EXPECT_FALSE(near(paint(top), p.x(), p.y(), QColor(255, 0, 0)));
    EXPECT_EQ(top->counters.brushes, 2);
    (void)over;
}

// The camera view sends the world's brushes nearest first, in bands. Two pairs, one made near
// brush first and one far brush first: with or without the cull tree, flat or textured, each near
// brush stays in front, each far one shows beside it, and every brush is drawn once.
TEST_F(MapRenderTest, NearerBrushStaysInFrontWhateverTheMapOrder) {
    open();
    ShaderRecord* nearTexture = solid(200, 40, 40);
    ShaderRecord* farTexture = solid(40, 200, 40);
    // For side -1 the near brush is made first, and for side +1 the far brush; pair holds them in
    // making order.
    for (float side : {-1.0f, 1.0f}) {
        // The near box is 16 deep at x 100 to 116, 40 wide and 40 high. The far box at x 300 to
        // 340 is far wider in y and full height, so it stands both behind and beside the near box.
        const float nearLo[3] = {100, side < 0 ? -70.0f : 30.0f, 44},
                    nearHi[3] = {116, side < 0 ? -30.0f : 70.0f, 84};
        const float farLo[3] = {300, side < 0 ? -200.0f : 20.0f, 0},
                    farHi[3] = {340, side < 0 ? -20.0f : 200.0f, 128};
        BrushRecord* pair[2];
        pair[side < 0 ? 0 : 1] = box(nearLo, nearHi);
        pair[side < 0 ? 1 : 0] = box(farLo, farHi);
        BrushRecord* nearBrush = side < 0 ? pair[0] : pair[1];
        BrushRecord* farBrush = side < 0 ? pair[1] : pair[0];
        colour(nearBrush, 200, 30, 30);
        colour(farBrush, 30, 200, 30);
        texture(nearBrush, nearTexture);
        texture(farBrush, farTexture);
    }
    auto red = [](const QColor& c) { return c.red() > 100 && c.green() < 80 && c.blue() < 80; };
    auto green = [](const QColor& c) { return c.green() > 100 && c.red() < 80 && c.blue() < 80; };
    // Every check runs both without and with the tree; the tree is built once, on entering the
    // second pass.
    for (bool tree : {false, true}) {
        settings().UseCullTree = tree;
        if (tree) Map_CreateCullTree(doc.world);
        for (int mode : {1, 3}) {
            camera()->renderMode = mode;
            const QImage image = paint(camera());
            for (float side : {-1.0f, 1.0f}) {
                // One point on each near box's front face, and one on the far face outside the
                // near box's shadow.
                const float inFront[3] = {100, 50 * side, 64}, beside[3] = {300, 40 * side, 64};
                const QPoint n = screen(camera(), inFront), f = screen(camera(), beside);
                EXPECT_TRUE(red(rgb(image, n.x(), n.y())))
                    << "tree " << tree << " mode " << mode << " side " << side << " got "
                    << rgb(image, n.x(), n.y()).name().toStdString();
                EXPECT_TRUE(green(rgb(image, f.x(), f.y())))
                    << "tree " << tree << " mode " << mode << " side " << side << " got "
                    << rgb(image, f.x(), f.y()).name().toStdString();
            }
            // All four brushes are drawn exactly once per frame, whatever ordering path is used.
            EXPECT_EQ(camera()->counters.brushes, 4) << "tree " << tree << " mode " << mode;
        }
    }
}

// A patch shows its front filled and its back as the lines of its mesh, whichever way round it
// stands and in each solid mode; a wall far behind shows through the back.
TEST_F(MapRenderTest, PatchFillsItsFrontAndOutlinesItsBack) {
    open();
    // A green wall behind the patch, which shows only where the patch is not filled.
    const float wallLo[3] = {300, -200, -100}, wallHi[3] = {340, 200, 200};
    BrushRecord* wall = box(wallLo, wallHi);
    colour(wall, 30, 200, 30);
    texture(wall, solid(30, 200, 30));
    BrushRecord* brush = carrier(true);
    colour(brush, 200, 30, 30);
    ShaderRecord* shader = solid(200, 30, 30);
    auto red = [](const QColor& c) { return c.red() > 100 && c.green() < 80 && c.blue() < 80; };
    auto green = [](const QColor& c) { return c.green() > 100 && c.red() < 80 && c.blue() < 80; };
    // The mesh lines are thin, so the point and its 8 neighbours are searched for red.
    auto reddish = [&](const QImage& image, const QPoint& p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (red(rgb(image, p.x() + dx, p.y() + dy))) return true;
        return false;
    };
    PatchRecord* patch = brush->patch;
    ASSERT_NE(patch, nullptr);
    patch->texture = shader;
    // The patch texture is assigned directly, so its count is raised by hand.
    ++shader->refCount;
    const float bottomEdge[3] = {90, 0, 20};
    for (bool turned : {false, true}) {
        // Each column's y is 40 - 40c, that is 40, 0 and -40. Turning negates the values, which
        // reverses the columns and so the side that faces the eye.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                patch->points[c][r].xyz[1] = (turned ? -1.0f : 1.0f) * (40 - 40.0f * c);
        // The patch is marked for update before tessellation, so the mesh is rebuilt from the
        // moved points.
        patch->flags |= PatchFlags::NeedsUpdate;
        brush->handle->update(BrushUpdate::TessellatePatch);
        for (int mode : {1, 3}) {
            camera()->renderMode = mode;
            const QImage image = paint(camera());
            const QColor inside = rgb(image, probe(camera()).x(), probe(camera()).y());
            // Unturned, the centre shows the patch filled red. Turned, its back is lines only and
            // the wall shows green through.
            EXPECT_TRUE(turned ? green(inside) : red(inside))
                << "turned " << turned << " mode " << mode << " got " << inside.name().toStdString();
            // In both orientations a mesh edge at z 20 is drawn red near that point.
            EXPECT_TRUE(reddish(image, screen(camera(), bottomEdge)))
                << "turned " << turned << " mode " << mode;
        }
    }
}

TEST_F(MapRenderTest, BlendedSurfacesAreLaidFarToNear) {
    settings().Transparency = true;
    settings().TransparentSort = true;
    open();
    const float nearLo[3] = {100, -64, 0}, nearHi[3] = {110, 64, 128};
    const float farLo[3] = {300, -256, -128}, farHi[3] = {310, 256, 256};
    BrushRecord* nearBrush = box(nearLo, nearHi);
    BrushRecord* farBrush = box(farLo, farHi);
    colour(nearBrush, 250, 0, 0);
    colour(farBrush, 0, 0, 250);
    ShaderRecord* glass = solid(255, 255, 255);
    glass->opacity = 0.5f;
    // With no image, faces are drawn flat in their brushes' colours at half opacity.
    glass->image = nullptr; // drawn flat
    for (BrushRecord* b : {nearBrush, farBrush}) {
        texture(b, glass);
        for (FaceRecord* f = b->firstFace; f; f = f->next)
            f->flags |= FaceFlags::Blended;
    }
    camera()->renderMode = 1;
    // A black background, so the far face blends only over black.
    Color_Table()[COLOR_3D_BACKGROUND].colour = QColor(0, 0, 0);
    const float shade = 0.8f - 0.13363062f;
    // Far first: near over (far over background) = 0.5 near + 0.25 far.
    const QColor expected(int(0.5f * 250 * shade), 0, int(0.25f * 250 * shade));
    const QColor got = centre(camera());
    EXPECT_TRUE(close(got, expected, 4)) << got.name().toStdString();
}

TEST_F(MapRenderTest, CullTreeDropsNothingFromAnyEye) {
    open();
    // A fixed seed keeps the lattice the same each run.
    std::srand(7);
    // One box per cell of a 6 x 6 x 5 lattice of 512 units, so no two overlap (coplanar
    // overlaps would make the drawing order show).
    for (int i = 0; i < 180; ++i) {
        // i maps to a lattice cell; for example, i = 43 gives cell (1, 1, 1).
        const int cell[3] = {i % 6, (i / 6) % 6, i / 36};
        float lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            // The offset is 0 to 199 inside the cell and the size is 16 to 295, so hi is at most
            // 494 past the cell's start and stays inside its 512.
            lo[k] = float((cell[k] - 3) * 512 + std::rand() % 200);
            hi[k] = lo[k] + float(16 + std::rand() % 280);
        }
        colour(box(lo, hi), 40 + i, 255 - i, (i * 37) % 256);
    }
    Map_CreateCullTree(doc.world);
    // Added after the tree is built and outside its root box, so the tree must still bring in
    // objects it does not hold.
    const float farLo[3] = {60000, 0, 0}, farHi[3] = {60064, 64, 64}; // outside the root box
    box(farLo, farHi);
    camera()->renderMode = 1;
    const float eyes[][3] = {
        {0, 0, 0}, {-3000, -3000, 500}, {3000, 3000, -500}, {-2100, 2100, 0}, {59000, 32, 32}};
    const float angles[][3] = {{0, 0, 0}, {20, 45, 0}, {-20, 225, 0}, {0, -45, 0}, {0, 0, 0}};
    for (size_t i = 0; i < std::size(eyes); ++i) {
        window->setCameraOrigin(eyes[i]);
        window->setCameraAngles(angles[i]);
        settings().UseCullTree = false;
        const QImage plain = paint(camera());
        settings().UseCullTree = true;
        const QImage culled = paint(camera());
        // The frames with and without the tree must match exactly, so the tree may drop nothing
        // that would be drawn.
        EXPECT_TRUE(plain == culled) << "eye " << i;
    }
}

TEST_F(MapRenderTest, FrameStampWrapLeavesNothingUndrawn) {
    open();
    BrushRecord* brush = box(kLo, kHi);
    camera()->renderMode = 1;
    const QColor shown = centre(camera());
    // The global stamp is set just below its wrap, while the brush keeps a small old stamp.
    g_renderFrameStamp = 0x7ffffff0;
    brush->frameStamp = 5; // a stamp from before the wrap
    centre(camera());
    // The next frame wraps the stamp; the brush must still be drawn, and the stamp restarts small.
    g_renderFrameStamp = 0x7fffffff;
    EXPECT_EQ(centre(camera()), shown);
    EXPECT_LT(g_renderFrameStamp, 100);
}

// ---- Headless ---------------------------------------------------------------------------------------

class DrawLists : public ::testing::Test {
protected:
    void SetUp() override { Map_InitWorld(&world, nullptr); }
    void TearDown() override { Map_DestroyWorld(&world); }
    MapWorld world{};
};

TEST_F(DrawLists, NodesAreRecycledNotReallocated) {
    std::vector<DrawNode*> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(DrawQueue_Blended(Map_DrawQueue(&world)));
    first.push_back(DrawQueue_Sky(Map_DrawQueue(&world)));
    EXPECT_EQ(DrawList_Length(world.blendedList), 5);
    EXPECT_EQ(DrawList_Length(world.skyList), 1);
    // Recycling empties the lists into their pools instead of freeing them.
    Map_RecycleDrawLists(&world);
    EXPECT_EQ(world.blendedList, nullptr);
    EXPECT_EQ(DrawList_Length(world.blendedNodePool), 5);
    std::vector<DrawNode*> second;
    for (int i = 0; i < 5; ++i)
        second.push_back(DrawQueue_Blended(Map_DrawQueue(&world)));
    second.push_back(DrawQueue_Sky(Map_DrawQueue(&world)));
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    // After sorting, the second frame's nodes are the same pointers as the first's, so none were
    // allocated anew.
    EXPECT_EQ(first, second);
    // A clear frees lists and pools (the leak check sees any node left).
    DrawQueue_Blended(Map_DrawQueue(&world));
    Map_ClearWorld(&world);
    EXPECT_EQ(world.blendedList, nullptr);
    EXPECT_EQ(world.blendedNodePool, nullptr);
    EXPECT_EQ(world.skyNodePool, nullptr);
}

} // namespace
