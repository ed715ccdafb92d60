// The "New Objects" dock: what the entity tool and the brush tool create (a point class, or a
// creation primitive with its face count), and the buttons that move the selection to the world
// or tie it to an entity.
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Prompt.h"
#include "document/Grouping.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "dialogs/application/NamedDialogs.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "gamedata/EntityClass.h"
#include "gamedata/GameData.h"
#include "gamedata/PluginInterface.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PrimitiveRegistry.h"
#include "tools/EntityTool.h"
#include "tools/ToolSet.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace {

// Category data: 0 no category, 1 entities, k + 2 the k-th primitive category.
constexpr int kNoCategory = 0;
// Item data of the categories box. editCategoryList and editObjectList branch on 0 and 1,
// editFaceCount treats anything below 2 as "not a primitive", and a primitive category is found
// again by its text, not its number.
constexpr int kEntities = 1;
// The widest the move buttons are for the program's own texts.
constexpr int kMoveButtonWidth = 60;

// Names are translated under the "QObject" context. The category and object fills both translate
// before they compare, so their texts match each other.
QString translatedText(const char* text) {
    return QCoreApplication::translate("QObject", text);
}

// The current profile's capability bits, 0 without a profile; App_PrimitiveOffered filters the
// registry with them.
uint32_t profileFlags(const GameConfigManager& configs) {
    return configs.currentProfile ? configs.currentProfile->capabilities : 0;
}

} // namespace

// The primitive registry is cleared and refilled with the built-in primitives before any widget
// exists. The lists are not filled here: fillObjectCategories does that for the active tool.
void cMainWindow::createObjectsDock() {
    App_ClearPrimitives();
    App_RegisterBuiltinPrimitives(this);

    ObjectsDock& d = objectsDock;
    d.dock = new QDockWidget(this);
    d.dock->setObjectName(QStringLiteral("newobjects"));
    d.dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    connect(d.dock, &QDockWidget::visibilityChanged, this, &cMainWindow::updateScreenElements);
    auto* panel = new QWidget(d.dock);

    d.moveLabel = new QLabel(panel);
    auto smallButton = [panel] {
        auto* button = new QPushButton(panel);
        button->setMaximumSize(kMoveButtonWidth, 24);
        return button;
    };
    d.toWorld = smallButton();
    d.toEntity = smallButton();
    connect(d.toWorld, &QPushButton::clicked, this, &cMainWindow::cmdToolsMoveToWorld);
    connect(d.toEntity, &QPushButton::clicked, this, &cMainWindow::cmdToolsTieToEntity);

    d.categoryLabel = new QLabel(panel);
    d.categories = new QComboBox(panel);
    d.categoryLabel->setBuddy(d.categories);
    // activated fires only when the user chooses an item, so the programmatic setCurrentIndex
    // calls in the fill methods do not call back into these slots.
    connect(d.categories, &QComboBox::activated, this, &cMainWindow::editCategoryList);

    d.objectLabel = new QLabel(panel);
    d.objects = new QComboBox(panel);
    d.objects->setMaxVisibleItems(30);
    d.objectLabel->setBuddy(d.objects);
    connect(d.objects, &QComboBox::activated, this, &cMainWindow::editObjectList);
    // A choice made in the dock hands the keys back to the map's views, where Return creates it.
    auto keysToViews = [this] {
        cChildWindow* child = activeChildWindow();
        if (!child || child->views.isEmpty()) return;
        // The focused view if it belongs to this map window, else the window's first view.
        cCanvas* view = child->views.contains(focusView) ? focusView : child->views.first();
        if (view) view->setFocus(Qt::OtherFocusReason);
    };
    connect(d.categories, &QComboBox::activated, this, keysToViews);
    connect(d.objects, &QComboBox::activated, this, keysToViews);

    d.facesLabel = new QLabel(panel);
    d.faces = new QSpinBox(panel);
    // Stays at 0..0 until editObjectList gives it the range of a primitive that has one.
    d.faces->setRange(0, 0);
    d.faces->setMinimumWidth(40);
    d.facesLabel->setBuddy(d.faces);
    // valueChanged also fires for the setRange and setValue calls in editObjectList; settingRange
    // keeps editFaceCount from writing those back.
    connect(d.faces, &QSpinBox::valueChanged, this, &cMainWindow::editFaceCount);

    d.randomYaw = new QCheckBox(panel);
    // Only fillObjectCategories shows it, and only for the entity tool.
    d.randomYaw->hide();
    // The entity tool reads the box through its own setting.
    connect(d.randomYaw, &QCheckBox::toggled, this, [](bool on) { Tool_SetRandomYaw(on); });
    d.insertPrefab = new QPushButton(panel);
    d.createPrefab = new QPushButton(panel);
    d.insertPrefab->hide();
    d.createPrefab->hide();
    connect(d.insertPrefab, &QPushButton::clicked, this, &cMainWindow::msgFeatureUnderDevelopment);
    connect(d.createPrefab, &QPushButton::clicked, this, &cMainWindow::msgFeatureUnderDevelopment);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* moveRow = new QHBoxLayout;
    moveRow->setSpacing(2);
    moveRow->setContentsMargins(0, 0, 0, 0);
    moveRow->addWidget(d.moveLabel, 1);
    moveRow->addWidget(d.toWorld);
    moveRow->addWidget(d.toEntity);
    layout->addLayout(moveRow);
    layout->addWidget(d.categoryLabel);
    layout->addWidget(d.categories);
    layout->addWidget(d.objectLabel);
    layout->addWidget(d.objects);
    auto* facesRow = new QHBoxLayout;
    facesRow->setSpacing(8);
    facesRow->addWidget(d.facesLabel);
    facesRow->addWidget(d.faces);
    facesRow->addStretch();
    layout->addLayout(facesRow);
    layout->addWidget(d.randomYaw);
    layout->addWidget(d.insertPrefab);
    layout->addWidget(d.createPrefab);
    layout->addStretch();

    d.dock->setWidget(panel);
    // The texts are set before the dock is added, so it never appears untitled.
    retranslateObjectsDock();
    addDockWidget(Qt::RightDockWidgetArea, d.dock);
}

void cMainWindow::retranslateObjectsDock() {
    ObjectsDock& d = objectsDock;
    // Also called on a change of language, which can happen before the dock has been built.
    if (!d.dock) return;
    d.dock->setWindowTitle(tr("New Objects"));
    d.dock->setStatusTip(tr("For Help, press F1"));
    d.moveLabel->setText(tr("Move\nselected:"));
    d.toWorld->setText(tr("to&World"));
    d.toEntity->setText(tr("toEn&tity"));
    d.toEntity->setToolTip(tr("Hold SHIFT to tie each solid to a separate entity"));
    // Small buttons, but wide enough for a translation's longer words.
    for (QPushButton* button : {d.toWorld, d.toEntity}) {
        // For example, a shown text 70 pixels wide allows 78, while one 40 pixels wide keeps the
        // 60 minimum.
        const QString shown = QString(button->text()).remove(QLatin1Char('&'));
        button->setMaximumWidth(
            std::max(kMoveButtonWidth, button->fontMetrics().horizontalAdvance(shown) + 8));
    }
    d.categoryLabel->setText(tr("&Categories:"));
    d.objectLabel->setText(tr("&Objects:"));
    d.facesLabel->setText(tr("&Faces:"));
    d.randomYaw->setText(tr("Random &Yaw"));
    d.insertPrefab->setText(tr("&Insert Original Prefab"));
    d.createPrefab->setText(tr("Create Pre&fab"));
}

// Rebuilds the dock for the active tool. The move and prefab buttons and the lists are enabled
// only with an active map window, and the face count stays disabled until editObjectList finds a
// primitive whose maximum is above 0.
void cMainWindow::fillObjectCategories() {
    ObjectsDock& d = objectsDock;
    if (!d.dock) return;
    const bool active = activeChildWindow() != nullptr;
    for (QWidget* w : {static_cast<QWidget*>(d.moveLabel), static_cast<QWidget*>(d.toWorld),
                       static_cast<QWidget*>(d.toEntity), static_cast<QWidget*>(d.insertPrefab),
                       static_cast<QWidget*>(d.createPrefab)})
        w->setEnabled(active);
    d.facesLabel->setEnabled(false);
    d.faces->setEnabled(false);
    d.randomYaw->setEnabled(false);
    d.facesLabel->show();
    d.faces->show();
    d.randomYaw->hide();
    d.categories->clear();

    auto enableLists = [&d](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(d.categoryLabel), static_cast<QWidget*>(d.categories),
                           static_cast<QWidget*>(d.objectLabel), static_cast<QWidget*>(d.objects)})
            w->setEnabled(on);
    };
    // Entity tool: the single "(entities)" category, with Random Yaw in place of the face count.
    // Brush tool: the primitive categories, with the remembered one current. Any other tool: "(no
    // category)", with the lists disabled.
    switch (Tool_Id(activeTool)) {
    case ToolId::Entity:
        enableLists(active);
        d.categories->addItem(tr("(entities)"), kEntities);
        d.facesLabel->hide();
        d.faces->hide();
        d.randomYaw->setEnabled(active);
        d.randomYaw->show();
        break;
    case ToolId::Brush:
        enableLists(active);
        addPrimitiveCategories(d.category);
        break;
    default:
        enableLists(false);
        d.categories->addItem(tr("(no category)"), kNoCategory);
        break;
    }
    // Without a map window the categories are refilled, but the object list keeps its old
    // contents.
    if (active) editCategoryList();
}

// Walks the registry in order, skipping primitives the profile does not offer and category names
// already added (an exact, case-sensitive match). The data counts distinct categories from 2: for
// entries in categories A, B, A, C, A gets 2, B 3 and C 4.
void cMainWindow::addPrimitiveCategories(const QString& rememberedCategory) {
    QComboBox* combo = objectsDock.categories;
    const uint32_t flags = profileFlags(gameConfigs);
    combo->clear();
    int added = 0;
    for (const PrimitiveEntry& entry : App_Primitives()) {
        if (!App_PrimitiveOffered(&entry, flags)) continue;
        const QString category = translatedText(entry.category);
        if (combo->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) continue;
        combo->addItem(category, added + 2);
        ++added;
        if (category == rememberedCategory) combo->setCurrentIndex(combo->count() - 1);
    }
    // With no remembered category the first one is made current.
    if (rememberedCategory.isEmpty() && combo->count() > 0) combo->setCurrentIndex(0);
}

// The data is the entry's 1-based place in the whole registry, counted over skipped entries too,
// so it stays the same whatever the profile offers. If the third entry is skipped, the fourth
// still gets 4.
void cMainWindow::fillPrimitiveObjects(const QString& category, int rememberedPosition) {
    QComboBox* combo = objectsDock.objects;
    const uint32_t flags = profileFlags(gameConfigs);
    combo->clear();
    int position = 0;
    for (const PrimitiveEntry& entry : App_Primitives()) {
        ++position;
        // Matches on the translated category, as addPrimitiveCategories added it.
        if (!App_PrimitiveOffered(&entry, flags) || translatedText(entry.category) != category) continue;
        combo->addItem(translatedText(entry.name), position);
        if (position == rememberedPosition) combo->setCurrentIndex(combo->count() - 1);
    }
    // A remembered primitive of another category leaves the first one current.
    if (combo->count() > 0 && combo->findData(rememberedPosition) < 0) combo->setCurrentIndex(0);
}

// Collects the point classes of the active document's game data files in config order. A name
// already taken from an earlier file is skipped whatever its case; within one file only exact
// repeats are skipped. The list is then sorted.
void cMainWindow::fillEntityObjects(const QString& rememberedClass) {
    QComboBox* combo = objectsDock.objects;
    combo->clear();
    cChildWindow* child = activeChildWindow();
    const GameConfig* config = child && child->document ? child->document->gameConfig : nullptr;
    QStringList names;
    if (config) {
        for (const QString& path : config->GameData) {
            const GameData* file = gameData.files.value(path);
            if (!file || file->classes.empty()) continue;
            const QStringList earlier = names;
            for (const auto& [name, eclass] : file->classes) {
                if (eclass->kind != EntityClassKind::Point) continue;
                const QString text = QString::fromLatin1(name);
                if (earlier.contains(text, Qt::CaseInsensitive) || names.contains(text)) continue;
                names.append(text);
            }
        }
    }
    // Also reached with no map window or no game config, since the list then stays empty.
    if (names.isEmpty()) {
        Prompt_Message(
            App_DialogParent(this), PromptIcon::Warning,
            tr("There are no point entities in current game data!\nEntity Tool is not available."));
        toolBrush();
        // The switch refills the lists for the brush tool.
        fillObjectCategories();
        return;
    }
    std::sort(names.begin(), names.end());
    combo->addItems(names);
    // First the remembered class with exact case, then the config's default point class with case
    // ignored.
    int index = combo->findText(rememberedClass, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && config) index = combo->findText(config->DefaultPointClass, Qt::MatchExactly);
    if (index >= 0) combo->setCurrentIndex(index);
}

// Refills the object list for the current category, then applies the current object as if it had
// been chosen.
void cMainWindow::editCategoryList() {
    ObjectsDock& d = objectsDock;
    const int data = d.categories->currentData().toInt();
    if (data == kNoCategory) {
        d.objects->clear();
        d.objects->addItem(tr("(nothing)"));
    } else if (data == kEntities) {
        fillEntityObjects(d.entityClass);
        // The warning switched to the brush tool and refilled everything.
        if (d.categories->currentData().toInt() != kEntities) return;
    } else {
        const QString category = d.categories->currentText();
        fillPrimitiveObjects(category, d.primitive);
        // Remembered so that a later refill by addPrimitiveCategories makes it current again.
        if (category != d.category) d.category = category;
    }
    editObjectList();
}

// For entities, the chosen class is remembered and looked up again at once, so the entity tool
// gets the new class.
void cMainWindow::editObjectList() {
    ObjectsDock& d = objectsDock;
    const int data = d.categories->currentData().toInt();
    if (data == kNoCategory) {
        App_SetCurrentPrimitive(-1);
        return;
    }
    if (data == kEntities) {
        App_SetCurrentPrimitive(-1);
        d.entityClass = d.objects->currentText();
        d.classChanged = true;
        currentObjectClass();
        return;
    }
    // Primitives are told apart by list position: names repeat across categories.
    const int position = d.objects->currentData().toInt();
    const std::vector<PrimitiveEntry>& rows = App_Primitives();
    if (position < 1 || position > int(rows.size())) {
        App_SetCurrentPrimitive(-1);
        return;
    }
    App_SetCurrentPrimitive(position - 1);
    const PrimitiveEntry& entry = rows[size_t(position - 1)];
    // The face count is enabled before the early return, so choosing the same primitive again
    // still leaves it enabled when it has a maximum.
    d.facesLabel->setEnabled(entry.maximum > 0);
    d.faces->setEnabled(entry.maximum > 0);
    // Range and value are reset only when the primitive changes; choosing the same one again keeps
    // the spin box as it stands.
    if (position == d.primitive) return;
    d.primitive = position;
    d.settingRange = true;
    d.faces->setRange(entry.minimum, entry.maximum);
    d.faces->setValue(entry.count);
    d.settingRange = false;
}

// Stores the spin box value in the registry entry's count, which editObjectList reads back when
// that primitive is chosen again.
void cMainWindow::editFaceCount(int value) {
    ObjectsDock& d = objectsDock;
    if (d.settingRange || !d.objects) return;
    const int position = d.objects->currentData().toInt();
    std::vector<PrimitiveEntry>& rows = App_Primitives();
    // Category data below 2 means the object list holds no primitives.
    if (d.categories->currentData().toInt() < 2 || position < 1 || position > int(rows.size())) return;
    rows[size_t(position - 1)].count = value;
}

// The result is cached until classChanged is set again. A new lookup goes through the active
// document's game data files in config order; the first file holding a point class of that Latin-1
// name wins. Without a map window, config or match the result is null, and the entity tool is
// given that too.
EntityClass* cMainWindow::currentObjectClass() {
    ObjectsDock& d = objectsDock;
    if (!d.classChanged) return d.cachedClass;
    d.classChanged = false;
    d.cachedClass = nullptr;
    cChildWindow* child = activeChildWindow();
    const GameConfig* config = child && child->document ? child->document->gameConfig : nullptr;
    const QByteArray name = d.entityClass.toLatin1();
    if (config) {
        for (const QString& path : config->GameData) {
            const GameData* file = gameData.files.value(path);
            if (!file) continue;
            if (EntityClass* eclass = Fgd_FindClass(file, name.constData(), EntityClassKind::Point)) {
                d.cachedClass = eclass;
                break;
            }
        }
    }
    // The entity tool creates what the dock shows.
    Tool_SetCurrentObjectClass(d.cachedClass);
    return d.cachedClass;
}

// A null entity lets the command pick or create the target; it reports the entity it used through
// target. each is handed on to Map_CmdTieToEntity unchanged.
void cMainWindow::tieToEntity(EntityRecord* entity, bool each) {
    cChildWindow* child = activeChildWindow();
    MapDocument* document = child ? child->document : nullptr;
    if (document && document->world) {
        EntityRecord* target = entity;
        const QByteArray className = tieClassName.toLatin1();
        const bool done = Map_CmdTieToEntity(document->world, className.constData(), each, &target);
        notifySelectionChanged();
        // A new entity opens in the properties dialog, which then shows it, not what it held.
        if (done && !entity && target && objectPropertiesDialog) {
            if (!objectPropertiesDialog->isVisible()) {
                objectPropertiesDialog->resetSmartForced();
                objectPropertiesDialog->show();
            }
            objectPropertiesDialog->raise();
            updateObjectProperties();
        }
    }
    // The requested class name is cleared on every path, including when there is no map window.
    tieClassName.clear();
}
