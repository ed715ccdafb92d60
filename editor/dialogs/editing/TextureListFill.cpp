// The widget fillers of the texture lists.
#include "dialogs/editing/TextureListFill.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTreeWidget>

#include "core/TextEncoding.h"
#include "gamedata/TextureManager.h"
#include "gamedata/TexturePackage.h"

namespace {
// ShaderRecord::flags read only here.
constexpr int32_t SHADER_EDITED = 0x100; // changed in the effect editor, not saved
} // namespace

namespace {

// Stores the record's address as a 64-bit number in column 0's user role, for whoever reads the
// item back.
void setRecordData(QTreeWidgetItem* item, const void* record) {
    item->setData(0, Qt::UserRole,
                  QVariant::fromValue(static_cast<quint64>(reinterpret_cast<quintptr>(record))));
}

// The image's icon field holds a QIcon's address. A null image or a null icon gives an empty icon.
QIcon thumbnail(const TextureImage* image) {
    return image && image->icon ? *static_cast<const QIcon*>(image->icon) : QIcon();
}

QString shaderName(const ShaderRecord* shader) {
    // Record names are Windows-1251 bytes, decoded here for display.
    return Text_FromWindows1251(QByteArray(shader->name));
}

void selectText(QComboBox* box, const QString& text) {
    // MatchFixedString compares whole texts without regard to case. When there is no match, the
    // combo's current item stays.
    const int found = box->findText(text, Qt::MatchFixedString);
    if (found >= 0) box->setCurrentIndex(found);
}

// The groups the lists make themselves, named in the user's language where shown.
const struct {
    // The marked texts are translated only when groupText runs, so a later retranslation picks up
    // the new language.
    const char* group;
    const char* text;
} kOwnGroups[] = {
    {kAllTexturesGroup, QT_TRANSLATE_NOOP("TextureLists", "(All Textures)")},
    {kMiscellaneousGroup, QT_TRANSLATE_NOOP("TextureLists", "(Miscellaneous)")},
    {kMissingTexturesGroup, QT_TRANSLATE_NOOP("TextureLists", "(Missing Textures)")},
};

QString groupText(const QString& group) {
    for (const auto& own : kOwnGroups)
        if (group == QLatin1String(own.group)) return QCoreApplication::translate("TextureLists", own.text);
    return group;
}

// The item of the group, any case; -1 for none.
int findGroup(const QComboBox* box, const QString& group) {
    // findData with MatchFixedString compares the stored names as strings, without regard to case.
    return box->findData(group, Qt::UserRole, Qt::MatchFixedString);
}

} // namespace

void TexList_FillGroupCombo(const TextureLists* lists, QComboBox* box, const QString& current) {
    if (!lists || !box) return;
    const auto add = [box](const QIcon& icon, const QString& group) {
        // The group's raw name goes in as data, so TexList_CurrentGroup and
        // TexList_RetranslateGroupCombo work whatever text is shown.
        box->addItem(icon, groupText(group), group);
    };
    if (lists->missingCount > 0)
        add(TexList_GroupIcon(QString(), nullptr), QString::fromLatin1(kMissingTexturesGroup));
    for (const TextureGroupItem& group : lists->groups)
        add(group.icon, group.name);
    // With an empty current, the combo keeps whatever item it already had current.
    if (current.isEmpty()) return;
    const int found = findGroup(box, current);
    if (found >= 0) box->setCurrentIndex(found);
}

QString TexList_CurrentGroup(const QComboBox* box) {
    const QVariant group = box->currentData(Qt::UserRole);
    // With no current item, both the data and the text are empty, so the result is empty.
    return group.isValid() ? group.toString() : box->currentText();
}

void TexList_SelectGroup(QComboBox* box, const QString& group) {
    // When nothing matches, findGroup gives -1, which leaves the combo without a current item.
    box->setCurrentIndex(findGroup(box, group));
}

void TexList_RetranslateGroupCombo(QComboBox* box) {
    for (int i = 0; i < box->count(); ++i) {
        const QVariant group = box->itemData(i, Qt::UserRole);
        // Items added without data keep their text.
        if (group.isValid()) box->setItemText(i, groupText(group.toString()));
    }
}

void TexList_FillGroupTabs(const TextureLists* lists, QTabBar* bar, const QString& current) {
    if (!lists || !bar) return;
    // All the tabs are built first, so the bar is then changed in one blocked pass.
    struct Tab {
        QString name, text;
        QIcon icon;
    };
    QList<Tab> tabs;
    for (const TextureGroupItem& group : lists->groups) {
        QString text = group.name;
        if (text == QLatin1String(kAllTexturesGroup))
            text = QCoreApplication::translate("TextureLists", "&All Textures");
        else if (text == QLatin1String(kMiscellaneousGroup))
            text = QCoreApplication::translate("TextureLists", "&Miscellaneous");
        tabs.append({group.name, text, group.icon});
    }
    if (lists->missingCount > 0)
        tabs.append({QString::fromLatin1(kMissingTexturesGroup),
                     QCoreApplication::translate("TextureLists", "Mi&ssing Textures"),
                     TexList_GroupIcon(QString(), nullptr)});
    {
        // Reusing and dropping tabs moves the current one on its way: only the final choice below
        // is signalled.
        const QSignalBlocker blocker(bar);
        for (int i = 0; i < tabs.size(); ++i) {
            // Tabs already present are reused; only the missing ones are added.
            if (i >= bar->count()) bar->addTab(QString());
            bar->setTabIcon(i, tabs[i].icon);
            bar->setTabText(i, tabs[i].text);
            // The tooltip and the data carry the raw group name, while the text may be translated
            // and carry an accelerator.
            bar->setTabToolTip(i, tabs[i].name);
            bar->setTabData(i, tabs[i].name);
        }
        while (bar->count() > tabs.size())
            bar->removeTab(bar->count() - 1);
    }
    const QString wanted = current.isEmpty() ? QString::fromLatin1(kAllTexturesGroup) : current;
    // The match here is case-sensitive, unlike the combo's. When no tab matches, the current tab
    // stays as the blocked updates left it, and no signal is sent.
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabData(i).toString() == wanted) {
            bar->setCurrentIndex(i);
            break;
        }
}

void TexList_FillGroupTextures(const TextureLists* lists, const QString& group, QComboBox* box,
                               const QString& current, bool force) {
    if (!lists || !box) return;
    // Taken before any item is appended, so a combo that was empty gets current selected even
    // without force.
    const bool hadCurrent = box->currentIndex() >= 0;
    const bool all = group == QLatin1String(kAllTexturesGroup);
    // The items go into the combo's model at once: one by one, each would be a change of the
    // model the combo answers (thousands for "(All Textures)").
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    QList<QStandardItem*> items;
    for (const TextureListEntry& entry : lists->entries) {
        // Entries whose shader has a negative refCount are left out of the combo.
        if ((!all && entry.group != group) || !entry.shader || entry.shader->refCount < 0) continue;
        const QIcon icon = thumbnail(entry.shader->image);
        // Any model other than a QStandardItemModel falls back to adding items one at a time.
        if (!model) {
            box->addItem(icon, shaderName(entry.shader));
            continue;
        }
        // As QComboBox::addItem makes them.
        auto* item = new QStandardItem(shaderName(entry.shader));
        if (!icon.isNull()) item->setData(icon, Qt::DecorationRole);
        items.append(item);
    }
    if (!items.isEmpty()) model->invisibleRootItem()->appendRows(items);
    // Example: an empty combo with force false still selects current, while a combo that already
    // showed "X" keeps it unless force is set.
    if ((!hadCurrent || force) && !current.isEmpty()) selectText(box, current);
}

void TexList_FillRecentTextures(TextureLists* lists, QComboBox* box, const QString& current) {
    if (!lists || !box) return;
    // Only what a fill of this combo marked goes: another combo's recent items, or a real
    // texture of the same name, stay.
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, kRecentItemRole).toBool()) box->removeItem(i);
    lists->recentShown = 0;
    int chosen = -1;
    for (const QString& name : std::as_const(lists->recent)) {
        // The entries are looked up by upper-cased name. A recent name with no entry, or whose
        // entry has no shader, is skipped.
        const auto found = lists->entries.constFind(name.toUpper());
        if (found == lists->entries.constEnd() || !found->shader) continue;
        const int at = lists->recentShown++;
        box->insertItem(at, thumbnail(found->shader->image), shaderName(found->shader));
        box->setItemData(at, true, kRecentItemRole);
        if (chosen < 0 && name.compare(current, Qt::CaseInsensitive) == 0) chosen = at;
    }
    if (lists->recentShown > 0) {
        // Example: with three recent names and one not found, the items land at 0 and 1 and the
        // separator at 2, leaving recentShown at 2. The separator is marked too, so the next
        // refill removes it.
        box->insertSeparator(lists->recentShown);
        box->setItemData(lists->recentShown, true, kRecentItemRole);
    }
    if (chosen >= 0) box->setCurrentIndex(chosen);
}

void TexList_FillEffectTree(const TextureLists* lists, const QString& group, QTreeWidget* tree,
                            const QString& current, const QRegularExpression* filter) {
    if (!lists || !tree) return;
    const bool all = group == QLatin1String(kAllTexturesGroup);
    QTreeWidgetItem* chosen = nullptr;
    QTreeWidgetItem* first = nullptr;
    // The tree is not cleared first, so callers empty it when they refill.
    for (const TextureListEntry& entry : lists->entries) {
        if ((!all && entry.group != group) || !entry.shader) continue;
        const QString name = shaderName(entry.shader);
        if (filter && !filter->match(name).hasMatch()) continue;
        auto* item = new QTreeWidgetItem(tree);
        item->setText(0, (entry.shader->flags & SHADER_EDITED) ? name + u'*' : name);
        TexList_FillStageTree(item, entry.shader);
        if (!first) first = item;
        // The name is compared and filtered without the "*" added for edited effects.
        if (!chosen && name.compare(current, Qt::CaseInsensitive) == 0) chosen = item;
    }
    if (chosen || first) tree->setCurrentItem(chosen ? chosen : first);
}

void TexList_FillStageTree(QTreeWidgetItem* item, ShaderRecord* shader) {
    if (!item || !shader) return;
    // The old children are deleted first, so the same item can be refilled after the effect
    // changes.
    qDeleteAll(item->takeChildren());
    item->setIcon(0, thumbnail(shader->image));
    setRecordData(item, shader);
    // An animation item shows its first frame but carries no address.
    auto add = [](QTreeWidgetItem* parent, const QString& text, const TextureImage* image, bool address) {
        auto* child = new QTreeWidgetItem(parent, QStringList(text));
        child->setIcon(0, thumbnail(image));
        if (address) setRecordData(child, image);
        return child;
    };
    const ShaderStage* stage = shader->stages;
    // The editor image gets its own child only when the shader is not a placeholder and the image
    // differs from the first stage's first frame.
    if (!(shader->flags & SHADER_PLACEHOLDER) && shader->image &&
        (!stage || stage->frames[0] != shader->image))
        add(item, QCoreApplication::translate("TextureLists", "Editor image"), shader->image, true);
    // number counts every stage, including those skipped for lacking a first frame, so the labels
    // follow the stage positions.
    for (int number = 0; stage; stage = stage->next, ++number) {
        if (!stage->frames[0]) continue;
        if (stage->frameCount < 2) {
            add(item,
                (stage->stageFlags & STAGE_LIGHTMAP)
                    ? QCoreApplication::translate("TextureLists", "Lightmap")
                    : QCoreApplication::translate("TextureLists", "Stage %1 map").arg(number),
                stage->frames[0], true);
            continue;
        }
        QTreeWidgetItem* animation =
            add(item, QCoreApplication::translate("TextureLists", "Stage %1 animation").arg(number),
                stage->frames[0], false);
        const QString frame = QCoreApplication::translate("TextureLists", "Frame %1");
        if (stage->frameChain) {
            int index = 0;
            // frameChain is followed until a null link or until it returns to its start, so a
            // circular chain lists each frame once.
            for (const TextureImage* image = stage->frameChain; image; image = image->next) {
                add(animation, frame.arg(index++), image, true);
                if (image->next == stage->frameChain) break;
            }
        } else {
            // Without a chain, the fixed frame slots are listed, labelled by slot index, with
            // empty slots skipped.
            for (int slot = 0; slot < kStageFrames; ++slot)
                if (stage->frames[slot]) add(animation, frame.arg(slot), stage->frames[slot], true);
        }
    }
}
