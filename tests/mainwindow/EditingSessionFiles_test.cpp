// A new user's editing session: saving, the file dialogs and reopening what was saved.
#include "EditingSessionFixture.h"

using namespace editingsession;

TEST_F(EditingSessionTest, SavingInTheVertexToolWritesTheMapNotTheToolsMarks) {
    ASSERT_NE(newMap(), nullptr);
    drawBlock({0, 0}, {64, 64});
    BrushRecord* block = lastBrush(world());
    ASSERT_NE(block, nullptr);
    Map_SelectObject(world(), block);
    type(Qt::Key_V, Qt::ShiftModifier);
    ASSERT_EQ(Tool_Id(window->activeTool), ToolId::Vertex);
    useView(ViewType::Top);
    driver.drag(driver.at(64, 64), driver.at(80, 64));
    settle();
    // The tool's marks are there while it runs.
    int marked = 0;
    for (const FaceRecord* f = block->firstFace; f; f = f->next)
        for (int i = 0; i < f->vertexCount; ++i)
            marked += f->vertices[i].flags != 0;
    ASSERT_TRUE((block->flags & BrushFlags::Morphed) || marked > 0);

    const QString file = path("maps/morphed.zmf");
    {
        cPromptScript prompts;
        prompts.answerText(file);
        type(Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_TRUE(QFileInfo::exists(file));
    MapDocument reopened;
    Project_Construct(&reopened);
    ASSERT_TRUE(Project_Load(&reopened, file, nullptr));
    int brushes = 0;
    for (const BrushRecord* b = reopened.world->entities->firstBrush; b; b = b->next) {
        ++brushes;
        EXPECT_EQ(b->flags & (BrushFlags::Morphed | BrushFlags::Dragged), 0u);
        for (const FaceRecord* f = b->firstFace; f; f = f->next)
            for (int i = 0; i < f->vertexCount; ++i)
                EXPECT_EQ(f->vertices[i].flags, 0) << i;
    }
    EXPECT_EQ(brushes, 1);
    Project_Destroy(&reopened);
}

// New map, a texture picked, a block, a light from the Create menu, a second map opened, a camera
// fly, save, reopen: the file holds the texture and the light, both windows keep their size and
// the top view its whole grid.
TEST_F(EditingSessionTest, FromANewMapToReopeningWhatWasSaved) {
    window->settings.EnableGrid2D = true;
    MapDocument* first = newMap();
    ASSERT_NE(first, nullptr);
    QMdiSubWindow* firstFrame = window->mdiArea->currentSubWindow();
    pickTexture(QStringLiteral("sample/glass"));
    drawBlock({0, 0}, {128, 128});

    type(Qt::Key_E, Qt::ShiftModifier);
    useView(ViewType::Top);
    driver.click(driver.at(64, 256));
    createLightFromMenu(64, 256);
    ASSERT_NE(findEntity(first->world, "light"), nullptr);

    // A second map through File > Open.
    QFile::copy(kSampleMap, path("maps/second.map"));
    {
        cPromptScript prompts;
        prompts.answerText(path("maps/second.map"));
        type(Qt::Key_O, Qt::ControlModifier);
    }
    ASSERT_EQ(window->documents.size(), 2);
    activate(window.get());
    QWidget* area = window->mdiArea->viewport();
    for (QMdiSubWindow* frame : window->mdiArea->subWindowList()) {
        window->mdiArea->setActiveSubWindow(frame);
        settle();
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_GE(frame->width(), area->width() - 2);
        EXPECT_GE(frame->height(), area->height() - 2);
    }

    // Back in the first map, the wheel turned over its camera view.
    window->mdiArea->setActiveSubWindow(firstFrame);
    settle();
    cCanvas* top = view(ViewType::Top);
    useView(ViewType::Top);
    View_WaitForPaint(top);
    const int grid = View_GridPixels(View_ShownFrame(top));
    ASSERT_GT(grid, 1000);
    cCanvas* camera = view(ViewType::Camera);
    driver.setView(camera);
    const QPoint middle(camera->viewWidth / 2, camera->viewHeight / 2);
    driver.click(middle);
    const std::vector<float> eye(camera->eye, camera->eye + 3);
    for (int step = 0; step < 5; ++step) {
        driver.wheel(middle, 120);
        settle(5);
    }
    ASSERT_NE(std::vector<float>(camera->eye, camera->eye + 3), eye) << "the camera did not move";
    View_WaitForPaint(top);
    EXPECT_GT(View_GridPixels(View_ShownFrame(top)), grid * 95 / 100);

    const QString file = path("maps/session.zmf");
    {
        cPromptScript prompts;
        prompts.answerText(file);
        type(Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(firstFrame->isMaximized());

    MapDocument reopened;
    Project_Construct(&reopened);
    ASSERT_TRUE(Project_Load(&reopened, file, nullptr));
    const BrushRecord* block = lastBrush(reopened.world);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(faceTextures(block), QStringList{"sample/glass"});
    const EntityRecord* light = findEntity(reopened.world, "light");
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->origin[0], 64.0f);
    EXPECT_FLOAT_EQ(light->origin[1], 256.0f);
    Project_Destroy(&reopened);
}

// File > New with the room starts the camera where the same room opened from its file does: at
// the player start's eyes, facing its angle (it started at the room's centre, the start behind it).
TEST_F(EditingSessionTest, ANewRoomStartsAtItsPlayerStartAsWhenOpened) {
    ASSERT_TRUE(newRoom());
    const auto cameraOf = [this] {
        cCanvas* camera = Project_FindCanvas(child()->document, -1);
        EXPECT_NE(camera, nullptr);
        std::vector<float> place;
        if (camera)
            place = {camera->eye[0],    camera->eye[1],    camera->eye[2],
                     camera->angles[0], camera->angles[1], camera->angles[2]};
        return place;
    };
    const EntityRecord* start = findEntity(world(), "info_player_deathmatch");
    ASSERT_NE(start, nullptr);
    const std::vector<float> expected = {
        start->origin[0], start->origin[1], start->origin[2] + 26.0f, 0.0f, start->angles[1], 0.0f};
    EXPECT_EQ(cameraOf(), expected);

    const QString room = path("maps/room.zmf");
    {
        cPromptScript prompts;
        prompts.answerText(room);
        type(Qt::Key_S, Qt::ControlModifier);
    }
    type(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(window->documents.isEmpty());
    {
        cPromptScript prompts;
        prompts.answerText(room);
        type(Qt::Key_O, Qt::ControlModifier);
    }
    ASSERT_EQ(window->documents.size(), 1);
    EXPECT_EQ(cameraOf(), expected);
}

// A room opened again starts its camera at the player start. Tiled beside a second map, the camera
// view is taller than wide, so it sees further than 45 degrees below the horizon: a camera hovering
// over the start's own box showed its top as a band of the class colour across the view's bottom.
TEST_F(EditingSessionTest, TheStartCameraOfATiledRoomShowsNoBandOfTheStartsBox) {
    ASSERT_TRUE(newRoom());
    const QString room = path("maps/room.zmf");
    {
        cPromptScript prompts;
        prompts.answerText(room);
        type(Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_TRUE(QFileInfo::exists(room));
    type(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(window->documents.isEmpty());
    ASSERT_TRUE(QFile::copy(kSampleMap, path("maps/second.map")));
    for (const QString& file : {room, path("maps/second.map")}) {
        cPromptScript prompts;
        prompts.answerText(file);
        type(Qt::Key_O, Qt::ControlModifier);
    }
    ASSERT_EQ(window->documents.size(), 2);
    activate(window.get());
    Window_ChooseFromMenu(*window, "WindowTile");
    settle();

    MapDocument* document = window->documents[0];
    cCanvas* camera = Project_FindCanvas(document, -1);
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(camera->childWindow->parentWidget()->isMaximized());
    ASSERT_GT(camera->height(), camera->width()) << "the tiled camera view is not taller than wide";
    const EntityRecord* start = findEntity(document->world, "info_player_deathmatch");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->handle->entityClass, nullptr);
    EXPECT_FLOAT_EQ(camera->eye[0], start->origin[0]);
    EXPECT_FLOAT_EQ(camera->eye[1], start->origin[1]);
    EXPECT_GT(camera->eye[2], start->origin[2]);

    camera->repaint();
    const QImage shown = View_ShownFrame(camera);
    ASSERT_EQ(shown.size(), camera->size());
    const uint8_t* c = start->handle->entityClass->color;
    auto startColour = [c](QRgb p) {
        return std::abs(qRed(p) - c[0]) + std::abs(qGreen(p) - c[1]) + std::abs(qBlue(p) - c[2]) < 48;
    };
    // The bottom rows that are mostly the class colour.
    int band = 0;
    for (int y = shown.height() - 1; y >= 0; --y) {
        int coloured = 0;
        for (int x = 0; x < shown.width(); ++x)
            coloured += startColour(shown.pixel(x, y));
        if (coloured * 2 < shown.width()) break;
        ++band;
    }
    EXPECT_EQ(band, 0) << "of " << shown.height() << " rows";
    // The room fills the view: floor, walls and ceiling in many colours.
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y)
        colours.insert(shown.pixel(shown.width() / 2, y) & 0xF0F0F0);
    EXPECT_GT(colours.size(), 8);
}

// The file dialogs start beside the map, list every map the program reads, offer a map read from
// another format under its own name as a project, and name the export for what it does.
TEST_F(EditingSessionTest, FileDialogsStartAtTheMapAndListEveryFormat) {
    ASSERT_TRUE(QFile::copy(kSampleMap, path("maps/castle.map")));
    writeFile("maps/notes.txt", "not a map");
    const QString maps = QFileInfo(path("maps")).canonicalFilePath();
    window->settings.RecentMapDirectory = maps;
    SeenFileDialog open;
    ASSERT_TRUE(answerFileDialog(open, 1, "open-dialog", QStringLiteral("castle.map"),
                                 [&] { type(Qt::Key_O, Qt::ControlModifier); }));
    EXPECT_EQ(open.folder, maps);
    EXPECT_TRUE(open.filters.value(0).startsWith(QStringLiteral("All supported formats (")))
        << open.filters.value(0).toStdString();
    EXPECT_EQ(open.filter, open.filters.value(0));
    EXPECT_TRUE(open.listed.contains(QStringLiteral("castle.map"))) << open.listed.join(' ').toStdString();
    EXPECT_FALSE(open.listed.contains(QStringLiteral("notes.txt")));
    ASSERT_NE(child(), nullptr);
    EXPECT_EQ(QFileInfo(child()->document->filePath).fileName(), QStringLiteral("castle.map"));

    SeenFileDialog save; // no project there yet: nothing listed
    ASSERT_TRUE(
        answerFileDialog(save, 0, "save-dialog", QString(), [&] { type(Qt::Key_S, Qt::ControlModifier); }));
    EXPECT_EQ(save.folder, maps);
    EXPECT_EQ(save.name, QStringLiteral("castle.zmf"));
    EXPECT_TRUE(QFileInfo::exists(path("maps/castle.zmf")));

    SeenFileDialog exported;
    ASSERT_TRUE(answerFileDialog(exported, 1, "export-dialog", QStringLiteral("castle_game.map"),
                                 [&] { Window_Action(*window, "FileExport")->trigger(); }));
    EXPECT_EQ(exported.title, QStringLiteral("Export Map"));
    EXPECT_TRUE(QFileInfo::exists(path("maps/castle_game.map")));
}

// A map that cannot be read is named in a box with the reason, as a failed save or export is; the
// map open beside it stays as it was.
TEST_F(EditingSessionTest, AMapThatCannotBeReadIsNamedInABoxWithTheReason) {
    ASSERT_TRUE(QFile::copy(kSampleMap, path("maps/castle.map")));
    // Cut inside the world's block: the reader finds it never closed.
    const QByteArray text = readFile("maps/castle.map");
    writeFile("maps/cut.map", text.left(text.lastIndexOf("\n}")));
    window->settings.RecentMapDirectory = QFileInfo(path("maps")).canonicalFilePath();
    SeenFileDialog seen;
    ASSERT_TRUE(answerFileDialog(seen, 1, nullptr, QStringLiteral("castle.map"),
                                 [&] { type(Qt::Key_O, Qt::ControlModifier); }));
    ASSERT_NE(child(), nullptr);
    MapDocument* castle = child()->document;

    struct SeenBox {
        QString title, text, informative;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    } box;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown) return;
        watcher.stop();
        box = {shown->windowTitle(), shown->text(), shown->informativeText(), shown->icon()};
        shot(shown, "open-failure-box");
        QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    });
    watcher.start(5);
    ASSERT_TRUE(answerFileDialog(seen, 2, nullptr, QStringLiteral("cut.map"),
                                 [&] { type(Qt::Key_O, Qt::ControlModifier); }));
    EXPECT_EQ(box.title, QStringLiteral("Z.A.R.V."));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The map could not be opened from \"")) &&
                box.text.endsWith(QStringLiteral("/cut.map\".")))
        << box.text.toStdString();
    EXPECT_TRUE(box.informative.contains(QStringLiteral("is not closed"))) << box.informative.toStdString();
    EXPECT_EQ(window->documents, QList<MapDocument*>{castle});
    ASSERT_NE(child(), nullptr);
    EXPECT_EQ(child()->document, castle);
}

// A new map's first Save As starts in the game's maps folder, not in the folder the last file
// dialog showed: after the entity definitions were browsed for in Options, the program's own.
TEST_F(EditingSessionTest, ANewMapIsFirstSavedInTheGamesMapsFolder) {
    {
        cDialogAnswer cancel({}, false);
        Prompt_GetOpenFileName(window.get(), QString(), App_GetBaseDirectory(),
                               QStringLiteral("Entity definitions (*.fgd *.def)"));
        ASSERT_TRUE(cancel.answered);
    }
    MapDocument* document = newMap();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->gameConfig, nullptr);
    const QString maps = QFileInfo(document->gameConfig->GameBasedir + "/maps").canonicalFilePath();
    ASSERT_FALSE(maps.isEmpty());
    SeenFileDialog save;
    ASSERT_TRUE(answerFileDialog(save, 0, nullptr, path("maps/first.zmf"),
                                 [&] { type(Qt::Key_S, Qt::ControlModifier); }));
    EXPECT_EQ(save.folder, maps);
    EXPECT_TRUE(QFileInfo::exists(path("maps/first.zmf")));
}

// A map whose name holds quotes is offered under its own name as a project, and saved under it.
TEST_F(EditingSessionTest, AProposedNameWithQuotesIsSavedUnderIt) {
    const QString name = QStringLiteral("my \"quoted\" map's room");
    ASSERT_TRUE(QFile::copy(kSampleMap, path("maps/" + name + ".map")));
    ASSERT_NE(window->openFile(path("maps/" + name + ".map")), nullptr);
    SeenFileDialog save;
    ASSERT_TRUE(answerFileDialog(save, 0, nullptr, QString(), [&] { type(Qt::Key_S, Qt::ControlModifier); }));
    EXPECT_EQ(save.name, name + ".zmf");
    EXPECT_EQ(QDir(path("maps")).entryList({QStringLiteral("*.zmf")}), QStringList{name + ".zmf"});
    ASSERT_NE(child(), nullptr);
    EXPECT_EQ(QFileInfo(child()->document->filePath).fileName(), name + ".zmf");
}

// The first hour of a new user: a new map, a texture, a block and a patch from the dock, a light
// from the Create menu, a key added in the object properties, a look at the effect editor, the map
// exported through its dialog and opened again.
